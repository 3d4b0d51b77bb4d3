/*
 * Runs the screen that creates or corrects one sales card of a route (a row of pedidocliente) and
 * its product lines (rows of estoqueficha). The constructor builds the look-up queries and data
 * sources, lays out the widgets through MontaTela, wires the events, and opens the products, the
 * route and that route's customers; a positive numId then reopens an existing card for correction.
 * NumID is the state the methods share: zero means no card, EsqueceFicha resets it and closes the
 * card's queries, EditaFicha sets it and opens the line list, and dscPedidoDataChange enables item
 * entry only while it is positive. Each write runs inside GuardedWrite with a route guard and
 * records an audit row through Registra.
 */
#include "sales/tfrmnovavenda.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>
#include "core/money.h"
#include "core/numberformat.h"
#include "data/acoesauditoria.h"
#include "data/refusal.h"
#include "data/correcaodarota.h"
#include "data/settings.h"
#include "frame/auditoria.h"
#include "frame/figuras.h"
#include "frame/openscreen.h"
#include "frame/screenparts.h"
#include "frame/valuehelpers.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

// Starts null; nothing in this file assigns it.
TfrmNovaVenda* frmNovaVenda = nullptr;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
// Table names, passed both as the audit row's table and to ResumoGravado together with a row id
// and a field list.
const QString kPedido = QStringLiteral("pedidocliente");
const QString kLinhas = QStringLiteral("estoqueficha");
// What the audit keeps of a card and of a card line.
const QStringList kCamposFicha = {QStringLiteral("ficha"), QStringLiteral("idCliente"), QStringLiteral("vencimento")};
const QStringList kCamposLinha = {QStringLiteral("idPedido"), QStringLiteral("idProduto"), QStringLiteral("preco"),
                                  QStringLiteral("qnt")};


// Each data source takes the member's name as its object name, like the widgets on the screen.
DataSource* fonte(Query* q, QObject* owner, const QString& name)
{
    auto* ds = new DataSource(q, owner);
    ds->setObjectName(name);
    return ds;
}

// A detail label of the chosen customer; MostraCliente fills or clears its text.
QLabel* detalhe(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: navy"));
    l->setMinimumWidth(60);
    return l;
}

// Label text over one or two lines of detail, as one layout cell.
QWidget* bloco(const QString& caption, QLabel* primeira, QLabel* segunda = nullptr)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    l->addWidget(Rotulo(caption, w));
    l->addWidget(primeira);
    if (segunda) l->addWidget(segunda);
    // The stretch keeps the caption and the detail lines at the top when the grid row is taller
    // than the block.
    l->addStretch();
    return w;
}

} // namespace

