#pragma once
#include <QDate>
#include <functional>
#include "core/money.h"
#include "data/auditoria.h"
#include "data/query.h"
#include "settlement/calc/fichas.h"

// The settlement of one route, computed from the database each time it is searched: the lists the
// settlement screen shows, in the data sets its grids bind to, and the money figures. No widgets:
// the screen, the reports and the command-line export all work on this.
//
// Money figures are fixed point (1/10000). A database value goes into a figure exactly and the
// figure is rounded after each addition, ties to even. A card's value, a stock row's total and an
// uncollected card's 70 % are worked out exactly from the stored prices and quantities; the lists
// carry them rounded to 1/10000.
class Acerto {
public:
    // Without a connection the queries work on DataModule1's.
    explicit Acerto(Connection* connection = nullptr);
    Acerto(const Acerto&) = delete;
    Acerto& operator=(const Acerto&) = delete;

    // --- Routes: cod, vendedor ("route - seller"), idRef, nome; the newest first. The current row
    // is the selected route.
    Query qryLista;
    void AbrirRotas();
    bool SelecionaRota(int cod);  // false when the route is not listed
    // False also after a search that failed, until the next one: its lists were emptied, and no
    // tab, report or closing may stand for a route whose settlement is not loaded.
    bool TemRota() const { return qryLista.Active() && !qryLista.IsEmpty() && !pesquisaFalhou_; }
    int RotaCod() const;    // 0 without a route
    int RotaIdRef() const;
    // The route whose lists are loaded (set as its search starts); 0 when none is. The office's
    // corrections go to this route, whatever row the route list has moved to since.
    int RotaPesquisada() const { return rotaPesquisada_; }
    // Throws Refusal when the route searched has a current closing: checked before a question is
    // asked in vain; every correction checks again inside its own transaction.
    void ConfereRotaAberta();

    // The calendar's day for the day lists; a search loads that day.
    QDate Dia = QDate::currentDate();

    // Reloads everything for the selected route, in the screen's order. Without a route every
    // list is empty (the summaries keep their rows at zero) and every figure is zero. A search
    // that fails on the way leaves that same empty state (never lists of two routes) and throws.
    void Pesquisar();
    // Called before each step of a search (step from 1, of total), for a progress bar.
    std::function<void(int step, int total)> OnProgresso;
    // Writes the audit row of a change made here (an expense saved or deleted, a return deleted, a
    // repeated card line removed) inside the change's transaction; the screen gives the one that
    // names the logged-in user. Without it the rows name no user.
    std::function<void(Connection&, const RegistroAuditoria&)> Auditoria;

    // --- VENDAS: the route's sale cards ordered by card number (9 before 10), every card.
    Query qryPedidos;
    Money ValorVendas, ValorComissao, ValorDevolucoes;
    Money ValorLiquido() const { return ValorVendas - ValorComissao; }
    // The exact values of the cards of qryPedidos, read by the search, with their lines.
    const ValoresDasFichas& FichasDaRota() const { return fichasDaRota_; }

    // --- ESTOQUE
    Query qryRotaIn;                                    // initial stock
    MemTable memEstoque, memVendas, memDevolucoes;      // movement, sold, returned per product
    Query qryCliDev;                                    // cards with returns collected on the route
    Query qItensDev;                                    // returned items of qryCliDev's current card
    void EstoqueDevolucoes();
    void ItensDevolvidos();  // reloads qItensDev for the current row of qryCliDev
    // Deletes the current returned item and reloads qItensDev; false (nothing done) when empty.
    bool ExcluirDevolucao();

    // --- Collections
    int RotaDaVenda = 0;  // the seller's sale route collected on this one; 0 when there is none
    MemTable memCobranca;
    Query qryAvista, qryCobrancas, qryRepasses, qryNaoCobradas;
    Money TotalCobrancas, TotalRepasses, TotalAv, ComissaoAv, LiquidoAv, TotalNaoCobrado;
    void Cobranca();

    // --- DESPESAS
    Query qryDespesas;
    MemTable memDespesas;
    Money VlDespesas;
    void AtualizaDespesas();
    // Saves an expense of the route searched, the amount as typed ("12,50"); false when no route
    // is searched or the amount is empty, not a number or zero, and nothing is written.
    bool SalvarDespesa(const QString& valor, int tipoLanc, const QDate& dtPagamento, const QString& detalhes);
    static bool ValorDespesaValido(const QString& valor);
    // Deletes the current expense and updates the summary; false (nothing done) when the list is empty.
    bool ExcluirDespesa();

    // --- Duplicated card lines: one line deleted per repeated product (the later entry), each card
    // in one transaction on its route.
    struct LinhaRetirada {
        QString ficha;    // the card's number
        QString produto;  // the product's name
        double qnt = 0;
        Money valor;      // price x quantity of the line
    };
    // How many lines a run would delete from these cards.
    int ContaRepetidas(const QList<int>& pedidos);
    // The cards of qryPedidos, in the list's order.
    QList<int> PedidosDaLista() const;
    QList<LinhaRetirada> ResolverDuplicados(int idPedido);
    // Every card of qryPedidos; progress(done, total) after each card. The caller searches again.
    QList<LinhaRetirada> ResolverDuplicadosTodas(const std::function<void(int done, int total)>& progress = {});

    // --- DIÁRIO: cards issued, collections and transfers of one day (becomes Dia) on the route
    // searched; empty lists without one or without a valid day.
    Query qryPed, qryCobDia, qryRepDia;
    void CarregaDia(const QDate& dia);

private:
    void PreparaEstoque();
    void PreparaCobrancas();
    void PreparaDespesas();
    void PreparaDiario();
    void ResumoDasFormas();
    void ResumoDasDespesas();
    void Limpar();
    void Vendas();
    void AbrirDespesas();
    void CalculaDevolucoes();
    void Passo(int step);
    Connection& Conexao();
    void Audita(const RegistroAuditoria& registro);

    Connection* connection_;
    int rotaPesquisada_ = 0;
    bool pesquisaFalhou_ = false;
    ValoresDasFichas fichasDaRota_, fichasDoDia_, fichasDaRotaDaVenda_;
};
