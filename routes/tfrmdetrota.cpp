/*
 * Shows one route read-only. Its header holds the route, seller, vehicle and dates, and two tabs
 * follow. ESTOQUE lists the route's stock rows with their total value. HISTORICO groups, per
 * product, the stock-card lines of the route's orders with what was sold and returned, and gives
 * the sold and returned values. All queries are built once in the constructor from the route id.
 * Valores then reads the footer totals through separate per-line queries and adds them with
 * SomaColuna. Double-clicking a history row opens that product on the route.
 */
#include "routes/tfrmdetrota.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include "core/numberformat.h"
#include "frame/openscreen.h"
#include "frame/screenparts.h"
#include "routes/partesrota.h"
#include "frame/somas.h"
#include "routes/tfrmprodrota.h"
#include "widgets/dbgrid.h"
#include "widgets/errorboundary.h"

TfrmDetRota* frmDetRota = nullptr;

namespace {

// The money format used by every footer figure.
const QString kValor = QStringLiteral("##,##0.00");

// A value computed here, "" when there is none to add up.
QString Valor(const DataSet& set, const QString& campo)
{
    bool algum = false;
    const Money soma = SomaColuna(set, campo, &algum);
    return algum ? FormatMoney(kValor, soma) : QString();
}

} // namespace

