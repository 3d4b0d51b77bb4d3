/*
 * Builds the route register on TfrmCadastro. The constructor builds the queries and both pages,
 * then hands qryRota/dsRota to the base, wires buttons and menu items, and fills the list with
 * every seller's routes. The base then calls the overrides in turn: btnNovoClick and Padroes
 * prepare a new route, Verifica and GuardaAoGravar gate a save, and AposSalvar empties the page.
 * The list page's query, qryLista, is rebuilt by btnPesquisarClick from the search text and the
 * seller filter. Its selected row feeds the popup menu's screens, while the kits button works from
 * the route shown on the record page.
 */
#include "routes/tfrmcadrota.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include "data/correcaodarota.h"
#include "frame/openscreen.h"
#include "frame/recordpage.h"
#include "frame/screenparts.h"
#include "routes/tfrmdetrota.h"
#include "routes/tfrmestoque.h"
#include "routes/tfrmkitrota.h"
#include "widgets/errorboundary.h"

TfrmCadRota* frmCadRota = nullptr;

namespace {

QPushButton* Botao(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    // Without autoDefault, Enter in a box does not press these buttons.
    b->setAutoDefault(false);
    b->setMinimumHeight(30);
    return b;
}

// The title of every refusal Verifica shows.
const QString kTitulo = QStringLiteral("ATENÇÃO!");

} // namespace

TfrmCadRota::TfrmCadRota(QWidget* owner, Abridor abreCadKits)
    : TfrmCadastro(owner, QStringLiteral("CADASTRO DE ROTAS"), QStringLiteral("CADASTRO")),
      abreCadKits_(std::move(abreCadKits))
{
    setObjectName(QStringLiteral("frmCadRota"));
    resize(800, 520);
    // whole seconds: what the database keeps of the dates a new route gets
    abertura_ = QDateTime::currentDateTime();
    // Drops the milliseconds. For example, 14:03:27.845 becomes 14:03:27.
    abertura_.setTime(QTime(abertura_.time().hour(), abertura_.time().minute(), abertura_.time().second()));

    // The record query starts on a select of id 0; btnNovoClick puts the same text back before
    // each new route.
    qryRota = Consulta(this, QStringLiteral("qryRota"), {"select * from rotas where id=0"});
    dsRota = new DataSource(qryRota, this);
    dsRota->setObjectName(QStringLiteral("dsRota"));
    qryFuncionario = Consulta(this, QStringLiteral("qryFuncionario"), {"select * from usuarios"});
    dsFuncionario = new DataSource(qryFuncionario, this);
    qryVeiculo = Consulta(this, QStringLiteral("qryVeiculo"), {"select * from lojas", "where ativo = 1"});
    dsVeiculo = new DataSource(qryVeiculo, this);
    qryVendedores = Consulta(this, QStringLiteral("qryVendedores"),
                             {"select 0 id, '<TODOS>' nome", "union", "select id, nome from usuarios"});
    dsVendedores = new DataSource(qryVendedores, this);

    MontaCadastro();
    MontaListagem();

    botaoExcluir = false;    // routes are not deleted here
    enterGradeAbre = false;  // a route is opened by a double-click only
    SetRecordSet(qryRota, dsRota);
    // Registers the record page's editable boxes with the base screen.
    for (QWidget* w : std::initializer_list<QWidget*>{edtRota, dtI, dtF, dblVendedor, dblVeiculo, edtKmInicial, edtKmFinal})
        AddDataBox(w);
    recordSelect = QStringLiteral("select * from rotas");
    // Each change in the route's data re-evaluates whether the kits button may be used.
    connect(dsRota, &DataSource::DataChange, this, [this] { dsRotaDataChange(); });

    ui::OnClick(btnInformarKits, this, [this] { btnInformarKitsClick(); });
    ui::OnClick(AdvGlowButton1, this, [this] {
        // With no opener given, the button does nothing.
        if (abreCadKits_) abreCadKits_(this);
    });
    // Picking a seller in the filter runs the search again at once.
    ui::ConnectGuarded(DBLookupComboBox1, &DBLookupComboBox::CloseUp, this, [this] { btnPesquisarClick(); });
    ui::ConnectGuarded(EditarEstoquedaRota1, &QAction::triggered, this, [this] { EditarEstoquedaRota1Click(); });
    ui::ConnectGuarded(DetalhesdaRota1, &QAction::triggered, this, [this] { DetalhesdaRota1Click(); });

    // the list starts with every seller's routes
    qryVendedores->Open();
    qryVendedores->First();
    DBLookupComboBox1->SetKeyValue(qryVendedores->FieldByName(QStringLiteral("id")).Value());
    // The button stays off until a stored route is shown.
    btnInformarKits->setEnabled(false);
    Iniciar();
}

