#include "settlement/calc/valores.h"

ExactDecimal Exato(const Field& field)
{
    return field.IsNull() ? ExactDecimal() : ExactDecimal::fromDouble(field.AsFloat());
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
