#pragma once
#include <QtGlobal>
#include "core/money.h"

// Loading kits onto a route and taking them off again. A loading is a link (cadKitsRota), a copy
// of the kit's items as they are at that moment (cadKitsRotaItens) and the goods added to the
// route stock (estoquerota), a product the route already carries growing in quantity at its own
// price. Each loading and each removal is one transaction under the route's lock, its checks
// included: it happens whole or not at all, with its audit row naming the user logged in. A closed
// route takes neither, and a refusal is a Refusal (its text is what the user is told).

struct CargaKit {
    qint64 idRota = 0;
    qint64 idVendedor = 0;  // the route's seller, written into new stock rows
    qint64 idKit = 0;
    double kits = 0;        // number of kits; fractions allowed
};

// Loads the kits; returns the new link's id. Refused when the kit is on the route already.
qint64 CarregaKit(const CargaKit& carga);
// Takes a loading off its route: its goods leave the stock, and every stock row of the route that
// has come down to zero goes. Refused once the sellers' application has marked the route's
// departure for sale.
void RetiraKit(qint64 idKitRota, qint64 idRota);

// What the loadings of a route add up to, over every copied item line.
struct TotaisCarga {
    int itens = 0;   // item lines (a product in two kits counts twice)
    Money volumes;   // pieces
    Money custo;     // at cost price
    Money preco;     // at sale price
};
TotaisCarga SomaCarga(qint64 idRota);
