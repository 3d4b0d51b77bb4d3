#pragma once
#include <QDate>
#include <QString>
#include <QVector>
#include "core/money.h"

class Acerto;

// The settlement's charts, worked out from the lists and sums behind the figures they sit beside.
// Each amount is what its rows added to the figure as the figure was summed (same rows, same
// order, same rounding), so the bars of a chart add up to the figure to the last 1/10000.

struct BarraDeValor {
    QString nome;
    Money valor;
    bool operator==(const BarraDeValor&) const = default;
};

// VENDAS by product: the `maximo` largest, largest first (equal ones by name), then "OUTROS" with
// the other products together when there are others. Adds up to ValorVendas.
QVector<BarraDeValor> VendasPorProduto(const Acerto& acerto, int maximo = 15);

// COBRANÇAS by payment form: the five forms of the summary in code order, then "OUTRAS" for the
// collections with no known form when they add anything. Adds up to TotalCobrancas.
QVector<BarraDeValor> CobrancasPorForma(const Acerto& acerto);

// A day of the route: the cards issued that day and the collections of that day. An invalid day
// holds the collections without a day.
struct MovimentoDoDia {
    QDate dia;
    Money vendas, cobrancas;
    bool operator==(const MovimentoDoDia&) const = default;
};
// The days with a card or a collection, in order; the collections without a day last. The sales add
// up to ValorVendas, the collections to TotalCobrancas.
QVector<MovimentoDoDia> MovimentoPorDia(const Acerto& acerto);
