#pragma once
#include <QChar>
#include <QString>

// Digits of the text in order; "00000000000" when there are none. Ids and codes pass through it
// before they are written into a statement.
QString SoNumeros(const QString& text);
// Every "," becomes "."; nothing else changes.
QString TrocaVirgula(const QString& text);
// Accented letters of Portuguese become plain ones and an apostrophe a blank; the length stays.
QString RetiraAcentuacao(const QString& text);
// Key filter of an amount box holding cValor: digits, one decimal comma (a point becomes a comma)
// and backspace pass; anything else beeps and becomes a null character (dropped).
void PontoDecimal(QChar& key, const QString& cValor);
