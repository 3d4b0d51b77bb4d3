#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <utility>
#include <vector>
#include "core/moneysum.h"
#include "data/query.h"

// A sale card's value worked out exactly from its lines: the sum of price × quantity.
struct ValorDeFicha {
    ExactDecimal valor;
    bool temValor = false;  // no line with both a price and a quantity: the database's sum is NULL
    QString ficha;          // the card number as stored
    // The lines that make up `valor`: product id (0 for none) and price × quantity, as read.
    std::vector<std::pair<int, ExactDecimal>> linhas;
};
// By card id.
using ValoresDasFichas = QHash<int, ValorDeFicha>;

// The cards of route `rota` (only those issued on `dia` when it is valid).
ValoresDasFichas LerValoresDasFichas(Connection* connection, int rota, const QDate& dia = {});

// The first lines of the sale cards list of a route, up to its route condition: one row per card
// with its lines, customer and seller, and `valor1`.
void LinhasDasFichas(SqlText& sql, int rota);

// Makes `query` carry in `campo` the exact value of the card whose id is in `campoId`, times
// `fator`, rounded to 1/10000, in place of the database's floating-point sum; and the stored card
// number in `campoFicha` when one is given (a calculated field of the query). `valores` must live
// as long as the query is open.
void ValoresExatosNaLista(Query& query, const QString& campoId, const QString& campo,
                          const ValoresDasFichas& valores, const ExactDecimal& fator,
                          const QString& campoFicha = {});

// Each card of a list in the list's order with what it adds to SomaDasFichas's sum: its exact value
// times `fator` (`ficha` is its entry in `valores`), or the list's own value for a card written
// after the values were read (`ficha` null). A card with no line holding a value adds nothing and
// is left out.
void ParaCadaFicha(const Query& lista, const QString& campoId, const QString& campo, const ValoresDasFichas& valores,
                   const ExactDecimal& fator,
                   const std::function<void(int row, const ValorDeFicha* ficha, const ExactDecimal& valor)>& fn);

// The sum of a list's card values in the list's order, as a money figure: each card's exact
// value times `fator` goes in exactly and the sum is rounded after each addition. A card written
// after the values were read adds the list's own value.
Money SomaDasFichas(const Query& lista, const QString& campoId, const QString& campo,
                    const ValoresDasFichas& valores, const ExactDecimal& fator);
