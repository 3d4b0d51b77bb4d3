#pragma once
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include "core/money.h"
#include "data/auditoria.h"

class Acerto;
class Query;

// Closing a route: the money the office counted, form by form, against what the settlement says
// the seller should hand in. Figures are exact to 1/10000 like the rest of the settlement.

inline constexpr int kNumFormas = 5;  // 0 DINHEIRO, 1 CARTÃO, 2 PIX, 3 TRANFERÊNCIA, 4 DEPÓSITO
QString NomeDaForma(int codForma);    // "" for a code outside the five

// What a searched settlement expects, before the commission choice.
struct EsperadoDaRota {
    std::array<Money, kNumFormas> cobrancas{};  // ordinary collections ('N') in each form
    std::array<Money, kNumFormas> avista{};     // cash-sale payments ('A') in each form
    Money semForma;              // 'N' and 'A' whose form is none of the five: in no form
    Money despesasDinheiro;      // expenses paid from the cash: types 0, 1, 5, 6, 7, 8
    Money depositos;             // deposits and cash already handed in: types 2, 3, 4
    Money despesasSemTipo;       // expenses of no known type: in the expense total only
    Money comissaoVendas;        // ValorComissao: 30 % of every card of the route, cash sales included
    // 30 % of each cash-sale payment of a card of another route (a card whose route is this one,
    // with lines or without, has its commission in comissaoVendas already)
    Money comissaoAvista;
    // The goods handed back on the route (ValorDevolucoes): in no amount, but part of the route
    // the office looked at before closing it.
    Money devolucoes;

    Money Comissao() const { return comissaoVendas + comissaoAvista; }
    Money Recebido(int forma) const { return cobrancas[forma] + avista[forma]; }
    // The form's amount to hand in: DINHEIRO less the cash expenses, the deposits and, when it is
    // withheld, the commission; the other forms as received.
    Money Esperado(int forma, bool comissaoRetida) const;

    bool operator==(const EsperadoDaRota&) const = default;
};

// Reads the figures from a settlement after its search (its collection, cash-sale and expense
// lists as they stand: an expense saved since the search counts).
EsperadoDaRota CalculaEsperado(Acerto& acerto);
// The figures of route `idRota` as the database holds them now: a settlement of its own on the
// connection, searched afresh. Nothing when the route is no longer listed.
std::optional<EsperadoDaRota> EsperadoAgora(Connection& connection, int idRota);

// Who owes whom the expected cash, in words: "O VENDEDOR DEVE ENTREGAR R$ X" or, when it is
// negative, "A EMPRESA DEVE AO VENDEDOR R$ X".
QString QuemDeveODinheiro(Money dinheiroEsperado);

// A closing as stored.
struct Fechamento {
    qint64 id = 0;
    int idRota = 0;
    QDateTime dataHora;          // the server's time of the closing
    qint64 idUsuario = 0;
    QString usuario;
    bool comissaoRetida = false;
    Money comissao, despesasDinheiro, depositos;
    std::array<Money, kNumFormas> esperado{}, conferido{};
    QString observacao;
    bool atual = true;           // false once reopened
    QDateTime reabertoEm;
    QString reabertoPor;

    Money Diferenca(int forma) const { return conferido[forma] - esperado[forma]; }
    Money TotalEsperado() const;  // the total to hand in
    Money TotalConferido() const;
    Money TotalDiferenca() const { return TotalConferido() - TotalEsperado(); }
    // The cash received (collections and cash sales in DINHEIRO) the expected cash came from.
    Money DinheiroRecebido() const;
};

// The closing of what is on the screen: the expected amounts with the commission choice, the
// amounts counted, the observation. Route and user are the caller's.
Fechamento MontaFechamento(const EsperadoDaRota& esperado, bool comissaoRetida,
                           const std::array<Money, kNumFormas>& conferido, const QString& observacao);

// Writes the audit row of a change on the change's connection, inside its transaction (the
// program gives frame/auditoria.h's Audita, which writes the logged-in user).
using Auditor = std::function<void(Connection&, const RegistroAuditoria&)>;

// The route's current closing, if it is closed.
std::optional<Fechamento> FechamentoAtual(Connection& connection, int idRota);
// Any closing, current or reopened, by its id.
std::optional<Fechamento> FechamentoPorId(Connection& connection, qint64 id);
// Every closing of the route, the newest first, for a grid: id, DataHora, Usuario, the totals
// Esperado, Conferido and Diferenca, ReabertoEm, UsuarioReabriu, Situacao ("ATUAL"/"REABERTO").
void AbreHistorico(Query& historico, int idRota);

// Stores the closing of `f.idRota` with one audit row, together, under the route's lock (no other
// workstation closes or corrects the route meanwhile). Inside the closing's transaction the route
// is computed again; when its figures are no longer `visto` (what the closing was counted against)
// nothing is written and `mudou` says so. When the route was closed meanwhile, nothing is written
// and `fechamento` is that current closing. Otherwise `fechamento` is the stored closing, its id
// and the server's time filled in.
struct ResultadoFechamento {
    bool gravado = false;
    bool mudou = false;
    Fechamento fechamento;
};
ResultadoFechamento FechaRota(Connection& connection, Fechamento f, const EsperadoDaRota& visto, const Auditor& audita);

// Reopens the current closing `f`: it stays in the history, marked with who reopened it and when,
// with one audit row. False, with nothing written, when it is no longer the current one.
bool ReabreRota(Connection& connection, const Fechamento& f, qint64 idUsuario, const QString& usuario,
                const Auditor& audita);

// "DINHEIRO esperado=…; conferido=…" and so on: the audit's short text of a closing.
QString ResumoDoFechamento(const Fechamento& f);
