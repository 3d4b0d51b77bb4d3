/*
 * Browses orders: the constructor builds the route list with an entry for every route and the
 * order query, lays out the buttons, filters, grid and total, and wires the events. It then
 * selects the newest route and the last 30 days and searches once. btnPesquisarClick rebuilds the
 * order query from the filters each time and refreshes the count and the total. A double-click
 * opens the order view with the current order's id. Nova Venda opens the new-sale screen for the
 * chosen route and hands it btnPesquisarClick, so the list is searched again after a save or a
 * delete.
 */
#include "sales/tfrmpedidos.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include "core/numberformat.h"
#include "frame/openscreen.h"
#include "frame/screenparts.h"
#include "frame/somas.h"
#include "sales/tfrmnovavenda.h"
#include "sales/tfrmpedidoitens.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

TfrmPedidos* frmPedidos = nullptr;

TfrmPedidos::TfrmPedidos(QWidget* owner, AbreExtrato abreExtrato, AbreClientes abreClientes)
    : TfrmModelo(owner), abreExtrato_(std::move(abreExtrato)), abreClientes_(std::move(abreClientes))
{
    setObjectName(QStringLiteral("frmPedidos"));
    setWindowTitle(QStringLiteral("PEDIDOS"));
    resize(1000, 600);

    qryLista = new Query(this);
    qryLista->setObjectName(QStringLiteral("qryLista"));
    // every route, newest first, after the entry that stands for all of them
    qryLista->SQL.Add(QStringLiteral("select 0 AS cod, '<< TODAS >>' as vendedor, 0 as ordem"));
    qryLista->SQL.Add(QStringLiteral("union"));
    qryLista->SQL.Add(QStringLiteral("select  rotas.id AS cod, CONCAT(rotas.rota,' - ', usuarios.nome) as vendedor, 1 as ordem from rotas, usuarios "));
    qryLista->SQL.Add(QStringLiteral("where rotas.idRef = usuarios.id"));
    qryLista->SQL.Add(QStringLiteral("group by rotas.id"));
    qryLista->SQL.Add(QStringLiteral("order by ordem, cod desc"));
    dsLista = new DataSource(qryLista, this);
    qryPedidos = new Query(this);
    qryPedidos->setObjectName(QStringLiteral("qryPedidos"));
    dsPedidos = new DataSource(qryPedidos, this);

    // top bar
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(2);
    btnPesquisar = BotaoFigura(Panel1, QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"), QStringLiteral("pesquisar"), 84);
    AdvGlowButton1 = BotaoFigura(Panel1, QStringLiteral("AdvGlowButton1"), QStringLiteral("Nova Venda"), QStringLiteral("novo"), 96);
    bar->addWidget(btnPesquisar);
    bar->addWidget(AdvGlowButton1);
    bar->addStretch();
    bar->addWidget(BotaoSair(Panel1));

    // filters
    QWidget* p = Panel2;
    Edit1 = new MaskEdit(p);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->SetCharCase(CharCase::Upper);
    dt1 = new DateEdit(p);
    dt1->setObjectName(QStringLiteral("dt1"));
    dt2 = new DateEdit(p);
    dt2->setObjectName(QStringLiteral("dt2"));
    DBLookupComboBox1 = Lista(p, QStringLiteral("DBLookupComboBox1"), dsLista, QStringLiteral("cod"), QStringLiteral("vendedor"));
    DBLookupComboBox1->setMinimumWidth(300);
    Label4 = Rotulo(QString(), p);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    Label4->setStyleSheet(QStringLiteral("color: navy"));
    Label4->setMinimumWidth(40);

    // Periodo lays out dt1 and dt2 as one labelled "PERIODO" field.
    QWidget* periodo = Periodo(p, dt1, dt2);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(Rotulado(QStringLiteral("PESQUISA"), Edit1), 2);
    filtros->addWidget(Rotulado(QStringLiteral("PERIODO"), periodo));
    filtros->addWidget(Rotulado(QStringLiteral("ROTA"), DBLookupComboBox1), 2);
    filtros->addWidget(Label4, 0, Qt::AlignBottom);

    DBGrid1 = new DBGrid(p);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AddColumn(QStringLiteral("id"), QStringLiteral("PEDIDO"), 76);
    DBGrid1->AddColumn(QStringLiteral("ficha"), QStringLiteral("FICHA"), 60);
    DBGrid1->AddColumn(QStringLiteral("dataCadastro"), QStringLiteral("DATA"), 130);
    DBGrid1->AddColumn(QStringLiteral("valor1"), QStringLiteral("VALOR"), 100);
    DBGrid1->AddColumn(QStringLiteral("idCliente"), QStringLiteral("CODIGO"), 60);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("CLIENTE"), 280);
    DBGrid1->AddColumn(QStringLiteral("vendedor"), QStringLiteral("VENDEDOR"), 220);
    DBGrid1->SetDataSource(dsPedidos);
    PopupMenu1 = MenuDaGrade(DBGrid1, QStringLiteral("PopupMenu1"));
    // the statement only where the program gives the way to it
    Extrato1 = abreExtrato_ ? ItemDeMenu(PopupMenu1, QStringLiteral("Extrato1"), QStringLiteral("Extrato do Cliente")) : nullptr;

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->addLayout(filtros);
    corpo->addWidget(DBGrid1, 1);
    lblTotal = LinhaDeTotal(corpo, p, QStringLiteral("TOTAL"), QStringLiteral("lblTotal"));

    ui::OnClick(btnPesquisar, this, [this] { btnPesquisarClick(); });
    ui::OnClick(AdvGlowButton1, this, [this] { AdvGlowButton1Click(); });
    // Picking a route in the list searches at once, with no need for Pesquisar.
    ui::ConnectGuarded(DBLookupComboBox1, &DBLookupComboBox::CloseUp, this, [this] { btnPesquisarClick(); });
    ui::ConnectGuarded(DBGrid1, &DBGrid::DblClick, this, [this] { DBGrid1DblClick(); });
    if (Extrato1) ui::ConnectGuarded(Extrato1, &QAction::triggered, this, [this] { Extrato1Click(); });

    // the newest route, the last 30 days
    qryLista->Open();
    // The first row with ordem 1 is the highest cod, because the list is ordered by cod
    // descending; the combo takes that route's key.
    qryLista->Locate(QStringLiteral("ordem"), 1);
    DBLookupComboBox1->SetKeyValue(qryLista->FieldByName(QStringLiteral("cod")).Value());
    // For example, on the 31st of a month the period starts on the 1st, thirty days back, and ends
    // today.
    dt1->setDate(QDate::currentDate().addDays(-30));
    dt2->setDate(QDate::currentDate());
    btnPesquisarClick();
    Edit1->setFocus();  // the hands start in the search box
}

