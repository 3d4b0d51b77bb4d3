#pragma once
#include <QLabel>
#include <QString>

// Pieces the route screens share, beside the ones every screen has (frame/screenparts.h).

// A navy bar with a white bold caption over a grid ("ITENS DO KIT", "ESTOQUE INICIAL").
QLabel* Faixa(const QString& texto, const QString& name);
// A figure the screen computes (a total, a count, the route or the seller), navy and bold; numbers
// stand to the right.
QLabel* Destaque(const QString& name, bool numero, const QString& texto = {});
// A total under its caption, both standing to the right.
QWidget* TotalRotulado(const QString& caption, QLabel* valor);
