// The settlement screen as a whole: the route chosen at the top, the search that reloads every
// tab, sorting by column title, the keys and the report buttons.
#include "settlement/ui/tfrmprestacaodecontas.h"
#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include "frame/auditoria.h"
#include "frame/screenparts.h"
#include "settlement/ui/abafechamento.h"
#include "settlement/reports/paginas.h"
#include "settlement/ui/partes.h"
#include "widgets/errorboundary.h"

// Starts null; the constructor does not set it.
TfrmPrestacaoDeContas* frmPrestacaoDeContas = nullptr;

TfrmPrestacaoDeContas::TfrmPrestacaoDeContas(QWidget* owner, AberturasPrestacao aberturas_)
    : TfrmModelo(owner), aberturas(std::move(aberturas_))
{
    setObjectName(QStringLiteral("frmPrestacaoDeContas"));
    setWindowTitle(QStringLiteral("PRESTAÇÃO DE CONTAS"));
    resize(810, 529);

    // The settlement's lists are the screen's: closing closes them, and the number format reaches them.
    for (DataSet* ds : std::initializer_list<DataSet*>{
             &acerto.qryLista, &acerto.qryPedidos, &acerto.qryRotaIn, &acerto.memEstoque, &acerto.memVendas,
             &acerto.memDevolucoes, &acerto.qryCliDev, &acerto.qItensDev, &acerto.memCobranca, &acerto.qryAvista,
             &acerto.qryCobrancas, &acerto.qryRepasses, &acerto.qryNaoCobradas, &acerto.qryDespesas,
             &acerto.memDespesas, &acerto.qryPed, &acerto.qryCobDia, &acerto.qryRepDia})
        ds->setParent(this);
    // The returned quantities are shown with a two-digit format.
    acerto.memDevolucoes.FieldByName(QStringLiteral("qnt")).SetDisplayFormat(QStringLiteral("00"));

    // top bar
    dsLista = new DataSource(&acerto.qryLista, this);
    dsLista->setObjectName(QStringLiteral("dsLista"));
    btnPesquisar = BotaoFigura(Panel1, QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"),
                               QStringLiteral("pesquisar"), 96);
    DBText1 = new DBText(dsLista, QStringLiteral("cod"), Panel1);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText1->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    DBText1->setMinimumWidth(40);
    DBLookupComboBox1 = Lista(Panel1, QStringLiteral("DBLookupComboBox1"), dsLista, QStringLiteral("cod"),
                              QStringLiteral("vendedor"));
    DBLookupComboBox1->setMinimumWidth(420);
    DBLookupComboBox1->setMaximumWidth(640);
    pbPesquisa = Barra(QStringLiteral("pbPesquisa"));
    pbPesquisa->setMaximumWidth(160);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(8);
    bar->addWidget(btnPesquisar);
    bar->addWidget(Rotulo(QStringLiteral("ROTA"), Panel1));
    bar->addWidget(DBText1);
    bar->addWidget(DBLookupComboBox1, 1);
    bar->addWidget(pbPesquisa);
    bar->addStretch();
    bar->addWidget(BotaoSair(Panel1));

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(false);
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->addWidget(PageControl1);
    // The tab builders create the grids and buttons that the connections below refer to, so they
    // must run first.
    MontaVendas();
    MontaAvista();
    MontaCobrancas();
    MontaNaoCobradas();
    MontaRepasses();
    MontaEstoque();
    MontaDespesas();
    MontaResultado();
    MontaFechamento();
    MontaDiario();
    MontaImprimirTudo();

    ui::OnClick(btnPesquisar, this, [this] { btnPesquisarClick(); });
    // Closing the route list runs the search through the button, so the busy check in
    // btnPesquisarClick also applies here.
    ui::ConnectGuarded(DBLookupComboBox1, &DBLookupComboBox::CloseUp, this, [this] { DBLookupComboBox1CloseUp(); });
    connect(DBLookupComboBox1, &DBLookupComboBox::Selected, this, [this] {
        // Deferred until the current event is finished. PesquisaSeMudou searches only when the key
        // differs from the last route searched, so a choice that closing the list already searched
        // is not searched twice.
        QTimer::singleShot(0, this, [this] { ui::Guard(this, [this] { PesquisaSeMudou(); }); });
    });
    // Only these three grids sort when their column title is clicked.
    for (DBGrid* grade : {DBGrid1, DBGrid6, DBGrid7})
        connect(grade, &DBGrid::TitleClick, this,
                [this, grade](int, const QString& campo) { ui::Guard(this, [&] { OrdenaPorTitulo(grade, campo); }); });

    acerto.Auditoria = Audita;  // the office's changes name the user logged in
    // the lists exported to a spreadsheet are named after the route too
    DBGrid::SetScreenExportHint(this, [this] {
        // Gives names such as "ROTA 12 - <seller>", or an empty string when no route is loaded.
        return acerto.TemRota() ? QStringLiteral("ROTA %1 - %2").arg(acerto.RotaCod()).arg(relatorios::VendedorDaRota(acerto))
                                : QString();
    });

    // Runs last, once every tab and connection exists, since its search fills all of them.
    ui::Guard(this, [this] { FormCreate(); });
}

