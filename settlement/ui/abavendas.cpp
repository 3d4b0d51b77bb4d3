// VENDAS: the route's sale cards with the sales total and the commission; the ways into the
// new-sale screen; duplicated card lines.
#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>
#include "core/numberformat.h"
#include "frame/screenparts.h"
#include "settlement/ui/partes.h"
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

namespace {

// Lines named in the message itself; a longer run names the first ones and counts the rest, and
// its details list them all.
constexpr int kLinhasNaMensagem = 20;

// Both the confirmation and the report end here when nothing is to be removed, so the user reads
// the same message either way.
void InformaNenhuma(QWidget* tela)
{
    ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Nenhuma linha repetida para excluir."),
               ui::MsgIcon::Information, ui::MsgButtons::Ok, tela);
}

// Asks before removing n repeated lines; with none there is nothing to ask, only to tell.
bool ConfirmaRetirada(QWidget* tela, int n)
{
    // With zero counted there is nothing to confirm; false stops the caller before anything is
    // removed.
    if (n == 0) {
        InformaNenhuma(tela);
        return false;
    }
    // Only n == 1 takes the singular; n = 3 reads "3 linhas repetidas serão excluídas.
    // Continuar?".
    const QString pergunta = n == 1 ? QStringLiteral("1 linha repetida será excluída. Continuar?")
                                    : QStringLiteral("%1 linhas repetidas serão excluídas. Continuar?").arg(n);
    // a deleted line is not brought back: Enter answers "Não"
    return ui::MsgBox(ui::MsgRequest{QStringLiteral("Atenção"), pergunta, ui::MsgIcon::Question, ui::MsgButtons::YesNo,
                                     tela, QString(), true}) == ui::MsgAnswer::Yes;
}

// What a run removed, one line per card line: card, product, quantity and value.
void InformaRetiradas(QWidget* tela, const QList<Acerto::LinhaRetirada>& retiradas)
{
    if (retiradas.isEmpty()) {  // removed at another workstation meanwhile
        InformaNenhuma(tela);
        return;
    }
    // Every removed line is formatted: quantity with grouping and up to three decimals, value as
    // money.
    QStringList todas;
    for (const Acerto::LinhaRetirada& r : retiradas)
        todas << QStringLiteral("Ficha %1: %2, qtde %3, valor %4")
                     .arg(r.ficha, r.produto, FormatFloat(QStringLiteral("#,##0.###"), r.qnt), Dinheiro(r.valor));
    QStringList linhas{QStringLiteral("Duplicados retirados com sucesso")};
    // mid takes at most the first kLinhasNaMensagem; with 25 lines the message names 20 and adds
    // "e mais 5 linhas (em Detalhes)".
    linhas += todas.mid(0, kLinhasNaMensagem);
    const bool longa = todas.size() > kLinhasNaMensagem;
    if (longa) linhas << QStringLiteral("e mais %1 linhas (em Detalhes)").arg(todas.size() - kLinhasNaMensagem);
    // The details text is given only when the list was cut; with 20 lines or fewer the message
    // already names them all.
    ui::MsgBox(ui::MsgRequest{QStringLiteral("Atenção"), linhas.join(QLatin1Char('\n')), ui::MsgIcon::Information,
                              ui::MsgButtons::Ok, tela, longa ? todas.join(QLatin1Char('\n')) : QString(), false});
}

} // namespace