TfrmDetRota::TfrmDetRota(QWidget* owner, qint64 idRota) : TfrmModelo(owner), idRota_(idRota)
{
    setObjectName(QStringLiteral("frmDetRota"));
    setWindowTitle(QStringLiteral("DETALHES DA ROTA"));
    DBGrid::SetScreenExportHint(this, [idRota] { return QStringLiteral("ROTA %1").arg(idRota); });  // names exported lists
    resize(980, 600);

    qryRota = Consulta(this, QStringLiteral("qryRota"));
    dsRota = new DataSource(qryRota, this);
    qryEstoque = Consulta(this, QStringLiteral("qryEstoque"));
    dsEstoque = new DataSource(qryEstoque, this);
    qryHistorico = Consulta(this, QStringLiteral("qryHistorico"));
    dsHistorico = new DataSource(qryHistorico, this);

    // header
    auto* cabecalho = new QGridLayout(Panel1);
    cabecalho->setContentsMargins(8, 4, 4, 4);
    cabecalho->setHorizontalSpacing(14);
    // Helper that makes a bold read-only text bound to one of the header fields.
    auto texto = [this](const QString& name, const QString& campo) {
        auto* t = new DBText(dsRota, campo, Panel1);
        t->setObjectName(name);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        return t;
    };
    DBText1 = texto(QStringLiteral("DBText1"), QStringLiteral("id"));
    DBText2 = texto(QStringLiteral("DBText2"), QStringLiteral("rota"));
    DBText3 = texto(QStringLiteral("DBText3"), QStringLiteral("nome"));
    DBText4 = texto(QStringLiteral("DBText4"), QStringLiteral("nomeveiculo"));
    DBText5 = texto(QStringLiteral("DBText5"), QStringLiteral("inicio"));
    DBText6 = texto(QStringLiteral("DBText6"), QStringLiteral("fim"));
    const std::pair<const char*, DBText*> campos[] = {{"ID", DBText1},      {"ROTA", DBText2}, {"VENDEDOR", DBText3},
                                                      {"VEICULO", DBText4}, {"INICIO", DBText5}, {"FIM", DBText6}};
    int coluna = 0;
    // The captions go left to right in row 0, one column each, and the exit button takes the
    // column after the last.
    for (const auto& [titulo, caixa] : campos) cabecalho->addWidget(Rotulado(QString::fromUtf8(titulo), caixa), 0, coluna++);
    // The route name and seller columns take twice the spare width.
    cabecalho->setColumnStretch(1, 2);
    cabecalho->setColumnStretch(2, 2);
    cabecalho->addWidget(BotaoSair(Panel1), 0, coluna, Qt::AlignRight | Qt::AlignVCenter);

    // tabs
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabEstoque = new QWidget;
    TabEstoque->setObjectName(QStringLiteral("TabEstoque"));
    TabHistorico = new QWidget;
    TabHistorico->setObjectName(QStringLiteral("TabHistorico"));
    PageControl1->addTab(TabEstoque, QStringLiteral("ESTOQUE"));
    PageControl1->addTab(TabHistorico, QStringLiteral("HISTORICO"));
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->addWidget(PageControl1);

    DBGrid1 = new DBGrid(TabEstoque);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AddColumn(QStringLiteral("idProduto"), QStringLiteral("CÓDIGO"), 70);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 360);
    DBGrid1->AddColumn(QStringLiteral("qnt"), QStringLiteral("QTDE"), 90);
    DBGrid1->AddColumn(QStringLiteral("preco"), QStringLiteral("PREÇO"), 90);
    DBGrid1->AddColumn(QStringLiteral("total"), QStringLiteral("TOTAL"), 110);
    DBGrid1->SetDataSource(dsEstoque);
    Label7 = Destaque(QStringLiteral("Label7"), true);
    auto* estoque = new QVBoxLayout(TabEstoque);
    estoque->setContentsMargins(2, 2, 2, 2);
    estoque->setSpacing(2);
    estoque->addWidget(Faixa(QStringLiteral("ESTOQUE INICIAL"), QStringLiteral("pnlEstoqueInicial")));
    estoque->addWidget(DBGrid1, 1);
    auto* rodape1 = new QHBoxLayout;
    rodape1->addStretch();
    rodape1->addWidget(Rotulo(QStringLiteral("VL. TOTAL:"), TabEstoque));
    rodape1->addWidget(Label7);
    estoque->addLayout(rodape1);

    DBGrid2 = new DBGrid(TabHistorico);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->AddColumn(QStringLiteral("idProduto"), QStringLiteral("CÓDIGO"), 70);
    DBGrid2->AddColumn(QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 270);
    DBGrid2->AddColumn(QStringLiteral("preco"), QStringLiteral("PREÇO"), 80);
    DBGrid2->AddColumn(QStringLiteral("VENDAS"), QStringLiteral("VENDAS"), 75);
    DBGrid2->AddColumn(QStringLiteral("DEVOLUCOES"), QStringLiteral("DEVOLUÇÕES"), 90);
    DBGrid2->AddColumn(QStringLiteral("QTDE"), QStringLiteral("QTDE"), 70);
    DBGrid2->AddColumn(QStringLiteral("totalv"), QStringLiteral("VL. VENDAS"), 100);
    DBGrid2->AddColumn(QStringLiteral("totald"), QStringLiteral("VL.DEVOLUÇÕES"), 110);
    DBGrid2->SetDataSource(dsHistorico);
    Label10 = Destaque(QStringLiteral("Label10"), true);
    Label12 = Destaque(QStringLiteral("Label12"), true);
    auto* historico = new QVBoxLayout(TabHistorico);
    historico->setContentsMargins(2, 2, 2, 2);
    historico->setSpacing(2);
    historico->addWidget(Faixa(QStringLiteral("ESTOQUE FINAL"), QStringLiteral("pnlEstoqueFinal")));
    historico->addWidget(DBGrid2, 1);
    auto* rodape2 = new QHBoxLayout;
    rodape2->addStretch();
    rodape2->addWidget(Rotulo(QStringLiteral("VL. VENDAS:"), TabHistorico));
    rodape2->addWidget(Label10);
    rodape2->addSpacing(20);
    rodape2->addWidget(Rotulo(QStringLiteral("VL. DEVOLUÇÕES:"), TabHistorico));
    rodape2->addWidget(Label12);
    historico->addLayout(rodape2);
    // The screen opens on the history tab.
    PageControl1->setCurrentWidget(TabHistorico);

    ui::ConnectGuarded(DBGrid2, &DBGrid::DblClick, this, [this] { DBGrid2DblClick(); });

    // The route id as text, written straight into each query below.
    const QString rota = QString::number(idRota_);
    // the vehicle as people know it: its name, else its plate, else (gone from the register) its code
    qryRota->SQL.Add(QStringLiteral("select rotas.*, usuarios.nome,"));
    // A blank or space-only name becomes null through trim and nullif, and the endereco is tried
    // next. For example, a veiculo of 12 with no lojas row shows "12".
    qryRota->SQL.Add(QStringLiteral("coalesce(nullif(trim(lojas.nome), ''), nullif(trim(lojas.endereco), ''),"));
    qryRota->SQL.Add(QStringLiteral("cast(rotas.veiculo as char)) nomeveiculo from rotas"));
    // With the inner join, a route whose seller has no user row opens an empty header.
    qryRota->SQL.Add(QStringLiteral("inner join usuarios on usuarios.id = rotas.idRef"));
    qryRota->SQL.Add(QStringLiteral("left join lojas on lojas.id = rotas.veiculo"));
    qryRota->SQL.Add(QStringLiteral("where rotas.id = ") + rota);
    qryRota->Open();

    // The history covers only the stock-card lines of orders whose rota is this route.
    const QString cartoes = QStringLiteral("where estoqueficha.idPedido in (select id from pedidocliente where rota = ") + rota;
    // Lines are grouped per product. Quantities, sales, returns and their values are summed, and
    // the price shown is the highest among the product's lines.
    for (const QString& l : {QStringLiteral("select estoqueficha.idProduto,"),
                             QStringLiteral("produtos.nome, sum(estoqueficha.qnt) qtde,"),
                             QStringLiteral("sum(recolhimentomercadoria.vendeu) vendas, sum(recolhimentomercadoria.devolveu) devolucoes,"),
                             QStringLiteral("max(estoqueficha.preco) preco, "),
                             QStringLiteral("sum(recolhimentomercadoria.vendeu*estoqueficha.preco) totalv,"),
                             QStringLiteral("sum(recolhimentomercadoria.devolveu*estoqueficha.preco) totald"),
                             QStringLiteral("from estoqueficha"),
                             QStringLiteral("left join recolhimentomercadoria on estoqueficha.id = recolhimentomercadoria.idProduto"),
                             QStringLiteral("left join produtos on produtos.id = estoqueficha.idProduto"),
                             cartoes + QLatin1Char(')'),
                             QStringLiteral("group by estoqueficha.idProduto"),
                             QStringLiteral("order by estoqueficha.idProduto")})
        qryHistorico->SQL.Add(l);
    qryHistorico->Open();

    // Lists one row per stock line, with each line's total computed by the database as qnt times
    // preco.
    for (const QString& l : {QStringLiteral("select estoquerota.idProduto, produtos.nome, estoquerota.qnt, estoquerota.preco,"),
                             QStringLiteral("(estoquerota.qnt * estoquerota.preco) total"),
                             QStringLiteral("from estoquerota"),
                             QStringLiteral("inner join produtos on produtos.id = estoquerota.idProduto"),
                             QStringLiteral("where idRota = ") + rota,
                             QStringLiteral("order by estoquerota.idProduto")})
        qryEstoque->SQL.Add(l);
    qryEstoque->Open();
    FormataNumeroQuery();
    // The footer totals are filled only after the grids' queries have opened.
    Valores();
}