TfrmNovaVenda::TfrmNovaVenda(QWidget* owner, int rota, qint64 numId, std::function<void()> Pesquisar,
                             AbreClientes abreClientes)
    : TfrmModelo(owner), pesquisar_(std::move(Pesquisar)), abreClientes_(std::move(abreClientes))
{
    setObjectName(QStringLiteral("frmNovaVenda"));
    setWindowTitle(QStringLiteral("Nova Venda"));
    resize(900, 620);

    // The route is read by :id; its cod and idRef columns feed RotaCod and RotaIdRef, which the
    // other queries and every write use.
    qryRota = Consulta(this, QStringLiteral("qryRota"),
                       {"select  rotas.id AS cod, CONCAT(rotas.rota,' - ', usuarios.nome) as vendedor,rotas.idRef",
                        ",usuarios.nome ", "from rotas, usuarios ", "where rotas.idRef = usuarios.id", "and rotas.id=:id",
                        "group by rotas.id", "order by cod desc"});
    // vendedor and nome are the two fields shown by the blinking header texts DBText1 and DBText3.
    qryRota->AddField(QStringLiteral("vendedor"), FieldKind::String, 353);
    qryRota->AddField(QStringLiteral("nome"), FieldKind::String, 250);
    // Only the customers whose idRef matches the route's idRef; that parameter can be set only
    // after qryRota is open.
    qryClientes = Consulta(this, QStringLiteral("qryClientes"),
                           {"SELECT id,nome,apelido,cpf,concat(rua,', ',numero) endereco,",
                            "bairro, concat(cidade,' - ',estado) cidade,", "contato1 , contato2, idRef", "FROM  clientes",
                            "where idRef=:idRef", "order by nome"});
    // Only active products, by name; its current row is the product that DBLookupComboBox1,
    // DBEdit4, edtQtChange and btnInserirClick all use.
    qryProduto = Consulta(this, QStringLiteral("qryProduto"), {"select id,nome,preco from produtos", "where ativo = 1",
                                                               "order by nome"});
    // No SQL yet: btnNovoClick and ReabreFicha each set the statement before opening it.
    tblPedido = Consulta(this, QStringLiteral("tblPedido"));
    // the card as this screen writes it: every column but the id is required
    const struct { const char* nome; FieldKind kind; int size; } campos[] = {
        {"idCliente", FieldKind::Integer, 0},  {"ficha", FieldKind::String, 100}, {"vencimento", FieldKind::Date, 0},
        {"emissao", FieldKind::Date, 0},       {"situacao", FieldKind::Integer, 0}, {"prestouConta", FieldKind::Float, 0},
        {"resta", FieldKind::Float, 0},        {"idRef", FieldKind::Integer, 0},  {"rota", FieldKind::Integer, 0},
        {"dataCadastro", FieldKind::DateTime, 0}, {"ativo", FieldKind::Integer, 0},
    };
    for (const auto& c : campos) tblPedido->AddField(QString::fromLatin1(c.nome), c.kind, c.size, true);
    // qryLista, qryTotal and qryPedidoItens also get their SQL later, in AbreLista, AtualizaTotal
    // and btnInserirClick.
    qryLista = Consulta(this, QStringLiteral("qryLista"));
    qryTotal = Consulta(this, QStringLiteral("qryTotal"));
    qryPedidoItens = Consulta(this, QStringLiteral("qryPedidoItens"));
    dsRota = fonte(qryRota, this, QStringLiteral("dsRota"));
    dsClientes = fonte(qryClientes, this, QStringLiteral("dsClientes"));
    dsProduto = fonte(qryProduto, this, QStringLiteral("dsProduto"));
    dscPedido = fonte(tblPedido, this, QStringLiteral("dscPedido"));
    dsLista = fonte(qryLista, this, QStringLiteral("dsLista"));
    dsTotal = fonte(qryTotal, this, QStringLiteral("dsTotal"));

    // Must run before the connects below, because it creates the buttons, Excluir1, edtQt and
    // Timer1 that they connect to.
    MontaTela();

    ui::OnClick(btnNovo, this, [this] { btnNovoClick(); });
    ui::OnClick(btnAlterar, this, [this] { btnAlterarClick(); });
    ui::OnClick(btnSalvar, this, [this] { btnSalvarClick(); });
    ui::OnClick(btnCancelar, this, [this] { btnCancelarClick(); });
    ui::OnClick(btnInserir, this, [this] { btnInserirClick(); });
    ui::OnClick(AdvGlowButton1, this, [this] { AdvGlowButton1Click(); });
    ui::OnClick(btnAtualizar, this, [this] { btnAtualizarClick(); });
    ui::ConnectGuarded(Excluir1, &QAction::triggered, this, [this] { Excluir1Click(); });
    ui::ConnectGuarded(edtQt, &QLineEdit::textChanged, this, [this] { edtQtChange(); });
    // A change of the card re-evaluates which buttons and entry widgets are enabled; a change of
    // the customer list refreshes the customer details.
    connect(dscPedido, &DataSource::DataChange, this, [this] { dscPedidoDataChange(); });
    connect(dsClientes, &DataSource::DataChange, this, [this] { MostraCliente(); });
    // Both opening and refreshing the line list recompute the total, so every Inserir and Excluir,
    // which end with a refresh, update the footer.
    connect(qryLista, &DataSet::AfterOpen, this, [this] { AtualizaTotal(); });
    connect(qryLista, &DataSet::AfterRefresh, this, [this] { AtualizaTotal(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // before a card is open: Novo and Sair
    dscPedidoDataChange();

    // the look-ups: a screen without them would open half-filled, so a failure closes it (the
    // error reaches whoever opened it)
    qryProduto->Open();
    FormataNumeroQuery();
    // the product box shows the product the list stands on
    if (!qryProduto->IsEmpty()) DBLookupComboBox1->SetKeyValue(qryProduto->FieldByName(QStringLiteral("id")).Value());
    // The route id goes in first and qryRota opens before qryClientes, since RotaIdRef reads
    // qryRota's current row; this order cannot be swapped.
    qryRota->ParamByName(QStringLiteral("id")).SetAsInteger(rota);
    qryRota->Open();
    qryClientes->ParamByName(QStringLiteral("idRef")).SetAsInteger(RotaIdRef());
    qryClientes->Open();

    ui::Guard(this, [&] {
        // A numId of zero or less opens the screen for a new sale, with no card until Novo is
        // pressed.
        if (numId > 0) {
            // correction of a card of the route: open for editing, and Sair stays possible
            AbreFicha(numId);
            btnSair->setEnabled(true);
        }
    });
    // From here the header blinks every 500 ms through Timer1Timer.
    Timer1->start();
}

void TfrmNovaVenda::MontaTela()
{
    // The record bar builds the Novo, Alterar, Salvar, Cancelar and Excluir buttons on Panel1; the
    // screen keeps its own pointers to them for the connects.
    barra_ = BarraRegistro::Monta(Panel1);
    barra_.PoeSair(BotaoSair(Panel1));
    btnNovo = barra_.btnNovo;
    btnAlterar = barra_.btnAlterar;
    btnSalvar = barra_.btnSalvar;
    btnCancelar = barra_.btnCancelar;
    btnExcluir = barra_.btnExcluir;
    // Excluir stays hidden: on this screen a card is deleted through Cancelar.
    btnExcluir->setVisible(false);

    // All the card's widgets are built on Panel2.
    QWidget* p = Panel2;

    // header: the route and its seller, blinking together
    auto* cabecalho = new QFrame(p);
    cabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    cabecalho->setFrameShape(QFrame::StyledPanel);
    DBText1 = new DBText(dsRota, QStringLiteral("vendedor"), cabecalho);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText3 = new DBText(dsRota, QStringLiteral("nome"), cabecalho);
    DBText3->setObjectName(QStringLiteral("DBText3"));
    // Both header texts get the same bold 11-point maroon look.
    for (DBText* t : {DBText1, DBText3}) {
        QFont f = t->font();
        f.setBold(true);
        f.setPointSize(11);
        t->setFont(f);
        t->setStyleSheet(QStringLiteral("color: maroon"));
        QSizePolicy sp = t->sizePolicy();
        sp.setRetainSizeWhenHidden(true);  // the blinking must not move the layout
        t->setSizePolicy(sp);
    }
    auto* cab = new QHBoxLayout(cabecalho);
    cab->setContentsMargins(8, 4, 8, 4);
    cab->addWidget(Rotulo(QStringLiteral("ROTA"), cabecalho));
    cab->addWidget(DBText1, 3);
    cab->addSpacing(16);
    cab->addWidget(Rotulo(QStringLiteral("VENDEDOR"), cabecalho));
    cab->addWidget(DBText3, 2);
    // Created here but started only at the end of the constructor, after the route is open.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);

    // the card: customer, number, due date
    DBLookupComboBox2 = Lista(p, QStringLiteral("DBLookupComboBox2"), dsClientes, QStringLiteral("id"),
                              QStringLiteral("nome"), dscPedido, QStringLiteral("idCliente"));
    DBLookupComboBox2->setMinimumWidth(280);
    AdvGlowButton1 = BotaoFigura(p, QStringLiteral("AdvGlowButton1"), QStringLiteral("Cadastro de Clientes"),
                                 QStringLiteral("clientes"), 150);
    btnAtualizar = new QToolButton(p);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnAtualizar->setToolTip(QStringLiteral("Atualizar Lista de Clientes"));
    btnAtualizar->setIcon(Figura(QStringLiteral("atualizar")));
    btnAtualizar->setIconSize(QSize(22, 22));
    btnAtualizar->setMinimumSize(30, 30);
    // The card's number and due date, edited in place; the due date is typed through the
    // 99/99/9999 mask.
    DBEdit1 = new DBEdit(dscPedido, QStringLiteral("ficha"), p);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setMaximumWidth(110);
    DBEdit2 = new DBEdit(dscPedido, QStringLiteral("vencimento"), p);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->SetEditMask(QStringLiteral("99/99/9999"));
    DBEdit2->setMaximumWidth(110);
    // Filled by MostraCliente from the current row of qryClientes.
    lblApelido = detalhe(p, QStringLiteral("lblApelido"));
    lblEndereco = detalhe(p, QStringLiteral("lblEndereco"));
    lblCidade = detalhe(p, QStringLiteral("lblCidade"));
    lblContato1 = detalhe(p, QStringLiteral("lblContato1"));
    lblContato2 = detalhe(p, QStringLiteral("lblContato2"));

    auto* cliente = new QHBoxLayout;
    cliente->setSpacing(4);
    cliente->addWidget(DBLookupComboBox2, 1);
    cliente->addWidget(AdvGlowButton1);
    cliente->addWidget(btnAtualizar);
    // Row 0 holds the CLIENTE caption, row 1 the customer box with its two buttons across columns
    // 0 to 2, while FICHA and VENCIMENTO span both rows in columns 3 and 4, bottom-aligned; row 2
    // holds the detail blocks, and columns 0, 1 and 2 share extra width 2:3:2.
    auto* ficha = new QGridLayout;
    ficha->setHorizontalSpacing(12);
    ficha->addWidget(Rotulo(QStringLiteral("CLIENTE"), p), 0, 0, 1, 3);
    ficha->addLayout(cliente, 1, 0, 1, 3);
    ficha->addWidget(Rotulado(QStringLiteral("FICHA"), DBEdit1), 0, 3, 2, 1, Qt::AlignBottom);
    ficha->addWidget(Rotulado(QStringLiteral("VENCIMENTO"), DBEdit2), 0, 4, 2, 1, Qt::AlignBottom);
    ficha->addWidget(bloco(QStringLiteral("APELIDO"), lblApelido), 2, 0);
    ficha->addWidget(bloco(QStringLiteral("ENDEREÇO"), lblEndereco, lblCidade), 2, 1);
    ficha->addWidget(bloco(QStringLiteral("CONTATOS"), lblContato1, lblContato2), 2, 2, 1, 3);
    ficha->setColumnStretch(0, 2);
    ficha->setColumnStretch(1, 3);
    ficha->setColumnStretch(2, 2);

    // item entry
    DBLookupComboBox1 = Lista(p, QStringLiteral("DBLookupComboBox1"), dsProduto, QStringLiteral("id"), QStringLiteral("nome"));
    DBLookupComboBox1->setMinimumWidth(280);
    // Shows the current product's price; read-only and without focus, so tabbing skips it.
    DBEdit4 = new DBEdit(dsProduto, QStringLiteral("preco"), p);
    DBEdit4->setObjectName(QStringLiteral("DBEdit4"));
    DBEdit4->setReadOnly(true);
    DBEdit4->setFocusPolicy(Qt::NoFocus);
    DBEdit4->setMaximumWidth(100);
    // Starts at 1 and accepts digits only, at most nine of them, so the largest quantity that can
    // be typed is 999999999.
    edtQt = new QLineEdit(QStringLiteral("1"), p);
    edtQt->setObjectName(QStringLiteral("edtQt"));
    edtQt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtQt));
    edtQt->setMaxLength(9);
    edtQt->setAlignment(Qt::AlignRight);
    edtQt->setMaximumWidth(80);
    // Recomputed by edtQtChange only while the quantity box has focus.
    lblSubTotal = Rotulo(QStringLiteral("0,00"), p);
    lblSubTotal->setObjectName(QStringLiteral("lblSubTotal"));
    lblSubTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSubTotal->setMinimumWidth(100);
    lblSubTotal->setStyleSheet(QStringLiteral("color: navy"));
    btnInserir = new QPushButton(QStringLiteral("Inserir"), p);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    btnInserir->setAutoDefault(false);
    auto* entrada = new QHBoxLayout;
    entrada->addWidget(Rotulado(QStringLiteral("PRODUTO"), DBLookupComboBox1), 1);
    entrada->addWidget(Rotulado(QStringLiteral("PREÇO"), DBEdit4));
    entrada->addWidget(Rotulado(QStringLiteral("QTDE."), edtQt));
    entrada->addWidget(Rotulado(QStringLiteral("SUB-TOTAL"), lblSubTotal));
    entrada->addWidget(btnInserir, 0, Qt::AlignBottom);

    // SubTotal is not a column of the table: AbreLista computes it in SQL as qnt*preco.
    DBGrid1 = new DBGrid(p);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AddColumn(QStringLiteral("idProduto"), QStringLiteral("CÓDIGO"), 70);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 380);
    DBGrid1->AddColumn(QStringLiteral("preco"), QStringLiteral("PREÇO"), 100);
    DBGrid1->AddColumn(QStringLiteral("qnt"), QStringLiteral("QTDE."), 80);
    DBGrid1->AddColumn(QStringLiteral("SubTotal"), QStringLiteral("SUB-TOTAL"), 110);
    DBGrid1->SetDataSource(dsLista);
    // The grid's context menu holds a single Excluir item, which deletes the grid's current line.
    PopupMenu1 = MenuDaGrade(DBGrid1, QStringLiteral("PopupMenu1"));
    Excluir1 = ItemDeMenu(PopupMenu1, QStringLiteral("Excluir1"), QStringLiteral("Excluir"));

    // totals
    lblItens = Rotulo(QStringLiteral("00"), p);
    lblItens->setObjectName(QStringLiteral("lblItens"));
    DBText2 = new DBText(dsTotal, QStringLiteral("Total"), p);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    DBText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText2->setMinimumWidth(110);
    for (QLabel* l : {lblItens, static_cast<QLabel*>(DBText2)}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(11);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: navy"));
    }
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(Rotulo(QStringLiteral("ITENS"), p));
    rodape->addWidget(lblItens);
    rodape->addStretch();
    rodape->addWidget(Rotulo(QStringLiteral("TOTAL"), p));
    rodape->addWidget(DBText2);

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->setSpacing(6);
    corpo->addWidget(cabecalho);
    corpo->addLayout(ficha);
    corpo->addLayout(entrada);
    corpo->addWidget(DBGrid1, 1);
    corpo->addLayout(rodape);

    barra_.caixas = {DBLookupComboBox2, DBEdit1, DBEdit2};
}