// The query starts from the card lines (estoqueficha), so an order without lines is never listed.
// valor1 is Σ price × quantity over the order's lines: lines of 2 × 10.00 and 1 × 5.50 give 25.50.
void TfrmPedidos::btnPesquisarClick()
{
    qryPedidos->Close();
    qryPedidos->SQL.Clear();
    qryPedidos->SQL.Add(QStringLiteral("select estoqueficha.idPedido, pedidocliente.*, clientes.nome, usuarios.nome as vendedor"));
    qryPedidos->SQL.Add(QStringLiteral(",sum(estoqueficha.preco*estoqueficha.qnt) valor1"));
    qryPedidos->SQL.Add(QStringLiteral("from estoqueficha"));
    qryPedidos->SQL.Add(QStringLiteral("left join produtos on estoqueficha.idproduto=produtos.id"));
    qryPedidos->SQL.Add(QStringLiteral("left join pedidocliente on estoqueficha.idPedido = pedidocliente.id"));
    qryPedidos->SQL.Add(QStringLiteral("inner join clientes on clientes.id = pedidocliente.idCliente"));
    qryPedidos->SQL.Add(QStringLiteral("inner join usuarios on usuarios.id = pedidocliente.idRef"));
    qryPedidos->SQL.Add(QStringLiteral("inner join rotas on rotas.id = pedidocliente.rota"));
    // The always-true start lets every filter below be appended as "AND …" whether or not the ones
    // before it were.
    qryPedidos->SQL.Add(QStringLiteral("WHERE (1=1)"));
    if (!Edit1->Text().isEmpty()) {
        // The name filter is a "contains" match: "SILVA" becomes %SILVA%.
        qryPedidos->SQL.Add(QStringLiteral("AND clientes.nome like :paramPedido"));
        qryPedidos->ParamByName(QStringLiteral("paramPedido")).SetAsString(QLatin1Char('%') + Edit1->Text() + QLatin1Char('%'));
    }
    // up to the start of the day after the end date, so the whole end day is in (and a month's
    // last day has a next day too)
    qryPedidos->SQL.Add(QStringLiteral("and pedidocliente.dataCadastro >= :inicio and pedidocliente.dataCadastro < :fim"));
    qryPedidos->ParamByName(QStringLiteral("inicio")).SetAsDate(dt1->date());
    qryPedidos->ParamByName(QStringLiteral("fim")).SetAsDate(dt2->date().addDays(1));
    // "<< TODAS >>" has cod 0, so it adds no route condition.
    const qint64 rota = DBLookupComboBox1->KeyValue().toLongLong();
    if (rota > 0) qryPedidos->SQL.Add(QStringLiteral("and pedidocliente.rota=") + QString::number(rota));
    qryPedidos->SQL.Add(QStringLiteral("group by estoqueficha.idPedido"));
    qryPedidos->SQL.Add(QStringLiteral("order by estoqueficha.idPedido"));
    // The 500 lowest order ids that match; the count and the total below cover only those rows.
    qryPedidos->SQL.Add(QStringLiteral("LIMIT 500"));
    qryPedidos->Open();
    FormataNumeroQuery();
    registros = qryPedidos->RecordCount();
    // Two digits at least: 7 orders show as "07".
    Label4->setText(FormatFloat(QStringLiteral("00"), registros));
    // The total is the sum of valor1 over the rows listed, so it changes with the filters and the
    // 500-row cap.
    lblTotal->setText(FormatMoney(QStringLiteral("##,##0.00"), SomaColuna(*qryPedidos, QStringLiteral("valor1"))));
}

