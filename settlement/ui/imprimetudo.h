#pragma once
#include <QList>
#include "report/pagemodel.h"
#include "settlement/ui/tfrmprestacaodecontas.h"

// "Imprimir tudo": every report of the route in one preview, to print or save as one PDF, in the
// order the office files a settled route: the closing statement when the route is closed (the
// page both sides signed), the Prestação de Contas (the summary every other sheet backs), then the
// sheets behind its figures as the summary lists them, Cobranças and Despesas, and last the
// Relação de Fichas, the longest. The one card of Ficha is in the Relação already. A report with
// nothing to print (no expenses, say) is left out.
void ImprimeTudo(TfrmPrestacaoDeContas& tela);

// The reports' pages one after the other in one model. Reports of other widths or letter sizes
// keep where each text and rule stands on paper: the model's grid is fine enough for all of them.
PageModel JuntaRelatorios(const QString& titulo, const QList<PageModel>& relatorios);
