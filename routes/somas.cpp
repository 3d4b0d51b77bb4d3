/*
 * Adds up a dataset column into a fixed-point Money value and declares money fields.
 */
#include "routes/somas.h"

Money SomaColuna(const DataSet& set, const QString& campo, bool* algum)
{
    const int coluna = set.FieldByName(campo).Index();
    Money soma;
    bool achou = false;
    for (int r = 0; r < set.RecordCount(); ++r) {
        const QVariant& v = set.ValueAt(r, coluna);
        if (v.isNull()) continue;
        // Each value goes through Money::fromDouble before it is added, so the running sum never
        // collects double error.
        soma += Money::fromDouble(v.toDouble());
        achou = true;
    }
    if (algum) *algum = achou;
    return soma;
}

FieldDef CampoValor(const QString& nome)
{
    FieldDef d;
    d.name = nome;
    d.kind = FieldKind::Float;
    d.displayFormat = QStringLiteral("##,##0.00");
    return d;
}
