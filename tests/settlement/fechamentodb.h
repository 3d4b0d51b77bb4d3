// A route to close: collections and cash sales in every payment form (and in none), transfers,
// expenses of every type, a sale card for the commission, cash sales of a card sold on another
// route, and another route's rows that must not count. The expected amounts are worked out by hand
// in the comments.
#pragma once
#include "tests/settlement/acertodb.h"
#include "tests/support/testdb.h"

struct RotaParaFechar {
    int vendedor = 0;
    int rota = 0;    // the route closed
    int outra = 0;   // another route of the same seller
    int ficha = 0;   // the route's sale card: TOALHA 100,00 x 3
    int linha = 0;   // its line
    int produto = 0; // TOALHA
};

inline RotaParaFechar CriaRotaParaFechar()
{
    using namespace acertodb;
    Limpa();
    testdb::Clear({QStringLiteral("fechamentos"), QStringLiteral("auditoria")});
    RotaParaFechar r;
    r.vendedor = Vendedor(QStringLiteral("CARLOS"));
    const int ana = Cliente(QStringLiteral("ANA"), r.vendedor);
    r.outra = 1;
    r.rota = 2;
    Rota(r.vendedor, QStringLiteral("MG"), r.outra);
    Rota(r.vendedor, QStringLiteral("SP NOVEMBRO"), r.rota);
    r.produto = Produto(QStringLiteral("TOALHA"));
    // sales 300,00: commission 90,00
    const int ficha = r.ficha = Ficha(r.rota, QStringLiteral("1"), ana, r.vendedor);
    r.linha = Linha(ficha, r.produto, 100, 3);
    // a card sold on the other route and paid in cash on this one
    const int fichaDaOutra = Ficha(r.outra, QStringLiteral("5"), ana, r.vendedor);
    Linha(fichaDaOutra, r.produto, 109.75, 1);
    // collections: DINHEIRO 1000,10 + 0,20; CARTÃO 250; PIX 80,05; TRANSF. 40; DEPÓSITO 19,99; none 5 + 3
    for (const auto& [forma, valor] : std::initializer_list<std::pair<QVariant, double>>{
             {0, 1000.1}, {0, 0.2}, {1, 250}, {2, 80.05}, {3, 40}, {4, 19.99}, {7, 5}, {QVariant(), 3}})
        Pagamento(ficha, 'N', forma, valor, r.rota);
    // cash sales: DINHEIRO 60; CARTÃO 30,50; PIX 10; TRANSF. 7,25; DEPÓSITO 2 (commission 30 % of 109,75 =
    // 32,925: the card is not one of this route's, whose commission the sales hold)
    for (const auto& [forma, valor] : std::initializer_list<std::pair<int, double>>{
             {0, 60}, {1, 30.5}, {2, 10}, {3, 7.25}, {4, 2}})
        Pagamento(fichaDaOutra, 'A', forma, valor, r.rota);
    // a transfer is no money of this route's cash
    Pagamento(ficha, 'S', 0, 500, r.rota);
    // expenses: from the cash 10,50 + 20 + 40 + 25 + 5 + 1,10 = 101,60; deposited or handed in 50 + 15 + 30 = 95
    const double despesas[] = {10.5, 20, 50, 15, 30, 40, 25, 5, 1.1};
    for (int tipo = 0; tipo < 9; ++tipo) Despesa(r.rota, tipo, despesas[tipo]);
    // the other route's rows
    Pagamento(ficha, 'N', 0, 999, r.outra);
    Despesa(r.outra, 0, 999);
    return r;
}
