// ESTOQUE: the route's stock as loaded, its movement to the final balance, what was returned and
// sold per product, and the returns card by card, where a wrongly recorded one can be deleted.
#include <QScopeGuard>
#include <QVBoxLayout>
#include "frame/screenparts.h"
#include "settlement/ui/imprimegrade.h"
#include "settlement/ui/partes.h"
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

namespace {

// A sub-tab: its heading over its grid, and an "Imprimir" button at the bottom.
QWidget* SubAba(const QString& faixa, DBGrid* grade, QToolButton*& imprimir, const QString& nomeImprimir)
{
    // Tira returns the strip and sets rodape to its row layout. The button is written through the
    // reference, so the caller's member pointer is valid once this returns, which the print
    // connections in MontaEstoque need.
    auto* aba = new QWidget;
    QHBoxLayout* rodape;
    QFrame* tiraRodape = Tira(rodape);
    imprimir = BotaoFigura(tiraRodape, nomeImprimir, QStringLiteral("Imprimir"), QStringLiteral("imprimir"), 96);
    rodape->addStretch();
    rodape->addWidget(imprimir);
    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addWidget(Faixa(faixa, nullptr));
    l->addWidget(grade, 1);
    l->addWidget(tiraRodape);
    return aba;
}

} // namespace

// Builds the ESTOQUE tab as five sub-tabs. Four of them are list pages with a print button:
// initial stock, final stock, returns and sales. The fifth pairs the list of cards that had
// returns with the items returned on the selected card. There, a change of card reloads its items,
// and the item grid's menu deletes one returned item.
void TfrmPrestacaoDeContas::MontaEstoque()
{
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsEstoque"));
    PageControl1->addTab(aba, QStringLiteral("ESTOQUE"));
    PageControl2 = new QTabWidget;
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(PageControl2);

    // The data sources wrap acerto's queries and memory tables and belong to the form; the grids
    // only show these, and acerto fills them.
    dsRotaIn = new DataSource(&acerto.qryRotaIn, this);
    dsEstoque = new DataSource(&acerto.memEstoque, this);
    dsDevolucoes = new DataSource(&acerto.memDevolucoes, this);
    dsVendas = new DataSource(&acerto.memVendas, this);
    dscCliDev = new DataSource(&acerto.qryCliDev, this);
    dsItensDev = new DataSource(&acerto.qItensDev, this);
    dsRotaIn->setObjectName(QStringLiteral("dsRotaIn"));
    dsEstoque->setObjectName(QStringLiteral("dsEstoque"));
    dsDevolucoes->setObjectName(QStringLiteral("dsDevolucoes"));
    dsVendas->setObjectName(QStringLiteral("dsVendas"));
    dscCliDev->setObjectName(QStringLiteral("dscCliDev"));
    dsItensDev->setObjectName(QStringLiteral("dsItensDev"));

    DBGrid2 = Grade(QStringLiteral("DBGrid2"), dsRotaIn,
                    {{QStringLiteral("idProduto"), QStringLiteral("CÓDIGO"), 68},
                     {QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 264},
                     {QStringLiteral("qnt"), QStringLiteral("QTDE")},
                     {QStringLiteral("preco"), QStringLiteral("PREÇO")},
                     {QStringLiteral("total"), QStringLiteral("TOTAL")}});
    DBGrid3 = Grade(QStringLiteral("DBGrid3"), dsEstoque,
                    {{QStringLiteral("id"), QStringLiteral("CÓDIGO")},
                     {QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 272},
                     {QStringLiteral("preco"), QStringLiteral("PREÇO"), 75},
                     {QStringLiteral("qnt"), QStringLiteral("QTDE."), 68},
                     {QStringLiteral("qtvendida"), QStringLiteral("VENDIDO"), 74},
                     {QStringLiteral("qtDevolvida"), QStringLiteral("DEVOLVIDA"), 68},
                     {QStringLiteral("SaldoFinal"), QStringLiteral("SALDO"), 69}});
    DBGrid10 = Grade(QStringLiteral("DBGrid10"), dsDevolucoes,
                     {{QStringLiteral("idProduto"), QStringLiteral("CÓDIGO"), 68},
                      {QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 264},
                      {QStringLiteral("qnt"), QStringLiteral("QTDE")}});
    DBGrid11 = Grade(QStringLiteral("DBGrid11"), dsVendas,
                     {{QStringLiteral("idProduto"), QStringLiteral("CÓDIGO"), 68},
                      {QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 264},
                      {QStringLiteral("qnt"), QStringLiteral("QTDE")}});
    PageControl2->addTab(SubAba(QStringLiteral("ESTOQUE INICIAL"), DBGrid2, btnImprimirEstoque,
                                QStringLiteral("btnImprimirEstoque")), QStringLiteral("ESTOQUE"));
    // The tab reads HISTORICO, but its heading and printout say ESTOQUE FINAL.
    PageControl2->addTab(SubAba(QStringLiteral("ESTOQUE FINAL"), DBGrid3, btnImprimirHistorico,
                                QStringLiteral("btnImprimirHistorico")), QStringLiteral("HISTORICO"));
    PageControl2->addTab(SubAba(QStringLiteral("DEVOLUÇÕES"), DBGrid10, btnImprimirDevolucoes,
                                QStringLiteral("btnImprimirDevolucoes")), QStringLiteral("DEVOLUÇÕES"));
    PageControl2->addTab(SubAba(QStringLiteral("VENDAS"), DBGrid11, btnImprimirVendas,
                                QStringLiteral("btnImprimirVendas")), QStringLiteral("VENDAS"));

    // returns by card
    DBGrid19 = Grade(QStringLiteral("DBGrid19"), dscCliDev,
                     {{QStringLiteral("ficha"), QStringLiteral("FICHA"), 51},
                      {QStringLiteral("idCliente"), QStringLiteral("CÓDCLI"), 60},
                      {QStringLiteral("nome"), QStringLiteral("CLIENTE"), 182},
                      {QStringLiteral("cidade"), QStringLiteral("CIDADE"), 133},
                      {QStringLiteral("estado"), QStringLiteral("UF"), 77}});
    DBGrid20 = Grade(QStringLiteral("DBGrid20"), dsItensDev,
                     {{QStringLiteral("id"), QStringLiteral("ID"), 63},
                      {QStringLiteral("data"), QStringLiteral("DATA"), 70},
                      {QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 175},
                      {QStringLiteral("devolveu"), QStringLiteral("QTDE"), 50}});
    // The context menu is on the item grid, so a deletion always acts on the item selected there.
    PopupMenu3 = MenuDaGrade(DBGrid20, QStringLiteral("PopupMenu3"));
    EXCLUIRDEVOLUO1 = Entrada(PopupMenu3, QStringLiteral("EXCLUIRDEVOLUO1"), QStringLiteral("EXCLUIR DEVOLUÇÃO"));
    auto* porCliente = new QWidget;
    QHBoxLayout* topo;
    QFrame* tiraTopo = Tira(topo);
    btnAtualizar = BotaoFigura(tiraTopo, QStringLiteral("btnAtualizar"), QStringLiteral("Atualizar"),
                               QStringLiteral("atualizar"), 96);
    topo->addWidget(btnAtualizar);
    topo->addStretch();
    auto* direita = new QVBoxLayout;
    direita->setSpacing(2);
    direita->addWidget(Faixa(QStringLiteral("ITENS DEVOLVIDOS"), nullptr));
    direita->addWidget(DBGrid20, 1);
    auto* grades = new QHBoxLayout;
    grades->setSpacing(2);
    // By stretch factor, the card list takes three parts of the width and the item list two.
    grades->addWidget(DBGrid19, 3);
    grades->addLayout(direita, 2);
    auto* lc = new QVBoxLayout(porCliente);
    lc->setContentsMargins(2, 2, 2, 2);
    lc->setSpacing(2);
    lc->addWidget(tiraTopo);
    lc->addLayout(grades, 1);
    PageControl2->addTab(porCliente, QStringLiteral("DEVOLUÇÕES X CLIENTES"));

    // each prints its list under the heading it shows
    ui::OnClick(btnImprimirEstoque, this,
                [this] { ImprimeGrade(*this, DBGrid2, QStringLiteral("ESTOQUE INICIAL"), {QStringLiteral("total")}); });
    ui::OnClick(btnImprimirHistorico, this, [this] { ImprimeGrade(*this, DBGrid3, QStringLiteral("ESTOQUE FINAL")); });
    ui::OnClick(btnImprimirDevolucoes, this, [this] { ImprimeGrade(*this, DBGrid10, QStringLiteral("DEVOLUÇÕES")); });
    ui::OnClick(btnImprimirVendas, this, [this] { ImprimeGrade(*this, DBGrid11, QStringLiteral("VENDAS")); });
    ui::OnClick(btnAtualizar, this, [this] { btnAtualizarClick(); });
    // Only a notification without a field reloads the items; notifications that name a field are
    // ignored.
    ui::ConnectGuarded(dscCliDev, &DataSource::DataChange, this, [this](Field* campo) {
        if (!campo) dscCliDevDataChange();
    });
    ui::ConnectGuarded(EXCLUIRDEVOLUO1, &QAction::triggered, this, [this] { EXCLUIRDEVOLUO1Click(); });
}

