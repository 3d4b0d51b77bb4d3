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