// Builds the record page, with each box bound to its field of dsRota, and lays it out on a
// four-column grid.
void TfrmCadRota::MontaCadastro()
{
    QWidget* p = TabCadastro;
    DBText1 = CodigoRegistro(p, dsRota);
    DBCheckBox1 = CaixaAtivo(p, dsRota);
    QFont negrito = DBCheckBox1->font();
    negrito.setBold(true);
    DBCheckBox1->setFont(negrito);
    edtRota = CaixaDados(p, QStringLiteral("edtRota"), dsRota, QStringLiteral("rota"));
    // The seller is chosen by name from the users list and stored as its id in idRef.
    dblVendedor = Lista(p, QStringLiteral("dblVendedor"), dsFuncionario, QStringLiteral("id"), QStringLiteral("nome"),
                        dsRota, QStringLiteral("idRef"));
    // The vehicle is chosen from the active stores list and stored as its id in veiculo.
    dblVeiculo = Lista(p, QStringLiteral("dblVeiculo"), dsVeiculo, QStringLiteral("id"), QStringLiteral("nome"), dsRota,
                       QStringLiteral("veiculo"));
    // Helper that binds a date-time box to a field of the route.
    auto data = [&](const QString& nome, const QString& campo) {
        auto* d = new DBDateTimeEdit(p);
        d->setObjectName(nome);
        d->SetDataField(campo);
        d->SetDataSource(dsRota);
        return d;
    };
    dtI = data(QStringLiteral("dtI"), QStringLiteral("inicio"));
    dtF = data(QStringLiteral("dtF"), QStringLiteral("fim"));
    edtKmInicial = CaixaDados(p, QStringLiteral("edtKmInicial"), dsRota, QStringLiteral("kmInicial"));
    edtKmFinal = CaixaDados(p, QStringLiteral("edtKmFinal"), dsRota, QStringLiteral("kmFinal"));
    for (DBEdit* km : {edtKmInicial, edtKmFinal}) km->setAlignment(Qt::AlignRight);
    // The departure date is only shown here; this screen never edits it.
    DBText2 = new DBText(dsRota, QStringLiteral("DtSaida"), p);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    DBText2->setMinimumWidth(90);
    btnInformarKits = Botao(QStringLiteral("btnInformarKits"), QStringLiteral("Informar Kits da Rota"));
    AdvGlowButton1 = Botao(QStringLiteral("AdvGlowButton1"), QStringLiteral("Cadastro de Kits"));

    auto* grid = new QGridLayout(p);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // All four grid columns share the width equally.
    for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, 1);
    grid->addWidget(Rotulado(QStringLiteral("CÓDIGO"), DBText1), 0, 0);
    grid->addWidget(DBCheckBox1, 0, 3, Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(Rotulado(QStringLiteral("ROTA"), edtRota), 1, 0, 1, 4);
    grid->addWidget(Rotulado(QStringLiteral("VENDEDOR"), dblVendedor), 2, 0, 1, 2);
    grid->addWidget(Rotulado(QStringLiteral("VEICULO"), dblVeiculo), 2, 2, 1, 2);
    grid->addWidget(Rotulado(QStringLiteral("INICIO"), dtI), 3, 0);
    grid->addWidget(Rotulado(QStringLiteral("FIM"), dtF), 3, 1);
    grid->addWidget(Rotulado(QStringLiteral("KM INICIAL"), edtKmInicial), 3, 2);
    grid->addWidget(Rotulado(QStringLiteral("KM FINAL"), edtKmFinal), 3, 3);
    grid->addWidget(Rotulado(QStringLiteral("DT. SÁIDA"), DBText2), 4, 0);
    auto* botoes = new QHBoxLayout;
    botoes->setSpacing(8);
    botoes->addWidget(btnInformarKits);
    botoes->addWidget(AdvGlowButton1);
    botoes->addStretch();
    grid->addLayout(botoes, 5, 0, 1, 4);
    grid->setRowStretch(6, 1);
    // Tab moves through the boxes in the order the route is filled in.
    setTabOrder(edtRota, dblVendedor);
    setTabOrder(dblVendedor, dblVeiculo);
    setTabOrder(dblVeiculo, dtI);
    setTabOrder(dtI, dtF);
    setTabOrder(dtF, edtKmInicial);
    setTabOrder(edtKmInicial, edtKmFinal);
}

