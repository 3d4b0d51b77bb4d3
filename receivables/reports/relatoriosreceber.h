#pragma once
// The receivables' printouts, laid out in character columns like every report of the program and
// built without widgets from what receivables/calc computed: the screens show them in the preview
// (print or PDF from there), tests read their pages.
#include <QDateTime>
#include <QString>
#include "receivables/calc/contasareceber.h"
#include "report/pagemodel.h"

namespace receber {

// What the page headers print at their right edge besides the page number.
struct Assinatura {
    QString usuario;                              // "IMPRESSO POR:"
    QDateTime em = QDateTime::currentDateTime();  // "IMPRESSO EM:"
};

inline const QString kMoeda = QStringLiteral("##,##0.00");

// "EXTRATO DO CLIENTE": the customer's data and contacts, then every card as `fichas` holds them
// (EMISSÃO, VENCIMENTO, ROTA, VENDEDOR, FICHA, VALOR, PAGO, DEVOLVIDO, EM ABERTO, SITUAÇÃO),
// then the totals of VALOR, PAGO and EM ABERTO. The column titles are repeated on each page.
PageModel ExtratoDoCliente(const ClienteAReceber& cliente, const QVector<FichaAReceber>& fichas, const QDate& data,
                           const Assinatura& assinatura);

// "CONTAS A RECEBER": one line per customer and seller with the five bands and the total, grouped
// by seller (PorVendedor) with a subtotal each, and the grand total. `filtros` goes on line 2 after
// the reference date ("VENDEDOR: CARLOS").
PageModel ContasAReceberImpresso(const ContasAReceber& contas, const QString& filtros, const Assinatura& assinatura);

// "ROTEIRO DE COBRANÇA" of one seller: each customer of `contas` in the order of the trip
// (OrdemDoRoteiro) with address, contacts, pending cards (ficha, vencimento, em aberto), the
// customer's total and a line to write what was received; a customer's block is kept on one page.
PageModel RoteiroDeCobranca(const ContasAReceber& contas, const QString& vendedor, const Assinatura& assinatura);

// Money as the sheets write it ("1.234,56").
QString Dinheiro(Money valor);

} // namespace receber
