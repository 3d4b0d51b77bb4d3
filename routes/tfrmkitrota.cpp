/*
 * Shows the kits loaded onto one route, the copied items of the selected kit, and the totals of
 * the whole load. The constructor builds the queries and widgets, then opens the route header and
 * the active kits, then calls AbreLista. AbreLista rebuilds and reopens the kit list, then Totais
 * asks SomaCarga for the figures. When dsLista signals a change with no field, dsListaDataChange
 * reloads the items of the current kit. Inserir passes a CargaKit to CarregaKit, and ExcluiKit
 * calls RetiraKit after a Yes. Both then call AbreLista.
 */
#include "routes/tfrmkitrota.h"
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include "core/numberformat.h"
#include "frame/screenparts.h"
#include "routes/cargakits.h"
#include "routes/partesrota.h"
#include "frame/somas.h"
#include "widgets/dbgrid.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

TfrmKitRota* frmKitRota = nullptr;

namespace {

// Format strings shared by Totais: money values with thousands grouping and two decimals, and
// counts.
const QString kValor = QStringLiteral("##,##0.00");
const QString kContagem = QStringLiteral("00");

} // namespace

TfrmKitRota::TfrmKitRota(QWidget* owner, qint64 idRota) : TfrmModelo(owner), idRota_(idRota)
{
    setObjectName(QStringLiteral("frmKitRota"));
    setWindowTitle(QStringLiteral("KITS POR ROTA"));
    DBGrid::SetScreenExportHint(this, [idRota] { return QStringLiteral("ROTA %1").arg(idRota); });  // names exported lists
    resize(860, 600);

    // Each query is created with the form as its Qt parent, so it is owned and destroyed with the
    // window.
    auto consulta = [this](const QString& name) {
        auto* q = new Query(this);
        q->setObjectName(name);
        return q;
    };
    qryRota = consulta(QStringLiteral("qryRota"));
    dsRota = new DataSource(qryRota, this);
    qryKits = consulta(QStringLiteral("qryKits"));
    dsKits = new DataSource(qryKits, this);
    qryLista = consulta(QStringLiteral("qryLista"));
    dsLista = new DataSource(qryLista, this);
    qryItens = consulta(QStringLiteral("qryItens"));
    // Price and cost get money field definitions here, before dsListaDataChange first opens
    // qryItens.
    qryItens->AddFieldDef(CampoValor(QStringLiteral("preco")));
    qryItens->AddFieldDef(CampoValor(QStringLiteral("precocusto")));
    dsItens = new DataSource(qryItens, this);

    // top bar: the route and Sair
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(8, 4, 4, 4);
    DBText1 = new DBText(dsRota, QStringLiteral("rota"), Panel1);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    QFont grande = DBText1->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 2);
    DBText1->setFont(grande);
    bar->addWidget(Rotulado(QStringLiteral("ROTA"), DBText1), 1);
    bar->addWidget(BotaoSair(Panel1));

    // choice of a kit
    DBLookupComboBox1 = Lista(Panel2, QStringLiteral("DBLookupComboBox1"), dsKits, QStringLiteral("id"),
                              QStringLiteral("descricao"));
    DBLookupComboBox1->setMinimumWidth(320);
    edtQt = new CalcEdit(Panel2);
    edtQt->setObjectName(QStringLiteral("edtQt"));
    edtQt->SetDisplayFormat(QStringLiteral("0.00"));
    edtQt->setMaximumWidth(110);
    // The quantity box stays disabled until the kits query returns at least one kit.
    edtQt->setEnabled(false);
    btnInserir = new QPushButton(QStringLiteral("Inserir"), Panel2);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    btnInserir->setAutoDefault(false);
    btnInserir->setEnabled(false);
    auto* escolha = new QHBoxLayout;
    escolha->addWidget(Rotulado(QStringLiteral("SELECIO O KIT"), DBLookupComboBox1), 1);
    escolha->addWidget(Rotulado(QStringLiteral("QUANTIDADE"), edtQt));
    escolha->addWidget(btnInserir, 0, Qt::AlignBottom);

    DBGrid1 = new DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AddColumn(QStringLiteral("descricao"), QStringLiteral("DESCRIÇÃO"), 300);
    DBGrid1->AddColumn(QStringLiteral("qt"), QStringLiteral("QUANTIDADE"), 90);
    DBGrid1->SetDataSource(dsLista);
    // The kit list's height is capped, so the items grid, added with stretch 1, takes the
    // remaining height.
    DBGrid1->setMaximumHeight(170);
    PopupMenu1 = MenuDaGrade(DBGrid1, QStringLiteral("PopupMenu1"));
    RetirarKit1 = ItemDeMenu(PopupMenu1, QStringLiteral("RetirarKit1"), QStringLiteral("Retirar kit"));

    DBGrid2 = new DBGrid(Panel2);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->AddColumn(QStringLiteral("codprod"), QStringLiteral("CÓDIGO"), 70);
    DBGrid2->AddColumn(QStringLiteral("descricao"), QStringLiteral("DESCRIÇÃO"), 360);
    DBGrid2->AddColumn(QStringLiteral("qt"), QStringLiteral("QTDE."), 80);
    DBGrid2->AddColumn(QStringLiteral("precocusto"), QStringLiteral("CUSTO"), 90);
    DBGrid2->AddColumn(QStringLiteral("preco"), QStringLiteral("PREÇO"), 90);
    DBGrid2->SetDataSource(dsItens);

    lblItens = Destaque(QStringLiteral("lblItens"), true);
    lblVolumes = Destaque(QStringLiteral("lblVolumes"), true);
    lblCusto = Destaque(QStringLiteral("lblCusto"), true);
    lblPreco = Destaque(QStringLiteral("lblPreco"), true);
    auto* totais = new QHBoxLayout;
    totais->addStretch();
    // Each footer title is paired with its label in display order: items, volumes, cost, price.
    const std::pair<const char*, QLabel*> rodape[] = {
        {"QT. ITENS", lblItens}, {"QT. VOLUMES", lblVolumes}, {"VL. CUSTO", lblCusto}, {"VL. PREÇO", lblPreco}};
    for (const auto& [titulo, valor] : rodape) totais->addWidget(TotalRotulado(QString::fromUtf8(titulo), valor));

    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(6, 6, 6, 6);
    body->setSpacing(4);
    body->addLayout(escolha);
    body->addWidget(DBGrid1);
    body->addWidget(Faixa(QStringLiteral("ITENS DO KIT"), QStringLiteral("pnlItens")));
    body->addWidget(DBGrid2, 1);
    body->addLayout(totais);

    // Items are reloaded only when the signal carries no field, as on a row move or a reopen. A
    // change to a single field leaves the items panel alone. Guard keeps an error in the reload
    // from escaping the signal.
    connect(dsLista, &DataSource::DataChange, this, [this](Field* campo) {
        if (!campo) ui::Guard(this, [this] { dsListaDataChange(); });
    });
    ui::OnClick(btnInserir, this, [this] { btnInserirClick(); });
    // Delete in the kit grid does the same as "Retirar kit". Modifiers are ignored, so
    // Shift+Delete also removes the kit.
    ui::ConnectGuarded(DBGrid1, &DBGrid::KeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) ExcluiKit();
    });
    ui::ConnectGuarded(RetirarKit1, &QAction::triggered, this, [this] { ExcluiKit(); });

    qryRota->SQL.Add(QStringLiteral("select * from rotas"));
    qryRota->SQL.Add(QStringLiteral("where id=") + QString::number(idRota_));
    qryRota->Open();

    qryKits->SQL.Add(QStringLiteral("SELECT * FROM cadKits WHERE Ativo='S'"));
    qryKits->SQL.Add(QStringLiteral("and descricao<>''"));
    qryKits->SQL.Add(QStringLiteral("ORDER BY descricao;"));
    qryKits->Open();
    // Without any kit, the quantity box and the Inserir button stay disabled and no kit is
    // preselected. The quantity still starts at 1.
    const bool temKit = !qryKits->IsEmpty();
    edtQt->setEnabled(temKit);
    btnInserir->setEnabled(temKit);
    edtQt->SetValue(1);
    // Preselects the kit on the query's current row just after Open, so the list is ordered by
    // description.
    if (temKit) DBLookupComboBox1->SetKeyValue(qryKits->FieldByName(QStringLiteral("id")).Value());

    AbreLista();
}

