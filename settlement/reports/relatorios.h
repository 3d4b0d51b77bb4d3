#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include "report/pagemodel.h"

class Acerto;

// The settlement's printouts, laid out in character columns for the dot-matrix printer. Each is
// built from a searched settlement (Acerto after Pesquisar, its route selected in qryLista) into a
// page model, which the screen shows in the report preview; nothing here needs a widget.
enum class Relatorio {
    RelacaoDeFichas,    // VENDAS: every sale card with its items
    Ficha,              // the sale card that is current in qryPedidos
    Despesas,           // the route's expenses, then the summary by type
    PrestacaoDeContas,  // the expense and collection summaries as they stand
    Cobrancas,          // every ordinary collection with the customer's address, then by form
};

// What the page headers print besides the route.
struct DadosImpressao {
    QString usuario;                                  // "IMPRESSO POR:" (the logged-in USUARIO)
    QDateTime em = QDateTime::currentDateTime();      // "IMPRESSO EM:"
};

// A finished report, or the warning the screen shows instead (title "Atenção", warning icon, OK).
// Without pages and without a warning nothing is shown at all.
struct Impressao {
    PageModel paginas;
    QString aviso;
};

inline const QString kSemFichas = QStringLiteral("Não há fichas a serem impressas");
inline const QString kSemDespesas = QStringLiteral("Não há despesas lançadas");

// The sale cards are refreshed first and walked with their grid frozen, then the list goes back to
// its first card. `progresso(feitas, total)` is called with 0 before the first card and after each
// one: the screen shows its progress bar then (maximum `total`) and hides it when this returns.
Impressao RelacaoDeFichas(Acerto& acerto, const DadosImpressao& dados,
                          const std::function<void(int feitas, int total)>& progresso = {});
// Nothing (no pages, no warning) when the list of sale cards is closed or empty.
Impressao Ficha(Acerto& acerto, const DadosImpressao& dados);
Impressao Despesas(Acerto& acerto, const DadosImpressao& dados);
Impressao PrestacaoDeContas(Acerto& acerto, const DadosImpressao& dados);
// Runs the settlement's Cobranca first, which reloads the collections and their summary.
Impressao Cobrancas(Acerto& acerto, const DadosImpressao& dados);

// The report asked for, by its kind (the progress only matters to RelacaoDeFichas).
Impressao Imprime(Relatorio qual, Acerto& acerto, const DadosImpressao& dados,
                  const std::function<void(int feitas, int total)>& progresso = {});
