#pragma once
// A small book of receivables for the tests, aged on kDia (see Carteira below for what it holds).
#include <QDate>
#include "tests/settlement/acertodb.h"

namespace receberdb {

// The reference date of the book.
inline const QDate kDia(2024, 6, 30);

// A card of `cliente` sold by `vendedor` on `rota`, due `atraso` days before kDia (after it when
// negative), issued 30 days before its due date.
int Cartao(int rota, const QString& ficha, int cliente, int vendedor, int atraso);
// A payment of `pagou` leaving `resta` (NULL when invalid), dated `data` (NULL when invalid).
int Pagamento(int idPedido, double pagou, const QVariant& resta, const QDate& data);

// Three sellers, four customers (two of them named BIA), cards of every age; ids are their
// insertion order, from 1 (the tables are emptied first).
//   sellers  1 CARLOS, 2 DORA, 3 EDU; routes 1, 2, 3 of them
//   customers 1 ANA (FRANCA, seller DORA), 2 BIA (FRANCA, seller EDU), 3 Álvaro (São José), 4 BIA (RIBEIRÃO)
//   card  customer seller route  due      lines                                   payments (id: data, pagou, resta)
//   1     ANA      1      1      today    33.33335 × 3, 0.0002 × 1, NULL × 5        —
//   2     ANA      2      2      30 days  12.5 × 2 (1 returned)                     1: 10/05 0.1 5.5; 2: 01/05 0.2 9.9;
//                                                                                   3: no date 0.3 1
//   3     ANA      3      3      200      40 × 1                                    4: 01/02 40 0
//   4     ANA      3      3      91       10 × 1                                    —
//   5     BIA      1      1      31       4.5 × 1                                   5: 10/06 0 4; 6: 10/06 1.16665 3.33335
//   6     BIA      1      3      90       5 × 1                                     —
//   7     BIA      2      2      5        8 × 1                                     7: 29/06 8 NULL
//   8     Álvaro   99     99     −10      7 × 1                                     —
//   9     BIA(4)   2      2      1        2 × 1                                     —
//   10    ANA      1      1      40       none                                      8: 29/06 0 50
//   11    id 0     1      1      40       9 × 1                                     —
//   12    id 999   1      1      40       9 × 1                                     —
void Carteira();

} // namespace receberdb