void TfrmPrestacaoDeContas::FormCreate()
{
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
    PageControl3->setCurrentIndex(0);
    acerto.AbrirRotas();
    const QDate hoje = QDate::currentDate();
    dt1->setDate(hoje);
    {
        // Blocks the calendar's signals while the date is set; the search below reads the date
        // itself.
        const QSignalBlocker quieto(CalendarView1);
        CalendarView1->setSelectedDate(hoje);
    }
    // the newest route
    if (acerto.TemRota()) DBLookupComboBox1->SetKeyValue(acerto.RotaCod());
    // Loads the route chosen above as soon as the screen opens.
    btnPesquisarClick();
}

void TfrmPrestacaoDeContas::btnPesquisarClick()
{
    // The progress callback processes events, so timers and queued calls can reach here during a
    // search; the flag makes them return at once.
    if (ocupado_) return;
    ocupado_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs on return and on exception alike, so a failed search never leaves the wait cursor, the
    // bar or the busy flag behind.
    const auto fim = qScopeGuard([this] {
        pbPesquisa->setVisible(false);
        QApplication::restoreOverrideCursor();
        ocupado_ = false;
    });
    // the route shown in the list is the one searched
    const QVariant rota = DBLookupComboBox1->KeyValue();
    // When no key is chosen, the settlement keeps whatever route it already holds.
    if (!rota.isNull()) acerto.SelecionaRota(rota.toInt());
    // Recorded before the search, so a route whose search throws is not searched again just
    // because the list still shows it.
    rotaPedida_ = rota.isNull() ? 0 : rota.toInt();
    acerto.Dia = CalendarView1->selectedDate();
    acerto.OnProgresso = [this](int passo, int total) {
        pbPesquisa->setMaximum(total);
        pbPesquisa->setValue(passo);
        pbPesquisa->setVisible(true);
        // repaint, but take no input until the search is over
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Clears the callback so nothing touches the bar outside a search.
    const auto semProgresso = qScopeGuard([this] { acerto.OnProgresso = nullptr; });
    try {
        acerto.Pesquisar();
    } catch (...) {
        // the settlement emptied itself: every tab shows that, and none the route searched before
        MostraPesquisa();
        throw;
    }
    MostraPesquisa();
}

void TfrmPrestacaoDeContas::MostraPesquisa()
{
    FormataNumeroQuery();
    MostraVendas();
    MostraCobrancas();
    MostraDespesas();
    MostraDia();
    MostraResultado();
    abaFechamento->Mostra();
}

void TfrmPrestacaoDeContas::DBLookupComboBox1CloseUp()
{
    btnPesquisar->click();
}

void TfrmPrestacaoDeContas::PesquisaSeMudou()
{
    const QVariant rota = DBLookupComboBox1->KeyValue();
    // A null key, or the route already searched, causes no search.
    if (!rota.isNull() && rota.toInt() != rotaPedida_) btnPesquisar->click();
}

void TfrmPrestacaoDeContas::OrdenaPorTitulo(DBGrid* grade, const QString& campo)
{
    DataSet* lista = grade->GetDataSet();
    if (!lista || campo.isEmpty()) return;
    const QString asc = campo + QStringLiteral(" ASC");
    // Toggles between orders: "campo ASC" becomes "campo DESC", and anything else becomes "campo
    // ASC". For example, clicking "nome" three times gives nome ASC, nome DESC, then nome ASC
    // again.
    lista->SetSort(lista->Sort() == asc ? campo + QStringLiteral(" DESC") : asc);
    // Moves to the first row of the new order.
    lista->First();
}

bool TfrmPrestacaoDeContas::FormKeyDown(QKeyEvent* e)
{
    QWidget* foco = QApplication::focusWidget();
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (foco == DBGrid1 && enter) {
        Editar1->trigger();
        return true;
    }
    if (foco == edtVelor) {
        if (enter) {
            btnSalvar->click();
            return true;
        }
        return edtVelorKeyPress(e);
    }
    return false;
}

void TfrmPrestacaoDeContas::Imprime(Relatorio relatorio)
{
    // An empty Imprimir entry makes every report button do nothing.
    if (aberturas.Imprimir) aberturas.Imprimir(*this, relatorio);
}