void TfrmKitRota::AbreLista()
{
    qryLista->Close();
    // The SQL is cleared before the Add calls, so each call rebuilds the statement instead of
    // appending to the last one.
    qryLista->SQL.Clear();
    qryLista->SQL.Add(QStringLiteral("select * FROM cadKitsRota, cadKits"));
    qryLista->SQL.Add(QStringLiteral("where cadKitsRota.idKit= cadKits.id"));
    qryLista->SQL.Add(QStringLiteral("and cadKitsRota.idRota=") + QString::number(idRota_));
    qryLista->SQL.Add(QStringLiteral("order by cadKits.descricao"));
    qryLista->Open();
    Totais();
}

void TfrmKitRota::Totais()
{
    TotaisCarga t;
    // With no kit on the route, SomaCarga is skipped and the labels show a default-constructed
    // TotaisCarga.
    if (!qryLista->IsEmpty()) t = SomaCarga(idRota_);
    // The item count uses FormatFloat, while volumes, price and cost go through FormatMoney.
    lblItens->setText(FormatFloat(kContagem, t.itens));
    lblVolumes->setText(FormatMoney(kContagem, t.volumes));
    lblPreco->setText(FormatMoney(kValor, t.preco));
    lblCusto->setText(FormatMoney(kValor, t.custo));
}