void TfrmCadRota::MontaListagem()
{
    DBLookupComboBox1 = Lista(pnlPesquisa, QStringLiteral("DBLookupComboBox1"), dsVendedores, QStringLiteral("id"),
                              QStringLiteral("nome"));
    DBLookupComboBox1->setMinimumWidth(220);
    Filtros->addWidget(Rotulado(QStringLiteral("VENDEDOR"), DBLookupComboBox1));

    // The list's nome column comes from the users join in btnPesquisarClick.
    DBGrid1->AddColumn(QStringLiteral("id"), QStringLiteral("CÓDIGO"), 70);
    DBGrid1->AddColumn(QStringLiteral("rota"), QStringLiteral("ROTA"), 280);
    DBGrid1->AddColumn(QStringLiteral("mes"), QStringLiteral("MÊS"), 115);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("VENDEDOR"), 220);
    DBGrid1->AddFlagColumn(QStringLiteral("ativo"), QStringLiteral("ATIVO"), 60);

    // The popup menu belongs to the list grid, so its items act on the selected list row.
    PopupMenu1 = MenuDaGrade(DBGrid1, QStringLiteral("PopupMenu1"));
    EditarEstoquedaRota1 =
        ItemDeMenu(PopupMenu1, QStringLiteral("EditarEstoquedaRota1"), QStringLiteral("Editar Estoque da Rota"));
    DetalhesdaRota1 = ItemDeMenu(PopupMenu1, QStringLiteral("DetalhesdaRota1"), QStringLiteral("Detalhes da Rota"));
}

void TfrmCadRota::btnPesquisarClick()
{
    qryLista->Close();
    qryLista->SQL.Clear();
    qryLista->SQL.Add(QStringLiteral("select rotas.*, usuarios.nome from rotas"));
    // Because of the inner join, a route whose idRef has no user row is not listed.
    qryLista->SQL.Add(QStringLiteral("inner join usuarios on usuarios.id = rotas.idRef"));
    // The always-true condition lets each filter below be appended with "and".
    qryLista->SQL.Add(QStringLiteral("where (1=1)"));
    const QString texto = MaskEdit1->Text();
    if (!texto.isEmpty()) {
        qryLista->SQL.Add(QStringLiteral("and rota like :paramEdit"));
        // The search text matches anywhere in the name. For example, "sul" finds every route whose
        // name contains sul.
        qryLista->ParamByName(QStringLiteral("paramEdit")).SetAsString(QLatin1Char('%') + texto + QLatin1Char('%'));
    }
    const qint64 vendedor = DBLookupComboBox1->KeyValue().toLongLong();
    if (vendedor > 0) qryLista->SQL.Add(QStringLiteral("and rotas.idRef=") + QString::number(vendedor));
    // The newest routes come first.
    qryLista->SQL.Add(QStringLiteral("ORDER BY rotas.id desc"));
    qryLista->Open();
}

