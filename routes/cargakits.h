#pragma once
#include <QtGlobal>
#include "core/money.h"

// Loading kits onto a route and taking them off again. A loading is a link (cadKitsRota), a copy
// of the kit's items as they are at that moment (cadKitsRotaItens) and the goods added to the
// route stock (estoquerota), a product the route already carries growing in quantity at its own
// price. Each loading and each removal is one transaction: it happens whole or not at all, with its
// audit row naming the user logged in.

struct CargaKit {
    qint64 idRota = 0;
    qint64 idVendedor = 0;  // the route's seller, written into new stock rows
    qint64 idKit = 0;
    double kits = 0;        // number of kits; fractions allowed
};

// Whether the kit is already loaded onto the route.
bool KitNaRota(qint64 idRota, qint64 idKit);
// Loads the kits; returns the new link's id.
qint64 CarregaKit(const CargaKit& carga);
// Takes a loading off its route: its goods leave the stock, and every stock row of the route that
// has come down to zero goes.
void RetiraKit(qint64 idKitRota, qint64 idRota);
// Whether the sellers' application has marked the route's departure for sale.
bool RotaSaiuParaVenda(qint64 idRota);

// What the loadings of a route add up to, over every copied item line.
struct TotaisCarga {
    int itens = 0;   // item lines (a product in two kits counts twice)
    Money volumes;   // pieces
    Money custo;     // at cost price
    Money preco;     // at sale price
};
TotaisCarga SomaCarga(qint64 idRota);
