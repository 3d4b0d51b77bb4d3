#pragma once
#include <QVariant>
#include <functional>
#include "core/moneysum.h"
#include "data/controlsfrozen.h"
#include "data/dataset.h"
#include "data/query.h"

// Reading the database's values the settlement's way.

// A stored number at its shortest decimal; NULL reads as zero.
ExactDecimal Exato(const Field& field);
// A money field as the figures read it: its shortest decimal rounded to 1/10000.
inline Money Monetario(const Field& field) { return Exato(field).toMoney(); }
// A stored value the money type cannot hold (written by the sellers' app or by hand) stops the
// search with the row named, for the office to correct it in the database: the Refusal "Despesa
// 123 da rota 5 tem valor fora do alcance: 1e+15." `linha` ("Despesa 123 da rota 5") is built
// only then.
void ConfereAlcance(const ExactDecimal& valor, const std::function<QString()>& linha);
// addRounded for a stored row: its value checked as above, and a sum that leaves the money type
// refused naming the row that took it there.
Money SomaDaLinha(Money soma, const ExactDecimal& valor, const std::function<QString()>& linha);
// The row of a list by its id column and the route: "Cobrança 7 da rota 5".
std::function<QString()> LinhaDaRota(const QString& nome, const DataSet& lista, int rota);

// A quantity for an integer column of an in-memory table: whole numbers as they are, a real number
// rounded to the nearest whole, ties to even; NULL stays NULL.
QVariant QuantidadeInteira(const Field& field);
// An exact value as a list carries it: rounded to 1/10000.
inline QVariant ValorDaLista(const ExactDecimal& value) { return value.toMoney().toDouble(); }

// Writes a value worked out on the client into a fetched column of the row being read. Only from
// a data set's OnCalcFields, which runs as each row is read, so it is never taken for an edit.
void SubstituiValor(DataSet& data, const QString& field, const QVariant& value);

// An in-memory table opened and empty.
inline void Esvazia(MemTable& t)
{
    if (t.Active()) t.EmptyDataSet();
    else t.Open();
}

// The card and customer columns of a collection, shared by the collection lists and the day lists.
void LinhasDoCliente(SqlText& sql);