void TfrmCadRota::AbrirListas()
{
    // These lists are opened only when a record is opened, not at construction.
    qryFuncionario->Open();
    qryVeiculo->Open();
}

void TfrmCadRota::AbrirRegistro()
{
    TfrmCadastro::AbrirRegistro();
    // the seller and vehicle of the route are shown from these lists
    if (qryRota->Active()) AbrirListas();
}

void TfrmCadRota::btnNovoClick()
{
    qryRota->Close();
    qryRota->SQL.Clear();
    // qryRota goes back to the select of id 0 before the base starts the new record.
    qryRota->SQL.Add(QStringLiteral("select * from rotas where id=0"));
    TfrmCadastro::btnNovoClick();
}

void TfrmCadRota::Padroes()
{
    // A new route is active, has mes "0" and runs from 30 days before the screen opened up to that
    // moment.
    qryRota->FieldByName(QStringLiteral("ativo")).SetAsInteger(1);
    qryRota->FieldByName(QStringLiteral("mes")).SetAsString(QStringLiteral("0"));
    qryRota->FieldByName(QStringLiteral("inicio")).SetAsDateTime(abertura_.addDays(-30));
    qryRota->FieldByName(QStringLiteral("fim")).SetAsDateTime(abertura_);
}

bool TfrmCadRota::Verifica()
{
    // The checks run in order, and the first that fails focuses its box and stops the save.
    if (edtRota->Text().isEmpty())
        return Recusa(edtRota, QStringLiteral("PREENCHA O CAMPO \"ROTA\" ANTES DE SALVAR!"), kTitulo);
    if (dblVendedor->Text().isEmpty())
        return Recusa(dblVendedor, QStringLiteral("PREENCHA O CAMPO \"VENDEDOR\" ANTES DE SALVAR!"), kTitulo);
    if (dblVeiculo->Text().isEmpty())
        return Recusa(dblVeiculo, QStringLiteral("PREENCHA O CAMPO \"VEICULO\" ANTES DE SALVAR!"), kTitulo);
    const Field& inicio = qryRota->FieldByName(QStringLiteral("inicio"));
    const Field& fim = qryRota->FieldByName(QStringLiteral("fim"));
    // The dates are compared only when both are set. Equal dates pass, and fim one second before
    // inicio is refused.
    if (!inicio.IsNull() && !fim.IsNull() && fim.AsDateTime() < inicio.AsDateTime())
        return Recusa(dtF, QStringLiteral("A data final deve ser igual ou posterior à inicial."), kTitulo);
    return true;
}

namespace {

// What the settlement of a route read of it: its seller, its vehicle and its dates.
struct LidoPeloAcerto {
    // The seller and vehicle ids as stored in idRef and veiculo.
    qint64 vendedor = 0, veiculo = 0;
    QDateTime inicio, fim;

    // Reads from any dataset that has these four fields. A null date becomes an invalid QDateTime,
    // so two nulls compare equal.
    static LidoPeloAcerto De(const DataSet& rota)
    {
        const auto data = [&](const char* campo) {
            const Field& f = rota.FieldByName(QString::fromLatin1(campo));
            return f.IsNull() ? QDateTime() : f.AsDateTime();
        };
        return {rota.FieldByName(QStringLiteral("idRef")).AsLargeInt(), rota.FieldByName(QStringLiteral("veiculo")).AsLargeInt(),
                data("inicio"), data("fim")};
    }
    // The defaulted comparison compares all four members, so a change in any one of them counts as
    // a change.
    bool operator==(const LidoPeloAcerto&) const = default;
};

} // namespace