void TfrmPedidos::DBGrid1DblClick()
{
    // Nothing to open on a closed or empty list.
    if (!qryPedidos->Active() || qryPedidos->IsEmpty()) return;
    // The id column comes from pedidocliente.*; it is passed as digits, the form TfrmPedidoItens
    // takes.
    const QString numped = QString::number(qryPedidos->FieldByName(QStringLiteral("id")).AsLargeInt());
    OpenScreen(frmPedidoItens, this, numped);
}

void TfrmPedidos::AdvGlowButton1Click()
{
    const qint64 rota = DBLookupComboBox1->KeyValue().toLongLong();
    // A sale card belongs to one route, so "<< TODAS >>" (0) is refused and the focus goes back to
    // the route list.
    if (rota <= 0) {
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Escolha uma rota"), ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
        DBLookupComboBox1->setFocus();
        return;
    }
    // NumID 0 makes the new-sale screen start with no card, which Novo then creates. The refresh
    // callback re-runs this screen's search with its current filters.
    OpenScreen(frmNovaVenda, this, int(rota), qint64(0), [this] { btnPesquisarClick(); }, abreClientes_);
}

void TfrmPedidos::Extrato1Click()
{
    // Acts only when the program gave a statement opener and a row is current; it passes that
    // row's customer id.
    if (!abreExtrato_ || !qryPedidos->Active() || qryPedidos->IsEmpty()) return;
    abreExtrato_(this, qryPedidos->FieldByName(QStringLiteral("idCliente")).AsLargeInt());
}

// Keys are handled only while the search box has the focus; returning false lets every other key
// go on as usual.
bool TfrmPedidos::FormKeyDown(QKeyEvent* e)
{
    if (focusWidget() != Edit1) return false;
    // The Down arrow moves the focus from the box into the grid, so the results can be walked with
    // the keyboard.
    if (e->key() == Qt::Key_Down) {
        DBGrid1->setFocus();
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter searches through ui::Guard, the same way the other events here are wrapped.
        ui::Guard(this, [this] { btnPesquisarClick(); });
        return true;  // the focus stays in the box
    }
    return false;
}