void TfrmPrestacaoDeContas::MontaVendas()
{
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsVendas"));
    PageControl1->addTab(aba, QStringLiteral("VENDAS"));

    QHBoxLayout* topo;
    QFrame* tiraTopo = Tira(topo);
    AdvGlowButton6 = BotaoFigura(tiraTopo, QStringLiteral("AdvGlowButton6"), QStringLiteral("Nova Venda"),
                                 QStringLiteral("novo"), 96);
    // Gauge1 is also the bar ImprimeRelatorio drives while a report is built; each user hides it
    // when done.
    Gauge1 = Barra(QStringLiteral("Gauge1"));
    btnImprimir = BotaoFigura(tiraTopo, QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"),
                              QStringLiteral("imprimir"), 96);
    topo->addWidget(AdvGlowButton6);
    topo->addStretch();
    topo->addWidget(Gauge1, 2);
    topo->addStretch();
    topo->addWidget(btnImprimir);

    // The grid follows acerto.qryPedidos, so it shows the cards of the last search.
    dsPedidos = new DataSource(&acerto.qryPedidos, this);
    dsPedidos->setObjectName(QStringLiteral("dsPedidos"));
    DBGrid1 = Grade(QStringLiteral("DBGrid1"), dsPedidos,
                    {{QStringLiteral("id"), QStringLiteral("PEDIDO"), 76},
                     {QStringLiteral("ficha"), QStringLiteral("FICHA"), 49},
                     {QStringLiteral("dataCadastro"), QStringLiteral("DATA"), 67},
                     {QStringLiteral("valor1"), QStringLiteral("VALOR"), 90},
                     {QStringLiteral("idCliente"), QStringLiteral("CODIGO"), 51},
                     {QStringLiteral("nome"), QStringLiteral("CLIENTE"), 241},
                     {QStringLiteral("vendedor"), QStringLiteral("VENDEDOR"), 153}});
    // The menu's entries are wired at the end of this method; Editar1 is also what a double click
    // on the grid triggers.
    PopupMenu2 = MenuDaGrade(DBGrid1, QStringLiteral("PopupMenu2"));
    Editar1 = Entrada(PopupMenu2, QStringLiteral("Editar1"), QStringLiteral("Editar"));
    Imprimir1 = Entrada(PopupMenu2, QStringLiteral("Imprimir1"), QStringLiteral("Imprimir"));
    ResolverDuplicidade1 = Entrada(PopupMenu2, QStringLiteral("ResolverDuplicidade1"),
                                   QStringLiteral("Resolver Duplicidade (dessa ficha)"));
    ResolverDuplicidadetodasasfichas1 = Entrada(PopupMenu2, QStringLiteral("ResolverDuplicidadetodasasfichas1"),
                                                QStringLiteral("Resolver Duplicidade (todas as fichas)"));

    QHBoxLayout* rodape;
    QFrame* tiraRodape = Tira(rodape);
    lblTotal = Valor(QStringLiteral("lblTotal"));
    lblComissao = Valor(QStringLiteral("lblComissao"));
    lblLiquido = Valor(QStringLiteral("lblLiquido"));
    lblQtFichas = Valor(QStringLiteral("lblQtFichas"));
    // "00" stays until the first search sets the card count.
    lblQtFichas->setText(QStringLiteral("00"));
    rodape->addWidget(Quadro(QStringLiteral("TOTAL DA VENDA"), lblTotal));
    rodape->addWidget(Quadro(QStringLiteral("TOTAL DA COMISSÃO"), lblComissao));
    rodape->addWidget(Quadro(QStringLiteral("TOTAL LÍQUIDO"), lblLiquido));
    rodape->addStretch();
    rodape->addWidget(Quadro(QStringLiteral("QUANTIDADE DE FICHAS"), lblQtFichas));

    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addWidget(tiraTopo);
    l->addWidget(DBGrid1, 1);
    l->addWidget(tiraRodape);

    ui::OnClick(AdvGlowButton6, this, [this] { AdvGlowButton6Click(); });
    ui::OnClick(btnImprimir, this, [this] { Imprime(Relatorio::RelacaoDeFichas); });
    // A double click triggers the Editar1 action rather than calling Editar1Click, so both ways
    // into editing run the same connected handler.
    ui::ConnectGuarded(DBGrid1, &DBGrid::DblClick, this, [this] { Editar1->trigger(); });
    ui::ConnectGuarded(Editar1, &QAction::triggered, this, [this] { Editar1Click(); });
    // Printing one card needs a current row; on a closed or empty query the item does nothing.
    ui::ConnectGuarded(Imprimir1, &QAction::triggered, this, [this] {
        if (acerto.qryPedidos.Active() && !acerto.qryPedidos.IsEmpty()) Imprime(Relatorio::Ficha);
    });
    ui::ConnectGuarded(ResolverDuplicidade1, &QAction::triggered, this, [this] { ResolverDuplicidade1Click(); });
    ui::ConnectGuarded(ResolverDuplicidadetodasasfichas1, &QAction::triggered, this,
                       [this] { ResolverDuplicidadetodasasfichas1Click(); });
}

