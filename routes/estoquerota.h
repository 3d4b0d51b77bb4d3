#pragma once
#include <QtGlobal>

// A new row of a route's stock, as kit loading and the stock editor both write it: store 1, no
// gifts, active, created now. Only inside a correction of the route (else it throws DbError).
void InsereEstoque(qint64 idRota, qint64 idProduto, double preco, double qnt, qint64 idVendedor);

// The stock editor's changes, each one transaction under the route's lock with its audit row; a
// closed route takes neither (Refusal).
// Adds a product by hand at the price it has in the product register at this moment; refused when
// the product is on the route already (from a kit or by hand). Returns the new row's id.
qint64 LancaNoEstoque(qint64 idRota, qint64 idProduto, double qnt, qint64 idVendedor);
// Takes a row out; one already taken out at another workstation is no change.
void RetiraDoEstoque(qint64 idRota, qint64 idEstoque);
