#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <array>
#include <optional>
#include "data/datasource.h"
#include "data/query.h"
#include "settlement/calc/fechamento.h"
#include "widgets/calcedit.h"
#include "widgets/dbgrid.h"

class TfrmPrestacaoDeContas;

// FECHAMENTO: the money the office counted, per payment form, against what the route's settlement
// expects; "Fechar Rota" stores it with an audit row and prints the closing statement, unless the
// route's figures changed since the search: then nothing is stored, the user is told and the screen
// searches again. A closed route shows its stored closing read-only; "Reabrir" (SUPER only) keeps
// it in the history.
class AbaFechamento : public QWidget {
    Q_OBJECT
public:
    explicit AbaFechamento(TfrmPrestacaoDeContas& tela);

    QLabel* lblSituacao;          // who closed the route and when, or that it is open
    QLabel* lblAviso;             // the route's figures changed since it was closed
    QToolButton *btnFecharRota, *btnReabrir, *btnImprimirFechamento;

    // the cash account; the commission in its two parts (shown while the route is open) and in all
    QLabel *lblDinheiroRecebido, *lblDespesasDinheiro, *lblDepositos, *lblComissaoVendas, *lblComissaoOutrasRotas,
        *lblComissao, *lblComissaoRetida, *lblDinheiroEsperado;
    QCheckBox* chkComissaoRetida;  // "COMISSÃO RETIDA NO CAIXA"
    QLabel* lblQuemDeve;           // who owes whom the expected cash, in words

    // per payment form, in code order, and their totals
    std::array<QLabel*, kNumFormas> lblEsperado{}, lblDiferenca{};
    std::array<CalcEdit*, kNumFormas> edtConferido{};
    QLabel *lblTotalEsperado, *lblTotalConferido, *lblTotalDiferenca, *lblTotalEntregar;
    QLabel* lblSemForma;           // payments in no valid form, which no line expects
    QLabel* lblDespesasSemTipo;    // expenses of no known type, neither cash expenses nor deposits

    QLineEdit* edtObservacao;
    DBGrid* DBGridHistorico;       // every closing of the route, the newest first
    Query qryHistorico;
    DataSource* dsHistorico;

    // The route's stored closing (none while the route is open).
    const std::optional<Fechamento>& Atual() const { return atual_; }

    // After a search: the route's current closing read-only, or its figures to be counted.
    void Mostra();
    // The open route's expected amounts again from the settlement as it stands, with what was counted.
    void Recalcula();

    void btnFecharRotaClick();
    void btnReabrirClick();
    void btnImprimirFechamentoClick();

private:
    Fechamento DaTela() const;            // the closing of what is on the screen
    void Preenche(const Fechamento& f);   // shows a closing's figures
    void Trava(bool fechada);             // read-only while closed
    void Imprime(const Fechamento& f);
    Connection& Conexao();

    TfrmPrestacaoDeContas& tela_;
    EsperadoDaRota esperado_;
    std::optional<Fechamento> atual_;
    int rotaMostrada_ = -1;  // the route of the last search
};
