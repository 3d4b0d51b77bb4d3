#pragma once
// What the receivables screen and its printouts show beyond the computation's own lists: the
// customers grouped by the seller of their cards, and a seller's customers in the order of a trip.
#include <QVector>
#include "receivables/calc/contasareceber.h"

namespace receber {

// A customer's pending cards of one seller, added up by band in the cards' order.
struct LinhaDoCliente {
    qint64 idCliente = 0;
    QString nome, cidade;
    ValoresPorFaixa faixas{};
    Money total;
    int fichas = 0;
};

// A seller's customers (in the computation's order: name, then id) with the subtotals.
struct GrupoDoVendedor {
    qint64 idRef = 0;
    QString vendedor;   // as the card's seller is named; a missing user says so (NomeDoVendedor)
    QVector<LinhaDoCliente> clientes;
    ValoresPorFaixa faixas{};
    Money total;
};

// The pending cards grouped by their own seller (the one the seller filter reads), sellers by
// name then id; a customer whose cards are on several sellers is in each of their groups with the
// cards of that seller. The groups' totals add up to the computation's.
QVector<GrupoDoVendedor> PorVendedor(const ContasAReceber& contas);

// The statement's totals: VALOR and PAGO of every card, EM ABERTO of the pending ones (what the
// customer owes, as the receivables list counts it); running sums in the cards' order.
struct TotaisDoExtrato {
    Money valor, pago, emAberto;
};
TotaisDoExtrato Totais(const QVector<FichaAReceber>& fichas);

// The seller as lists name it: the user's name, or "VENDEDOR <id> NÃO CADASTRADO".
QString NomeDoVendedor(qint64 idRef, const QString& nome);

// A route sheet's order: by city, then district, then street and house number (letters compared
// without regard to case or accents, numbers by value), then name and id.
QVector<ClienteAReceber> OrdemDoRoteiro(QVector<ClienteAReceber> clientes);

// The address as the sheets and the statement write it: "RUA, NUMERO - COMPLEMENTO" (a complement
// left "0" by the register is no complement).
QString Endereco(const ClienteAReceber& c);
// "CIDADE/UF".
QString CidadeUF(const ClienteAReceber& c);
// The customer's phones, the empty ones left out.
QString Telefones(const ClienteAReceber& c);

} // namespace receber
