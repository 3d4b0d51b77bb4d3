#pragma once
#include "settlement/ui/tfrmprestacaodecontas.h"

// The screen's printing: builds the report from the screen's settlement and shows it in the
// preview (print or PDF from there), or the report's warning when there is nothing to print.
// Relação de Fichas shows its progress on the VENDAS tab's bar.
void ImprimeRelatorio(TfrmPrestacaoDeContas& tela, Relatorio relatorio);
