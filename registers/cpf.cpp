/*
 * Validates a CPF text. It strips the separators and blanks and requires eleven digits that are
 * not all the same digit. It then compares the tenth and eleventh digits with check digits
 * computed over the nine and ten digits before them.
 */
#include "registers/cpf.h"

namespace {
// Check digit over the first `n` digits, weighted 2, 3, 4 ... from the rightmost of them.
int digitoVerificador(const QString& d, int n)
{
    int soma = 0;
    for (int i = 0; i < n; ++i) soma += d[i].digitValue() * (n + 1 - i);
    const int r = soma % 11;
    // Remainders 0 and 1 give digit 0. A sum of 200 leaves remainder 2 and gives 9.
    return r < 2 ? 0 : 11 - r;
}
} // namespace

bool CPFValido(const QString& texto)
{
    QString d = texto;
    d.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    d = d.trimmed();
    if (d.size() != 11) return false;
    for (QChar c : d)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    if (d.count(d[0]) == 11) return false;  // 000.000.000-00 ... 999.999.999-99
    return digitoVerificador(d, 9) == d[9].digitValue() && digitoVerificador(d, 10) == d[10].digitValue();
}