// Both read qryRota's current row, so they are meaningful only once qryRota is open; callers that
// need an int cast RotaCod.
qint64 TfrmNovaVenda::RotaCod() const { return qryRota->FieldByName(QStringLiteral("cod")).AsLargeInt(); }
qint64 TfrmNovaVenda::RotaIdRef() const { return qryRota->FieldByName(QStringLiteral("idRef")).AsLargeInt(); }

// Called on every change of the card, and also from the constructor, EsqueceFicha and AbreLista,
// so the bar and the entry widgets always follow the current state.
void TfrmNovaVenda::dscPedidoDataChange()
{
    // An open card drives the bar's rules; with no card open the bar falls back to its no-record
    // state.
    if (tblPedido->Active()) barra_.Regra(*tblPedido);
    else barra_.SemRegistro();
    // lines belong to a card: none can be entered before there is one
    const bool ficha = NumID > 0;
    for (QWidget* w : {static_cast<QWidget*>(DBLookupComboBox1), static_cast<QWidget*>(edtQt),
                       static_cast<QWidget*>(btnInserir)})
        w->setEnabled(ficha);
    Excluir1->setEnabled(ficha);
    // The customer details are refreshed here too, so closing or opening a card clears or fills
    // them.
    MostraCliente();
}

void TfrmNovaVenda::MostraCliente()
{
    // the lookup keeps the customer list on the chosen customer; with none chosen nothing shows
    const bool escolhido = !DBLookupComboBox2->Text().isEmpty() && qryClientes->Active() && !qryClientes->IsEmpty();
    // Returns an empty string when nothing is chosen, which clears each detail label.
    auto valor = [&](const char* campo) {
        return escolhido ? qryClientes->FieldByName(QString::fromLatin1(campo)).AsString() : QString();
    };
    lblApelido->setText(valor("apelido"));
    lblEndereco->setText(valor("endereco"));
    lblCidade->setText(valor("cidade"));
    lblContato1->setText(valor("contato1"));
    lblContato2->setText(valor("contato2"));
}

