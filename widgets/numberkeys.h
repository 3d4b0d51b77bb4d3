#pragma once
#include <QChar>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

// What a character typed into a number box becomes. A point or a comma is the decimal comma (one
// only); a minus only in front; a digit passes; anything else cannot make a number and is refused.
enum class NumberKey { Pass, Comma, Refuse };
NumberKey FiltraTeclaNumero(QChar c, const QString& rest, int at, bool decimais);

// Applies the rule to a key pressed in a line edit: a refused key beeps and is dropped, a decimal
// key inserts the comma. With decimais, a key that would take the amount beyond one entry's
// ceiling is refused by ValorPermitido. True when the key was dealt with (the edit must not see it).
bool TeclaNumero(QLineEdit* edit, QKeyEvent* e, bool decimais);

// The refusal of a number box whose text still reads as no number when it is left.
void AvisoValorInvalido(QWidget* box);

// Whether an amount typed into a box is within the ceiling of one entry (ValorMaximoLancamento,
// which is also below what the money type holds). When it is not, the box's window says
// "Valor acima do permitido (máximo …)" and the caller keeps the box's previous value.
bool ValorPermitido(QWidget* box, double value);
