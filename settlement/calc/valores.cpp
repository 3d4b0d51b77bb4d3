/*
 * Reads stored numbers as exact decimals, refuses a value or a sum the money type cannot hold by
 * naming the row, and supplies small helpers for lists, in-memory tables and the collection
 * query's columns.
 */
#include "settlement/calc/valores.h"
#include "data/refusal.h"

ExactDecimal Exato(const Field& field)
{
    return field.IsNull() ? ExactDecimal() : ExactDecimal::fromDouble(field.AsFloat());
}

namespace {

// The stored value as the office finds it in the database: whole digits when short, else "1e+300".
QString TextoDoValor(const ExactDecimal& valor)
{
    const QString exato = valor.toString();
    // Text longer than 24 characters is shown in six significant digits instead, so a huge stored
    // value stays readable.
    return exato.size() <= 24 ? exato : QString::number(exato.toDouble(), 'g', 6);
}

} // namespace

void ConfereAlcance(const ExactDecimal& valor, const std::function<QString()>& linha)
{
    if (!valor.fitsMoney())
        throw Refusal(QStringLiteral("%1 tem valor fora do alcance: %2.").arg(linha(), TextoDoValor(valor)));
}

Money SomaDaLinha(Money soma, const ExactDecimal& valor, const std::function<QString()>& linha)
{
    // The row name is built only on failure; the value's own range is checked first, so a value
    // out of range is refused as such and only an in-range value that pushes the sum over gets the
    // overflow message.
    try {
        return addRounded(soma, valor);
    } catch (const MoneyRangeError&) {
        ConfereAlcance(valor, linha);
        throw Refusal(QStringLiteral("A soma passa do maior valor aceito (99.999.999.999.999,99) em %1.").arg(linha()));
    }
}

std::function<QString()> LinhaDaRota(const QString& nome, const DataSet& lista, int rota)
{
    // The list is held by reference and its current row's id is read when the text is asked for,
    // not now, so the list must outlive the returned function.
    return [nome, &lista, rota] {
        return QStringLiteral("%1 %2 da rota %3").arg(nome, lista.FieldByName(QStringLiteral("id")).AsString()).arg(rota);
    };
}

QVariant QuantidadeInteira(const Field& field)
{
    if (field.IsNull()) return {};
    if (field.Kind() == FieldKind::Integer || field.Kind() == FieldKind::LargeInt) return field.AsLargeInt();
    return qlonglong(Exato(field).roundedUnits(0));
}

void SubstituiValor(DataSet& data, const QString& field, const QVariant& value)
{
    const Field& f = data.FieldByName(field);
    data.SetCurrentValue(f.Index(), f.Convert(value));
}

void LinhasDoCliente(SqlText& sql)
{
    // Each fragment starts with a comma, so this must follow at least one column already in the
    // select list.
    sql.Add(QStringLiteral(",prestacaoconta.idPedido"));
    sql.Add(QStringLiteral(",prestacaoconta.dataCadastro,prestacaoconta.prestouconta"));
    sql.Add(QStringLiteral(",prestacaoconta.repasse"));
    sql.Add(QStringLiteral(",prestacaoconta.idRotaCobranca"));
    sql.Add(QStringLiteral(", clientes.nome, concat(clientes.rua,', ', clientes.numero) endereco"));
    sql.Add(QStringLiteral(",clientes.bairro"));
    sql.Add(QStringLiteral(",concat(clientes.cidade,', ', clientes.estado) cidade"));
    sql.Add(QStringLiteral(",clientes.complemento"));
    sql.Add(QStringLiteral(",clientes.contato1"));
    sql.Add(QStringLiteral(",clientes.contato2"));
}