void TfrmNovaVenda::btnNovoClick()
{
    // the card worked on until now is put away first: a Novo that fails leaves no card, never the
    // previous one, for Inserir or Cancelar to act on
    EsqueceFicha();
    // The product list is reloaded so products activated or deactivated since the screen opened
    // show correctly.
    if (qryProduto->Active()) qryProduto->Refresh();
    else qryProduto->Open();

    // Filled inside the transaction and used only after it has succeeded.
    qint64 id = 0;
    {
        // Any exit from this block that does not reach dismiss, whether the early return or an
        // exception, runs EsqueceFicha and leaves the screen with no card.
        auto semFicha = qScopeGuard([this] { EsqueceFicha(); });
        // numbered and created under the route's lock, in one transaction
        const bool criada = GuardedWrite(Conexao(), CorrecaoDaRota(int(RotaCod())), [&] {
            // the next number among the cards of this route and seller: only numbers made of digits
            // that fit in 18 of them count ("-5", "12A" or a 20-digit number typed by mistake would
            // otherwise give a negative, a rounded or no next number), so the sum never overflows
            qryEu->Close();
            qryEu->SQL.Clear();
            qryEu->SQL.Add(QStringLiteral("select max(cast(ficha as UNSIGNED))+1 ficha from pedidocliente "));
            // 1=1 lets every following condition start with "and".
            qryEu->SQL.Add(QStringLiteral("where 1=1"));
            qryEu->SQL.Add(QStringLiteral("and rota=") + QString::number(RotaCod()));
            qryEu->SQL.Add(QStringLiteral("and idRef=") + QString::number(RotaIdRef()));
            qryEu->SQL.Add(QStringLiteral("and ficha <> '' and ficha not regexp '[^0-9]'"));
            // Leading zeros are trimmed before counting, so "000123" counts as three digits.
            qryEu->SQL.Add(QStringLiteral("and length(trim(leading '0' from ficha)) <= 18"));
            qryEu->Open();
            // written whole, at least two digits: a double would round the large ones
            const QString numero =
                QString::number(qryEu->FieldByName(QStringLiteral("ficha")).AsLargeInt()).rightJustified(2, QLatin1Char('0'));
            qryEu->Close();

            tblPedido->SQL.Clear();
            // Opens the table's columns so that Append has a row structure to fill.
            tblPedido->SQL.Add(QStringLiteral("select * from pedidocliente where id =0"));
            tblPedido->Open();
            tblPedido->Append();
            const QDate hoje = QDate::currentDate();
            tblPedido->FieldByName(QStringLiteral("emissao")).SetAsDate(hoje);
            tblPedido->FieldByName(QStringLiteral("dataCadastro")).SetAsDateTime(QDateTime::currentDateTime());
            // Issued today and due 60 days later.
            tblPedido->FieldByName(QStringLiteral("vencimento")).SetAsDate(hoje.addDays(60));
            tblPedido->FieldByName(QStringLiteral("rota")).SetAsInteger(RotaCod());
            tblPedido->FieldByName(QStringLiteral("resta")).SetAsFloat(0);
            tblPedido->FieldByName(QStringLiteral("idCliente")).SetAsInteger(0);
            tblPedido->FieldByName(QStringLiteral("situacao")).SetAsInteger(0);
            tblPedido->FieldByName(QStringLiteral("prestouConta")).SetAsFloat(0);
            tblPedido->FieldByName(QStringLiteral("ficha")).SetAsString(numero);
            tblPedido->FieldByName(QStringLiteral("ativo")).SetAsInteger(0);
            tblPedido->FieldByName(QStringLiteral("idRef")).SetAsInteger(RotaIdRef());
            tblPedido->Post();
            // the card is the row this insert made, whatever other workstations insert meanwhile
            id = tblPedido->FieldByName(QStringLiteral("id")).AsLargeInt();
            // A new card has no previous state; the new state is read back from the row as stored.
            Registra(acao::FichaIncluida, kPedido, id, {}, ResumoGravado(Conexao(), kPedido, id, kCamposFicha));
            // the card was inserted in this very transaction: not finding it is a fault of the server
            if (!ReabreFicha(id, false)) throw DbError(QStringLiteral("A ficha criada não foi encontrada."));
            return true;
        });
        // On failure the early return lets the scope guard clear the screen.
        if (!criada) return;
        semFicha.dismiss();
    }
    EditaFicha(id);  // only a card that stays takes lines
    DBLookupComboBox2->setFocus();  // the customer comes first
}

