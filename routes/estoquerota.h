#pragma once
#include <QtGlobal>

// A new row of a route's stock, as kit loading and the stock editor both write it: store 1, no
// gifts, active, created now.
void InsereEstoque(qint64 idRota, qint64 idProduto, double preco, double qnt, qint64 idVendedor);