// A stored route keeps, while its closing is current, what its settlement read: a change of its
// seller, vehicle or dates is refused like any correction of a closed route; its name, km and the
// rest stay free. The typed values are taken here, so every try compares what was typed.
WriteGuard TfrmCadRota::GuardaAoGravar() const
{
    // A new route, or a row without an id, is saved with no guard.
    if (novo || qryRota->FieldByName(QStringLiteral("id")).IsNull()) return WriteGuard::None();
    const int rota = qryRota->FieldByName(QStringLiteral("id")).AsInteger();
    // Captured when the guard is built, so the check compares the values typed for this save.
    const LidoPeloAcerto digitado = LidoPeloAcerto::De(*qryRota);
    // Keyed on the route's lock, the same key used by the route's other writes.
    WriteGuard guarda = WriteGuard::Key(ChaveDaRota(rota));
    // The check runs on the guard's connection and reads the route as stored. Only when one of the
    // four values differs does it require the route to be open. A route no longer stored passes
    // unchecked.
    guarda.check = [rota, digitado](Connection& conexao) {
        Query gravada(nullptr, &conexao);
        gravada.SQL.Add(QStringLiteral("select idRef, veiculo, inicio, fim from rotas where id=:id"));
        gravada.ParamByName(QStringLiteral("id")).SetAsInteger(rota);
        gravada.Open();
        if (!gravada.IsEmpty() && LidoPeloAcerto::De(gravada) != digitado) ExigeRotaAberta(conexao, rota);
    };
    return guarda;
}

void TfrmCadRota::AposSalvar()
{
    // the page is left empty; the list keeps what it showed until the next Pesquisar
    qryRota->Close();
    BarraSemRegistro();
    // The kits button goes off along with the page.
    btnInformarKits->setEnabled(false);
}

bool TfrmCadRota::RotaCarregada() const
{
    // The route must be in browse state (not being inserted or edited), have a row, and that row
    // must have an id.
    return qryRota->State() == DataSetState::Browse && !qryRota->IsEmpty() &&
           !qryRota->FieldByName(QStringLiteral("id")).IsNull();
}

void TfrmCadRota::dsRotaDataChange()
{
    // btnSair's state stands in for whether the screen could be left.
    btnInformarKits->setEnabled(btnSair->isEnabled() && RotaCarregada());
}

bool TfrmCadRota::FormKeyDown(QKeyEvent* e)
{
    // Enter in the search box searches and the focus stays there
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == MaskEdit1) {
        // Returning true consumes the key, so the base never sees this Enter.
        ui::Guard(this, [this] { btnPesquisarClick(); });
        return true;
    }
    return TfrmCadastro::FormKeyDown(e);
}

void TfrmCadRota::btnInformarKitsClick()
{
    // Ignored unless a stored route is shown.
    if (!RotaCarregada()) return;
    // Opens the kit loading screen for the route shown on the record page.
    OpenScreen(frmKitRota, this, qryRota->FieldByName(QStringLiteral("id")).AsLargeInt());
}

void TfrmCadRota::EditarEstoquedaRota1Click()
{
    // Does nothing without a selected list row.
    if (!qryLista->Active() || qryLista->IsEmpty()) return;
    // Passes the selected route's id, its seller's id and the seller's name from the list row.
    OpenScreen(frmEstoque, this, qryLista->FieldByName(QStringLiteral("id")).AsLargeInt(),
               qryLista->FieldByName(QStringLiteral("idRef")).AsLargeInt(),
               qryLista->FieldByName(QStringLiteral("nome")).AsString());
}

void TfrmCadRota::DetalhesdaRota1Click()
{
    if (!qryLista->Active() || qryLista->IsEmpty()) return;
    // Opens the details for the route selected in the list.
    OpenScreen(frmDetRota, this, qryLista->FieldByName(QStringLiteral("id")).AsLargeInt());
}