// Refreshes the list of cards with returns. It returns at once if a load is already running.
void TfrmPrestacaoDeContas::btnAtualizarClick()
{
    if (ocupado_) return;
    ocupado_ = true;  // the card list reopened loads its first card's items itself
    // The guard clears ocupado_ on every way out, including an exception from EstoqueDevolucoes or
    // FormataNumeroQuery, so the screen never stays stuck as busy.
    const auto fim = qScopeGuard([this] { ocupado_ = false; });
    acerto.EstoqueDevolucoes();
    FormataNumeroQuery();
}

void TfrmPrestacaoDeContas::dscCliDevDataChange()
{
    // a search loads the first card's items itself
    if (ocupado_) return;
    // Loads the items of the card now current in qryCliDev and applies the number formats again.
    acerto.ItensDevolvidos();
    FormataNumeroQuery();
}

void TfrmPrestacaoDeContas::EXCLUIRDEVOLUO1Click()
{
    // Without an open, non-empty item list there is nothing to delete, and neither the route check
    // nor the question runs.
    if (!acerto.qItensDev.Active() || acerto.qItensDev.IsEmpty()) return;
    acerto.ConfereRotaAberta();
    if (ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Deseja excluir esta devolução"), ui::MsgIcon::Question,
                   ui::MsgButtons::YesNo, this) != ui::MsgAnswer::Yes)
        return;
    // After confirmation, the deletion runs on the item current in qItensDev, and the number
    // formats are applied again.
    acerto.ExcluirDevolucao();
    FormataNumeroQuery();
}
