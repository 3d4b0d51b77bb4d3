#pragma once
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <utility>
#include "core/money.h"

// Writing JSON the command-line tools' way: keys in the order given, money as text with four
// decimals and a point ("1234.5600"), whole numbers as numbers.
namespace jsonescrita {

using Json = QByteArray;

// A string, escaped.
Json Texto(const QString& s);
inline Json Numero(qint64 n) { return Json::number(n); }
inline Json Dinheiro(Money m) { return Texto(m.toDecimalString()); }
// An object with its members in the order given.
Json Objeto(std::initializer_list<std::pair<const char*, Json>> members);
// Adds `item` to the list being built in `lista` (empty at first), then FechaLista closes it.
void AcrescentaNaLista(Json& lista, const Json& item);
inline Json FechaLista(const Json& lista) { return (lista.isEmpty() ? Json("[") : lista) + ']'; }

} // namespace jsonescrita
