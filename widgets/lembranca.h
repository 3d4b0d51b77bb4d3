#pragma once
#include <QString>
#include <QVariant>

class QWidget;

// What a user arranged on the screens — window sizes, column widths, splitter positions — and the
// folder of the last export, kept per user in the user's configuration folder
// (retaguarda-telas.ini, one group per user). Off until the program turns it on after the login,
// so that the login window and the tests start from the screens' own sizes.
namespace lembranca {

// Turns it on for the user (id) in the file of the user's configuration folder, or in `arquivo`.
void Liga(const QString& usuario, const QString& arquivo = {});
void Desliga();
bool Ligada();

// A value of the user's; null when off or never kept.
QVariant Le(const QString& chave);
void Grava(const QString& chave, const QVariant& valor);

// The key of something of a named widget: its window's objectName / its own objectName / what.
// "" when either has no name (nothing is kept for an unnamed widget).
QString Chave(const QWidget* widget, const QString& oque);

// A window's size and place and its named splitters' positions: given back at its first showing
// (true when there was something to give back), kept when it is hidden.
bool RestauraJanela(QWidget* janela);
void GuardaJanela(QWidget* janela);

} // namespace lembranca