// The value of the stock as loaded and of what was sold and returned, added up in fixed point.
void TfrmDetRota::Valores()
{
    const QString rota = QString::number(idRota_);
    Query carga;
    // One row per stock line, each qnt*preco. For example, lines of 2×10.5 and 3×1.25 give 21 and
    // 3.75, shown as 24.75.
    carga.SQL.Add(QStringLiteral("select estoquerota.preco*estoquerota.qnt total from estoquerota where idRota = ") + rota);
    carga.Open();
    Label7->setText(Valor(carga, QStringLiteral("total")));

    Query vendas;
    // The lines are taken ungrouped, so every line's value is added on its own. A line with no
    // collection row gives nulls, which SomaColuna skips.
    for (const QString& l : {QStringLiteral("select"),
                             QStringLiteral("recolhimentomercadoria.vendeu*estoqueficha.preco totalv,"),
                             QStringLiteral("recolhimentomercadoria.devolveu*estoqueficha.preco totald "),
                             QStringLiteral("from estoqueficha"),
                             QStringLiteral("left join recolhimentomercadoria on estoqueficha.id = recolhimentomercadoria.idProduto"),
                             QStringLiteral("where estoqueficha.idPedido in (select id from pedidocliente where rota = ") + rota +
                                 QStringLiteral(" )")})
        vendas.SQL.Add(l);
    vendas.Open();
    Label10->setText(Valor(vendas, QStringLiteral("totalv")));
    // The same query feeds both footers, one column each.
    Label12->setText(Valor(vendas, QStringLiteral("totald")));
}

void TfrmDetRota::DBGrid2DblClick()
{
    // Does nothing without a history row.
    if (!qryHistorico->Active() || qryHistorico->IsEmpty()) return;
    // Opens the product screen with this route and the product of the double-clicked row.
    OpenScreen(frmProdRota, this, idRota_, qryHistorico->FieldByName(QStringLiteral("idProduto")).AsLargeInt());
}
