#pragma once
#include <QString>

// Whether the text is a valid CPF: without its ".", "/", "-" and surrounding blanks it must be
// eleven digits, not one digit repeated, whose last two are the modulo-11 check digits of the rest.
bool CPFValido(const QString& texto);