// The card's connection is the one used for every read, write and audit row on this screen.
Connection& TfrmNovaVenda::Conexao() const { return tblPedido->GetConnection(); }

void TfrmNovaVenda::Registra(const QString& acao, const QString& tabela, qint64 id, const QString& anterior,
                             const QString& novo)
{
    // Each audit row also carries the route code, so entries can be told apart by route.
    Audita(Conexao(), {acao, tabela, id, RotaCod(), anterior, novo});
}

void TfrmNovaVenda::EsqueceFicha()
{
    // NumID goes to zero before dscPedidoDataChange runs below, so item entry is disabled at once.
    NumID = 0;
    tblPedido->Close();
    qryLista->Close();
    qryTotal->Close();
    // Closing qryLista does not fire AtualizaTotal, so the item count is reset here by hand.
    lblItens->setText(QStringLiteral("00"));
    dscPedidoDataChange();
}

// Returns false when no card has that id; when correcao is true, records the card's state before
// and after as a correction.
bool TfrmNovaVenda::ReabreFicha(qint64 id, bool correcao)
{
    // Checked before anything is read or written.
    ExigeCorrecaoDaRota(Conexao(), int(RotaCod()));
    tblPedido->Close();
    tblPedido->SQL.Clear();
    tblPedido->SQL.Add(QStringLiteral("select * from pedidocliente"));
    tblPedido->SQL.Add(QStringLiteral("where id=:id"));
    tblPedido->ParamByName(QStringLiteral("id")).SetAsInteger(id);
    tblPedido->Open();
    if (tblPedido->IsEmpty()) return false;
    // ativo is added to the audited fields so the audit row shows its change to 0.
    const QStringList campos = kCamposFicha + QStringList{QStringLiteral("ativo")};
    // The previous state is read before the edit, because the Post below changes the row.
    const QString anterior = correcao ? ResumoGravado(Conexao(), kPedido, id, campos) : QString();
    tblPedido->Edit();
    tblPedido->FieldByName(QStringLiteral("ativo")).SetAsInteger(0);
    tblPedido->Post();
    if (correcao) Registra(acao::FichaAbertaParaCorrecao, kPedido, id, anterior, ResumoGravado(Conexao(), kPedido, id, campos));
    return true;
}

