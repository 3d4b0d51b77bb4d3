#pragma once
#include "report/pagemodel.h"
#include "settlement/calc/fechamento.h"
#include "settlement/reports/relatorios.h"

// The one-page statement of a route's closing, from the closing as stored: the cash worked out
// from what was received, expected, counted and the difference per form, the total to hand in,
// the commission choice, the observation, and room for the seller's and the office's signatures.
// `vendedor` is the route as the settlement lists it ("route - seller").
PageModel ExtratoDoFechamento(const Fechamento& f, const QString& vendedor, const DadosImpressao& dados);
