/*
 * Sums money columns over an open data set, reading each row by position. It also declares
 * money-formatted fields. SomaColuna rounds each value before adding it, while SomaProdutos
 * accumulates exact products and rounds only the total.
 */
#include "frame/somas.h"
#include <QSet>
#include "core/moneysum.h"

Money SomaColuna(const DataSet& set, const QString& campo, bool* algum)
{
    // The column index is looked up once, so each row is read by position.
    const int coluna = set.FieldByName(campo).Index();
    Money soma;
    bool achou = false;
    for (int r = 0; r < set.RecordCount(); ++r) {
        const QVariant& v = set.ValueAt(r, coluna);
        if (v.isNull()) continue;
        soma += Money::fromDouble(v.toDouble());
        achou = true;
    }
    if (algum) *algum = achou;
    return soma;
}

Money SomaProdutos(const DataSet& set, const QString& a, const QString& b, const QString& chave)
{
    const int ca = set.FieldByName(a).Index(), cb = set.FieldByName(b).Index();
    // -1 stands for no key, in which case every row is counted.
    const int ck = chave.isEmpty() ? -1 : set.FieldByName(chave).Index();
    QSet<QString> vistas;
    SomaDeProdutos soma;
    for (int r = 0; r < set.RecordCount(); ++r) {
        if (ck >= 0) {
            const QString k = set.ValueAt(r, ck).toString();
            // Any row whose key already appeared earlier is skipped. The first occurrence is the
            // one counted, even when its values are NULL and add nothing.
            if (vistas.contains(k)) continue;
            vistas.insert(k);
        }
        const QVariant& va = set.ValueAt(r, ca);
        const QVariant& vb = set.ValueAt(r, cb);
        if (va.isNull() || vb.isNull()) continue;
        soma.Soma(va.toDouble(), vb.toDouble());
    }
    return soma.Total().toMoney();
}

FieldDef CampoValor(const QString& nome)
{
    FieldDef d;
    d.name = nome;
    d.kind = FieldKind::Float;
    // Values then display with thousands grouping and two decimals.
    d.displayFormat = QStringLiteral("##,##0.00");
    return d;
}