// Follows the same pattern as btnNovoClick: any failure, or a card that is no longer there, leaves
// the screen with no card.
void TfrmNovaVenda::AbreFicha(qint64 id)
{
    EsqueceFicha();
    {
        // a card that cannot be opened (deleted meanwhile at another workstation, a closed route)
        // leaves the screen with none
        auto semFicha = qScopeGuard([this] { EsqueceFicha(); });
        const bool aberta = GuardedWrite(Conexao(), CorrecaoDaRota(int(RotaCod())), [&] {
            // A missing card makes the lambda return false, so aberta is false and the guard
            // clears the screen.
            if (!ReabreFicha(id, true)) return false;
            return true;
        });
        if (!aberta) return;
        semFicha.dismiss();
    }
    EditaFicha(id);
}

// NumID must be set before AbreLista, whose SQL selects the lines by NumID; the card is put into
// edit so that Salvar has something to post.
void TfrmNovaVenda::EditaFicha(qint64 id)
{
    NumID = id;
    tblPedido->Edit();
    AbreLista();
}

// Linha is the line's own id, which Excluir1Click uses to delete the grid's current line; opening
// fires AfterOpen and so AtualizaTotal.
void TfrmNovaVenda::AbreLista()
{
    qryLista->Close();
    qryLista->SQL.Clear();
    qryLista->SQL.Add(QStringLiteral("SELECT estoqueficha.id Linha,  estoqueficha.idPedido,estoqueficha.idProduto,"));
    qryLista->SQL.Add(QStringLiteral("estoqueficha.preco,estoqueficha.qnt,estoqueficha.brindes,estoqueficha.dataCadastro,"));
    qryLista->SQL.Add(QStringLiteral("produtos.nome,estoqueficha.qnt*estoqueficha.preco SubTotal"));
    qryLista->SQL.Add(QStringLiteral("FROM estoqueficha,produtos"));
    qryLista->SQL.Add(QStringLiteral("where produtos.id=estoqueficha.idProduto"));
    qryLista->SQL.Add(QStringLiteral("and estoqueficha.idPedido=") + QString::number(NumID));
    qryLista->SQL.Add(QStringLiteral("order by produtos.nome"));
    qryLista->Open();
    dscPedidoDataChange();  // the item entry follows the card now open
}

// Called after each open or refresh of the line list; ifnull makes a card with no lines total 0
// rather than null.
void TfrmNovaVenda::AtualizaTotal()
{
    qryTotal->Close();
    qryTotal->SQL.Clear();
    qryTotal->SQL.Add(QStringLiteral("SELECT ifnull(SUM(estoqueficha.qnt*estoqueficha.preco),0) Total"));
    qryTotal->SQL.Add(QStringLiteral("FROM estoqueficha,produtos"));
    qryTotal->SQL.Add(QStringLiteral("where produtos.id=estoqueficha.idProduto"));
    qryTotal->SQL.Add(QStringLiteral("and estoqueficha.idPedido=") + QString::number(NumID));
    qryTotal->Open();
    // The "00" format pads the count: 3 lines show "03" and 12 show "12".
    lblItens->setText(FormatFloat(QStringLiteral("00"), qryLista->RecordCount()));
    FormataNumeroQuery();
}

void TfrmNovaVenda::edtQtChange()
{
    // Only typing updates the sub-total; a text change made while the box has no focus is ignored.
    if (!edtQt->hasFocus()) return;
    bool numero = false;
    const qint64 qt = edtQt->text().toLongLong(&numero);
    Money subTotal;
    // An empty or non-numeric text, or a missing product, leaves the sub-total at zero; for
    // example 4 at a price of 2.50 shows 10.00 in the ##,##0.00 format.
    if (numero && qryProduto->Active() && !qryProduto->IsEmpty())
        subTotal = Money::fromDouble(qryProduto->FieldByName(QStringLiteral("preco")).AsFloat()) * qt;
    lblSubTotal->setText(FormatMoney(QStringLiteral("##,##0.00"), subTotal));
}