void TfrmPrestacaoDeContas::MostraVendas()
{
    // A closed query counts as zero cards.
    lblQtFichas->setText(Contagem(acerto.qryPedidos.Active() ? acerto.qryPedidos.RecordCount() : 0));
    lblTotal->setText(Dinheiro(acerto.ValorVendas));
    lblComissao->setText(Dinheiro(acerto.ValorComissao));
    // The net figure comes from acerto, not from the two labels above it.
    lblLiquido->setText(Dinheiro(acerto.ValorLiquido()));
}

void TfrmPrestacaoDeContas::AbreVenda(int idPedido)
{
    // Without a NovaVenda opener both the new-sale button and editing do nothing.
    if (!aberturas.NovaVenda) return;
    // The sale screen may outlive this one; the QPointer is null once this screen is destroyed, so
    // the callback searches again only while it still exists.
    QPointer<TfrmPrestacaoDeContas> tela(this);
    aberturas.NovaVenda(this, acerto.RotaPesquisada(), idPedido, [tela] {
        // Clicking Pesquisar repeats the search, so the grid and totals show the sale as it was
        // saved.
        if (tela) tela->btnPesquisar->click();
    });
}

void TfrmPrestacaoDeContas::Editar1Click()
{
    if (!acerto.qryPedidos.Active() || acerto.qryPedidos.IsEmpty()) return;
    // Editing passes the current row's order id; a new sale passes 0 instead.
    AbreVenda(acerto.qryPedidos.FieldByName(QStringLiteral("id")).AsInteger());
}

void TfrmPrestacaoDeContas::AdvGlowButton6Click()
{
    // without a route searched there is nothing to sell on
    if (acerto.RotaPesquisada() > 0) AbreVenda(0);
}

void TfrmPrestacaoDeContas::ResolverDuplicidade1Click()
{
    // ocupado_ is set during the all-cards run, so a single-card run cannot start inside it.
    if (ocupado_ || !acerto.qryPedidos.Active() || acerto.qryPedidos.IsEmpty()) return;
    const int pedido = acerto.qryPedidos.FieldByName(QStringLiteral("id")).AsInteger();
    acerto.ConfereRotaAberta();
    // The repeated lines of this one order are counted first so the user confirms a number;
    // ResolverDuplicados then returns what it actually removed, which may be none.
    if (!ConfirmaRetirada(this, acerto.ContaRepetidas({pedido}))) return;
    InformaRetiradas(this, acerto.ResolverDuplicados(pedido));
}

void TfrmPrestacaoDeContas::ResolverDuplicidadetodasasfichas1Click()
{
    // Refused while a run is going, since the run's event processing keeps the screen repainting.
    if (ocupado_) return;
    acerto.ConfereRotaAberta();
    // The count covers every order of the list, so the question names the total the run may
    // remove.
    if (!ConfirmaRetirada(this, acerto.ContaRepetidas(acerto.PedidosDaLista()))) return;
    QList<Acerto::LinhaRetirada> retiradas;
    {
        // The scope guard hides the bar and clears ocupado_ when this block ends, also when
        // ResolverDuplicadosTodas throws.
        ocupado_ = true;
        const auto fim = qScopeGuard([this] {
            Gauge1->setVisible(false);
            ocupado_ = false;
        });
        // The bar's maximum is the number of cards; the callback's first argument moves it towards
        // that.
        Gauge1->setMaximum(acerto.qryPedidos.Active() ? acerto.qryPedidos.RecordCount() : 0);
        Gauge1->setValue(0);
        Gauge1->setVisible(true);
        // Lets the bar paint at zero before the first card is worked on.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        retiradas = acerto.ResolverDuplicadosTodas([this](int feitas, int) {
            Gauge1->setValue(feitas);
            // the bar moves; the user's input waits for the end of the run
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    // The report comes after the bar is hidden and ocupado_ cleared.
    InformaRetiradas(this, retiradas);
    // Searching again drops the removed lines from the grid and totals.
    btnPesquisar->click();
}