// The items panel follows the current kit.
void TfrmKitRota::dsListaDataChange()
{
    // The items query is closed and reset first. With no current kit it returns still closed, so
    // the items grid shows nothing.
    qryItens->Close();
    qryItens->SQL.Clear();
    qryItens->SQL.Add(QStringLiteral("SELECT * FROM cadKitsRotaItens"));
    if (!qryLista->Active() || qryLista->IsEmpty()) return;
    // Items are matched by the current row's id and its route, both read from the kit list.
    qryItens->SQL.Add(QStringLiteral("WHERE idKitRota=") +
                      QString::number(qryLista->FieldByName(QStringLiteral("id")).AsLargeInt()));
    qryItens->SQL.Add(QStringLiteral("and idRota=") +
                      QString::number(qryLista->FieldByName(QStringLiteral("idRota")).AsLargeInt()));
    qryItens->SQL.Add(QStringLiteral("ORDER BY descricao"));
    qryItens->Open();
}

void TfrmKitRota::Aviso(const QString& texto)
{
    ui::MsgBox(QStringLiteral("Atenção"), texto, ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
}

void TfrmKitRota::btnInserirClick()
{
    const QVariant kit = DBLookupComboBox1->KeyValue();
    // KeyValue is null when no kit is chosen. Without the route row there is no seller to record,
    // so nothing is loaded.
    if (kit.isNull() || !qryRota->Active() || qryRota->IsEmpty()) return;  // no kit, or the route is gone
    CargaKit carga;
    carga.idRota = idRota_;
    // The seller written with the load is the route's idRef.
    carga.idVendedor = qryRota->FieldByName(QStringLiteral("idRef")).AsLargeInt();
    carga.idKit = kit.toLongLong();
    carga.kits = edtQt->Value();
    // Counts of zero or less, for example 0 or -1, are refused and focus goes back to the box.
    if (!(carga.kits > 0)) {
        Aviso(QStringLiteral("Quantidade inválida"));
        edtQt->setFocus();
        return;
    }
    CarregaKit(carga);  // refused when the kit is on the route already
    // Reopens the list so the new kit and the new totals show.
    AbreLista();
}

void TfrmKitRota::ExcluiKit()
{
    if (!qryLista->Active() || qryLista->IsEmpty()) return;
    // the kit's goods leave the route's stock: asked first, and Enter keeps the kit
    ui::MsgRequest pergunta{QStringLiteral("Atenção"),
                            QStringLiteral("Retirar o kit %1 desta rota?")
                                .arg(qryLista->FieldByName(QStringLiteral("descricao")).AsString()),
                            ui::MsgIcon::Question, ui::MsgButtons::YesNo, this};
    pergunta.defaultNo = true;
    if (ui::MsgBox(pergunta) != ui::MsgAnswer::Yes) return;
    // refused once the route has left for sale
    RetiraKit(qryLista->FieldByName(QStringLiteral("id")).AsLargeInt(),
              qryLista->FieldByName(QStringLiteral("idRota")).AsLargeInt());
    // Refreshes the kit list and the totals after the removal.
    AbreLista();
}