void TfrmNovaVenda::btnInserirClick()
{
    // Returns silently when no card is open.
    if (NumID <= 0) return;  // no card to put the line on
    const qint64 qt = SoNumeros(edtQt->text()).toLongLong();
    // Zero covers both an empty box and a typed 0.
    if (qt == 0) {
        ui::MsgBox(kAtencao, QStringLiteral("Quantidade inválida"), ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
        edtQt->setFocus();
        return;
    }
    // the product shown in the box, on which the list stands
    if (DBLookupComboBox1->Text().isEmpty()) {
        DBLookupComboBox1->setFocus();
        return;
    }

    // A whole quantity scaled into Money units, so 3 typed becomes a quantity of exactly 3.
    const Money quantidade = Money::fromUnits(qt * Money::kScale);
    // The guard carries a description of the write: quantity, product id and card number.
    const WriteGuard guarda =
        CorrecaoDaRota(int(RotaCod()), QStringLiteral("inclusão de %1 do produto %2 na ficha %3")
                                           .arg(QString::number(qt), qryProduto->FieldByName(QStringLiteral("id")).AsString(),
                                                QString::number(NumID)));
    // the card's line of the product is looked for under the route's lock, in the transaction that
    // writes it: two workstations cannot both find none and make two
    try {
        GuardedWrite(Conexao(), guarda, [&] {
            // the card may have been deleted at another workstation since it was opened here: its line
            // would be an orphan. Held until the line is in, so that it cannot go meanwhile.
            qryEu->Close();
            qryEu->SQL.Clear();
            qryEu->SQL.Add(QStringLiteral("select id from pedidocliente"));
            qryEu->SQL.Add(QStringLiteral("where id=:id for update"));
            qryEu->ParamByName(QStringLiteral("id")).SetAsInteger(NumID);
            qryEu->Open();
            const bool existe = !qryEu->IsEmpty();
            qryEu->Close();
            if (!existe) {
                EsqueceFicha();  // nothing is left here to work on
                throw Refusal(QStringLiteral("Esta ficha foi excluída em outra estação."));
            }
            qryPedidoItens->Close();
            qryPedidoItens->SQL.Clear();
            qryPedidoItens->SQL.Add(QStringLiteral("select * from estoqueficha"));
            qryPedidoItens->SQL.Add(QStringLiteral("WHERE estoqueficha.idPedido =:id"));
            qryPedidoItens->SQL.Add(QStringLiteral("and estoqueficha.idProduto =:idP"));
            qryPedidoItens->ParamByName(QStringLiteral("id")).SetAsInteger(NumID);
            // Looks for this card's line of the chosen product; at most one such line is expected
            // to exist.
            qryPedidoItens->ParamByName(QStringLiteral("idP")).SetAsString(qryProduto->FieldByName(QStringLiteral("id")).AsString());
            qryPedidoItens->Open();
            const bool nova = qryPedidoItens->IsEmpty();
            const QString anterior =
                nova ? QString()
                     : ResumoGravado(Conexao(), kLinhas, qryPedidoItens->FieldByName(QStringLiteral("id")).AsLargeInt(), kCamposLinha);
            if (nova) {
                qryPedidoItens->Append();
                qryPedidoItens->FieldByName(QStringLiteral("idPedido")).SetAsInteger(NumID);
                qryPedidoItens->FieldByName(QStringLiteral("idProduto")).SetValue(qryProduto->FieldByName(QStringLiteral("id")).Value());
                qryPedidoItens->FieldByName(QStringLiteral("preco")).SetAsFloat(qryProduto->FieldByName(QStringLiteral("preco")).AsFloat());
                // The value of the new line, quantity times price, is checked before anything is
                // stored.
                ExigeValorPermitido(quantidade.toDouble() * qryProduto->FieldByName(QStringLiteral("preco")).AsFloat());
                qryPedidoItens->FieldByName(QStringLiteral("qnt")).SetAsCurrency(quantidade);
                qryPedidoItens->FieldByName(QStringLiteral("brindes")).SetAsInteger(0);
                qryPedidoItens->FieldByName(QStringLiteral("dataCadastro")).SetAsDateTime(QDateTime::currentDateTime());
                qryPedidoItens->FieldByName(QStringLiteral("ativo")).SetAsInteger(1);
            } else {
                // one line per product: the quantity grows, the price stays
                Field& qnt = qryPedidoItens->FieldByName(QStringLiteral("qnt"));
                // For example, a line holding 2 plus 3 inserted becomes 5, still at the price
                // recorded when the line was first made.
                const Money total = Money::fromDouble(qnt.AsFloat()) + quantidade;
                ExigeValorPermitido(total.toDouble() * qryPedidoItens->FieldByName(QStringLiteral("preco")).AsFloat());
                qryPedidoItens->Edit();
                qnt.SetAsCurrency(total);
            }
            qryPedidoItens->Post();
            const qint64 linha = qryPedidoItens->FieldByName(QStringLiteral("id")).AsLargeInt();
            Registra(nova ? acao::ItemIncluido : acao::ItemAlterado, kLinhas, linha, anterior,
                     ResumoGravado(Conexao(), kLinhas, linha, kCamposLinha));
        });
    } catch (const JaFeita&) {
        qryLista->Refresh();  // the line as the first Inserir stored it
        throw;
    }
    // After a successful write the list is refreshed, which also updates the total and the item
    // count.
    qryPedidoItens->Close();
    qryLista->Refresh();
}

void TfrmNovaVenda::Excluir1Click()
{
    // Returns silently when there is no line to delete.
    if (!qryLista->Active() || qryLista->IsEmpty()) return;  // no line to delete
    // The grid's current line, identified by its own id rather than by the product.
    const qint64 linha = qryLista->FieldByName(QStringLiteral("Linha")).AsLargeInt();
    // The guard carries a description naming the line and the card.
    const WriteGuard guarda =
        CorrecaoDaRota(int(RotaCod()), QStringLiteral("exclusão da linha %1 da ficha %2").arg(linha).arg(NumID));
    GuardedWrite(Conexao(), guarda, [&] {
        // The line's state is read before the delete, since afterwards there is nothing left to
        // read.
        const QString anterior = ResumoGravado(Conexao(), kLinhas, linha, kCamposLinha);
        qryEu->Close();
        qryEu->SQL.Clear();
        qryEu->SQL.Add(QStringLiteral("delete from estoqueficha") + QStringLiteral(" where id=") + QString::number(linha));
        qryEu->ExecSQL();
        // one deleted at another workstation meanwhile is no change of this one
        if (qryEu->RowsAffected() > 0) {
            Registra(acao::ItemExcluido, kLinhas, linha, anterior, {});
        }
    });
    // The refresh updates the grid, the total and the item count.
    qryLista->Refresh();
}

void TfrmNovaVenda::btnAlterarClick()
{
    // Only puts the card into edit; nothing is written until Salvar.
    if (!tblPedido->Active() || tblPedido->IsEmpty()) return;
    tblPedido->Edit();
}

void TfrmNovaVenda::btnSalvarClick()
{
    // Needs both a card in edit and an open card; otherwise does nothing.
    if (!tblPedido->Editing() || NumID <= 0) return;
    GuardedWrite(Conexao(), CorrecaoDaRota(int(RotaCod())), *tblPedido, [&] {
        const QString anterior = ResumoGravado(Conexao(), kPedido, NumID, kCamposFicha);
        tblPedido->Post();
        const QString novo = ResumoGravado(Conexao(), kPedido, NumID, kCamposFicha);
        // Saving without any change to the audited fields writes no audit row.
        if (novo != anterior) Registra(acao::FichaAlterada, kPedido, NumID, anterior, novo);
    });
    // Calls the Pesquisar function given to the constructor, if there is one.
    if (pesquisar_) pesquisar_();
}

// Yes deletes the card with its lines and closes the screen; No drops the unsaved edits and closes
// it as well.
void TfrmNovaVenda::btnCancelarClick()
{
    if (NumID <= 0) return;  // no card open: nothing to delete or drop
    if (ui::MsgBox(kAtencao, QStringLiteral("Apagar esta ficha?"), ui::MsgIcon::Question, ui::MsgButtons::YesNo, this) ==
        ui::MsgAnswer::Yes) {
        {
            // the card and its lines go together or not at all, with the audit row
            const WriteGuard guarda = CorrecaoDaRota(int(RotaCod()), QStringLiteral("exclusão da ficha %1").arg(NumID));
            GuardedWrite(Conexao(), guarda, [&] {
                // The card's state is read before the delete, for the audit row.
                const QString anterior = ResumoGravado(Conexao(), kPedido, NumID, kCamposFicha);
                qryEu->Close();
                qryEu->SQL.Clear();
                qryEu->SQL.Add(QStringLiteral("delete from pedidocliente"));
                qryEu->SQL.Add(QStringLiteral("where id=:id"));
                qryEu->ParamByName(QStringLiteral("id")).SetAsInteger(NumID);
                qryEu->ExecSQL();
                // Counted separately, so the audit row is written if either the card or any of its
                // lines was actually deleted.
                const int fichas = qryEu->RowsAffected();
                qryEu->SQL.Clear();
                qryEu->SQL.Add(QStringLiteral("delete from estoqueficha"));
                qryEu->SQL.Add(QStringLiteral("where idPedido=:id"));
                qryEu->ParamByName(QStringLiteral("id")).SetAsInteger(NumID);
                qryEu->ExecSQL();
                const int linhas = qryEu->RowsAffected();
                // The previous state is followed by the line count, for example "...; linhas=3";
                // the separator is left out when the card had no summary.
                if (fichas + linhas > 0)
                    Registra(acao::FichaExcluida, kPedido, NumID,
                             anterior + (anterior.isEmpty() ? QString() : QStringLiteral("; ")) + QStringLiteral("linhas=") +
                                 QString::number(linhas),
                             {});
            });
        }
        // Drops the pending edit of the card that has just been deleted.
        tblPedido->Cancel();
        ui::MsgBox(kAtencao, QStringLiteral("Apagado com sucesso"), ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
    } else {
        tblPedido->Cancel();  // what was not saved is dropped; the lines stay as written
    }
    // On both paths the caller's Pesquisar runs before the screen closes.
    if (pesquisar_) pesquisar_();
    Close();
}

void TfrmNovaVenda::AdvGlowButton1Click()
{
    // Opens the customers' screen through the function given to the constructor, with this screen
    // as its owner.
    if (abreClientes_) abreClientes_(this);
}

void TfrmNovaVenda::btnAtualizarClick()
{
    // Reloads the customer list, so a customer just registered can be chosen in the box.
    if (qryClientes->Active()) qryClientes->Refresh();
    else qryClientes->Open();
}

void TfrmNovaVenda::Timer1Timer()
{
    // DBText1 flips its visibility on each tick, and DBText3 then copies the new state, so both
    // are shown for 500 ms and hidden for 500 ms together.
    DBText1->setVisible(DBText1->isHidden());
    DBText3->setVisible(!DBText1->isHidden());
}
