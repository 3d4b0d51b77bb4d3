/*
 * Builds the receivables list screen and drives it. A search reads the filter widgets through
 * FiltroDaTela, runs CalculaContasAReceber, and keeps both the filter and the result; Mostra then
 * groups the result by seller and rewrites the in-memory list, the customer count, the total and
 * the bar chart. Printing first recomputes on the kept filter (LeDeNovo), so the pages match the
 * database; it redraws and warns when the figures moved. The list's tipo field separates customer
 * rows from subtotal and grand-total rows: the delegate styles rows by it, the statement opens
 * only from customer rows, and the route sheet takes the row's seller from idRef.
 */
#include "receivables/ui/tfrmcontasareceber.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include "core/numberformat.h"
#include "data/controlsfrozen.h"
#include "frame/openscreen.h"
#include "frame/screenparts.h"
#include "receivables/reports/relatoriosreceber.h"
#include "receivables/ui/partesreceber.h"
#include "receivables/ui/tfrmextratocliente.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

TfrmContasAReceber* frmContasAReceber = nullptr;

using namespace receber;

namespace {

// Band i is stored in field "f<i>", in the same order as Faixa and ValoresPorFaixa. The fields are
// added, filled and given columns by looping over this one array, so the three always agree.
const char* const kCamposDasFaixas[kNumeroDeFaixas] = {"f0", "f1", "f2", "f3", "f4"};

// Subtotal and total rows in bold on grey, so the groups read at a glance.
class LinhasDeTotal : public QStyledItemDelegate {
public:
    // Keeps a pointer to the list rather than a copy, so each paint reads the rows the list holds
    // at that moment; the list must outlive the grid.
    LinhasDeTotal(const DataSet* lista, QObject* parent) : QStyledItemDelegate(parent), lista_(lista) {}

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        const Field* tipo = lista_->FindField(QStringLiteral("tipo"));
        // When the list has no tipo field, or the painted row is beyond the dataset's record
        // count, the default style is kept.
        if (!tipo || index.row() >= lista_->RecordCount()) return;
        // Customer rows (tipo 0) keep the plain look; Subtotal (1) and TotalGeral (2) rows are
        // drawn bold on light grey.
        if (lista_->ValueAt(index.row(), tipo->Index()).toInt() == TfrmContasAReceber::Cliente) return;
        o->font.setBold(true);
        o->backgroundBrush = QColor(0xE4, 0xE4, 0xE4);
    }

private:
    const DataSet* lista_;
};


// Whether two computations show the same customers with the same figures.
bool MesmasContas(const ContasAReceber& a, const ContasAReceber& b)
{
    // Equal only when the grand total, the five band sums and, customer by customer in the same
    // order, the id, the bands and the number of cards all match; the four-iterator std::equal
    // also returns false when the two lists differ in length.
    return a.total == b.total && a.faixas == b.faixas &&
           std::equal(a.clientes.begin(), a.clientes.end(), b.clientes.begin(), b.clientes.end(),
                      [](const ClienteAReceber& x, const ClienteAReceber& y) {
                          return x.idCliente == y.idCliente && x.faixas == y.faixas && x.fichas.size() == y.fichas.size();
                      });
}

} // namespace

TfrmContasAReceber::TfrmContasAReceber(QWidget* owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmContasAReceber"));
    setWindowTitle(QStringLiteral("CONTAS A RECEBER"));
    resize(1320, 700);

    // top bar
    btnPesquisar = BotaoFigura(Panel1, QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"),
                               QStringLiteral("pesquisar"), 90);
    btnImprimir = BotaoFigura(Panel1, QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"),
                              QStringLiteral("imprimir"), 90);
    btnRoteiro = BotaoFigura(Panel1, QStringLiteral("btnRoteiro"), QStringLiteral("Roteiro de Cobrança"),
                             QStringLiteral("rotas"), 150);
    // Buttons sit on the left; the stretch pushes the exit button to the right edge.
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(4);
    bar->addWidget(btnPesquisar);
    bar->addWidget(btnImprimir);
    bar->addWidget(btnRoteiro);
    bar->addStretch();
    bar->addWidget(BotaoSair(Panel1));

    // filters: every user may be a card's seller, also one no longer active
    qryVendedores = Consulta(this, QStringLiteral("qryVendedores"),
                             {"select 0 id, '<< TODOS >>' nome, 0 ordem", "union",
                              "select id, nome, 1 ordem from usuarios", "order by ordem, nome"});
    // Each lookup unions a first row with key 0 (ordem 0) so that the "all" entry sorts above the
    // real ones. The left join keeps routes that have no user, and coalesce then leaves the name
    // part empty. Routes list the highest code first.
    qryRotas = Consulta(this, QStringLiteral("qryRotas"),
                        {"select 0 cod, '<< TODAS >>' rota, 0 ordem", "union",
                         "select rotas.id cod, concat(rotas.id, ' - ', rotas.rota, ' - ', coalesce(usuarios.nome, '')) rota, 1 ordem",
                         "from rotas left join usuarios on usuarios.id = rotas.idRef", "order by ordem, cod desc"});
    // The "all" city has an empty key, which FiltroDaTela passes on as an empty cidade; the real
    // cities are the distinct values found in clientes.
    qryCidades = Consulta(this, QStringLiteral("qryCidades"),
                          {"select '' cidade, '<< TODAS >>' nome, 0 ordem", "union",
                           "select distinct cidade, cidade nome, 1 ordem from clientes", "order by ordem, nome"});
    dsVendedores = new DataSource(qryVendedores, this);
    dsRotas = new DataSource(qryRotas, this);
    dsCidades = new DataSource(qryCidades, this);

    QWidget* p = Panel2;
    dtPosicao = new DateEdit(p);
    dtPosicao->setObjectName(QStringLiteral("dtPosicao"));
    // The reference date starts at today.
    dtPosicao->setDate(QDate::currentDate());
    // Each lookup shows its display field and yields its key field, which FiltroDaTela reads
    // through KeyValue.
    dblVendedor = Lista(p, QStringLiteral("dblVendedor"), dsVendedores, QStringLiteral("id"), QStringLiteral("nome"));
    dblRota = Lista(p, QStringLiteral("dblRota"), dsRotas, QStringLiteral("cod"), QStringLiteral("rota"));
    dblCidade = Lista(p, QStringLiteral("dblCidade"), dsCidades, QStringLiteral("cidade"), QStringLiteral("nome"));
    dblVendedor->setMinimumWidth(220);
    dblRota->setMinimumWidth(260);
    dblCidade->setMinimumWidth(200);
    // Starts at "00", the same two-digit format that Mostra writes.
    lblClientes = Rotulo(QStringLiteral("00"), p);
    lblClientes->setObjectName(QStringLiteral("lblClientes"));
    lblClientes->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    lblClientes->setStyleSheet(QStringLiteral("color: navy"));
    lblClientes->setMinimumWidth(40);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(Rotulado(QStringLiteral("POSIÇÃO EM"), dtPosicao));
    filtros->addWidget(Rotulado(QStringLiteral("VENDEDOR"), dblVendedor), 2);
    filtros->addWidget(Rotulado(QStringLiteral("ROTA"), dblRota), 2);
    filtros->addWidget(Rotulado(QStringLiteral("CIDADE"), dblCidade), 2);
    filtros->addWidget(Rotulado(QStringLiteral("CLIENTES"), lblClientes));

    // the list: one row per customer and seller, the seller's subtotal, the grand total
    memContas = new MemTable(this);
    memContas->setObjectName(QStringLiteral("memContas"));
    // Holds a Linha value; the delegate, DBGrid1DblClick and btnRoteiroClick all branch on it.
    memContas->AddField(QStringLiteral("tipo"), FieldKind::Integer);
    // Set only on customer rows; subtotal and grand-total rows leave it null.
    memContas->AddField(QStringLiteral("idCliente"), FieldKind::LargeInt);
    // The seller's id, written on customer and subtotal rows so the route sheet can take it from
    // either; the grand total leaves it null.
    memContas->AddField(QStringLiteral("idRef"), FieldKind::LargeInt);
    memContas->AddField(QStringLiteral("vendedor"), FieldKind::String, 250);
    memContas->AddField(QStringLiteral("nome"), FieldKind::String, 100);
    memContas->AddField(QStringLiteral("cidade"), FieldKind::String, 100);
    memContas->AddField(QStringLiteral("fichas"), FieldKind::Integer);
    for (const char* f : kCamposDasFaixas) memContas->AddField(QString::fromLatin1(f), FieldKind::Float);
    memContas->AddField(QStringLiteral("total"), FieldKind::Float);
    // Money columns display as "##,##0.00", for example 1234.5 as "1.234,50".
    FormatoDinheiro(*memContas, {"f0", "f1", "f2", "f3", "f4", "total"});
    dsContas = new DataSource(memContas, this);
    DBGrid1 = Grade(QStringLiteral("DBGrid1"), dsContas,
                    {{"vendedor", "VENDEDOR", 130}, {"nome", "CLIENTE", 190}, {"cidade", "CIDADE", 115},
                     {"fichas", "FICHAS", 50}});
    // Band columns take their titles from NomeDaFaixa, in the same order as their fields.
    for (int i = 0; i < kNumeroDeFaixas; ++i)
        DBGrid1->AddColumn(QString::fromLatin1(kCamposDasFaixas[i]), NomeDaFaixa(static_cast<enum Faixa>(i)), 76);
    DBGrid1->AddColumn(QStringLiteral("total"), QStringLiteral("TOTAL"), 90);
    // Parented to the grid, so the delegate is destroyed along with it.
    DBGrid1->setItemDelegate(new LinhasDeTotal(memContas, DBGrid1));

    grfFaixas = new GraficoDeBarras(QStringLiteral("EM ABERTO POR ATRASO"), GraficoDeBarras::Direcao::Horizontal, p);
    grfFaixas->setObjectName(QStringLiteral("grfFaixas"));
    grfFaixas->SetNomeDaImagem(QStringLiteral("contas a receber por atraso.png"));
    auto* direita = new QWidget;
    auto* dl = new QVBoxLayout(direita);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(grfFaixas, 1);
    dl->addWidget(Quadro(QStringLiteral("TOTAL A RECEBER"), lblTotal, QStringLiteral("lblTotal"), direita));
    auto* divisao = new QSplitter(Qt::Horizontal, p);
    divisao->setObjectName(QStringLiteral("splContas"));
    divisao->setChildrenCollapsible(false);
    divisao->addWidget(DBGrid1);
    divisao->addWidget(direita);
    // The list gets five parts of the width for every one part given to the chart and total.
    divisao->setStretchFactor(0, 5);
    divisao->setStretchFactor(1, 1);

    auto* corpo = new QVBoxLayout(p);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->addLayout(filtros);
    corpo->addWidget(divisao, 1);

    ui::OnClick(btnPesquisar, this, [this] { btnPesquisarClick(); });
    ui::OnClick(btnImprimir, this, [this] { btnImprimirClick(); });
    ui::OnClick(btnRoteiro, this, [this] { btnRoteiroClick(); });
    // Closing any lookup searches at once, so the list follows those filters without pressing
    // Pesquisar. The date does not do this; Enter on it goes through FormKeyDown.
    for (DBLookupComboBox* l : {dblVendedor, dblRota, dblCidade})
        ui::ConnectGuarded(l, &DBLookupComboBox::CloseUp, this, [this] { btnPesquisarClick(); });
    // Double-click and Enter both open the customer's statement.
    ui::ConnectGuarded(DBGrid1, &DBGrid::DblClick, this, [this] { DBGrid1DblClick(); });
    ui::ConnectGuarded(DBGrid1, &DBGrid::EnterPressed, this, [this] { DBGrid1DblClick(); });

    ui::Guard(this, [this] {
        // The lookups are opened before their keys are set, and every key is set to its "all" row
        // before the first search, so that search covers everything on today's date.
        for (Query* q : {qryVendedores, qryRotas, qryCidades}) q->Open();
        dblVendedor->SetKeyValue(0);
        dblRota->SetKeyValue(0);
        dblCidade->SetKeyValue(QString());
        btnPesquisarClick();
    });
    DBGrid1->setFocus();
}

FiltroReceber TfrmContasAReceber::FiltroDaTela() const
{
    // Reads the widgets as they are now; Pesquisar uses this filter, while printing and the
    // statement use the stored filtro.
    FiltroReceber f;
    f.data = dtPosicao->date();
    f.vendedor = dblVendedor->KeyValue().toLongLong();
    f.rota = dblRota->KeyValue().toLongLong();
    f.cidade = dblCidade->KeyValue().toString();
    return f;
}

void TfrmContasAReceber::btnPesquisarClick()
{
    const FiltroReceber f = FiltroDaTela();
    // Runs on the connection of the screen's qryEu.
    contas = CalculaContasAReceber(qryEu->GetConnection(), f);
    // The filter is stored only after the computation returns, so if it throws, filtro and contas
    // still describe the list on screen.
    filtro = f;
    Mostra();
}

void TfrmContasAReceber::Mostra()
{
    // Grouping is recomputed from contas on every redraw; btnRoteiroClick does the same grouping
    // for its own result.
    grupos = PorVendedor(contas);
    {
        ControlsFrozen congela(*memContas);
        // The table is reused across searches: it is opened and then emptied before the new rows
        // are appended.
        memContas->Open();
        memContas->EmptyDataSet();
        // Appends one row. A zero idCliente leaves that field null, and the grand total leaves
        // idRef null; DBGrid1DblClick and btnRoteiroClick rely on those nulls to ignore total
        // rows.
        const auto linha = [this](Linha tipo, qint64 idCliente, qint64 idRef, const QString& vendedor,
                                  const QString& nome, const QString& cidade, int fichas,
                                  const ValoresPorFaixa& faixas, Money total) {
            memContas->Append();
            memContas->FieldByName(QStringLiteral("tipo")).SetAsInteger(tipo);
            if (idCliente) memContas->FieldByName(QStringLiteral("idCliente")).SetAsInteger(idCliente);
            if (tipo != TotalGeral) memContas->FieldByName(QStringLiteral("idRef")).SetAsInteger(idRef);
            memContas->FieldByName(QStringLiteral("vendedor")).SetAsString(vendedor);
            memContas->FieldByName(QStringLiteral("nome")).SetAsString(nome);
            memContas->FieldByName(QStringLiteral("cidade")).SetAsString(cidade);
            memContas->FieldByName(QStringLiteral("fichas")).SetAsInteger(fichas);
            for (int i = 0; i < kNumeroDeFaixas; ++i)
                memContas->FieldByName(QString::fromLatin1(kCamposDasFaixas[i])).SetAsCurrency(faixas[size_t(i)]);
            memContas->FieldByName(QStringLiteral("total")).SetAsCurrency(total);
            memContas->Post();
        };
        // Running count of cards for the grand total, summed from the customer rows rather than
        // taken from contas.
        int fichas = 0;
        for (const GrupoDoVendedor& g : grupos) {
            int doGrupo = 0;
            for (const LinhaDoCliente& c : g.clientes) {
                linha(Cliente, c.idCliente, g.idRef, g.vendedor, c.nome, c.cidade, c.fichas, c.faixas, c.total);
                doGrupo += c.fichas;
            }
            // The subtotal's card count is its customers' sum. For example, two customers with 3
            // and 4 cards give 7, while the bands and the total come from the group.
            linha(Subtotal, 0, g.idRef, g.vendedor, QStringLiteral("SUBTOTAL"), {}, doGrupo, g.faixas, g.total);
            fichas += doGrupo;
        }
        // When there are no customers, no grand-total row is written.
        if (!contas.clientes.isEmpty())
            linha(TotalGeral, 0, 0, {}, QStringLiteral("TOTAL GERAL"), {}, fichas, contas.faixas, contas.total);
        // Leaves the cursor on the first row after a refill.
        memContas->First();
    }
    // The "00" format pads to at least two digits: 7 shows as "07" and 123 as "123".
    lblClientes->setText(FormatFloat(QStringLiteral("00"), contas.clientes.size()));
    MostraValor(lblTotal, contas.total);
    QStringList nomes;
    // A single navy series whose values follow the band order, so each value sits under the
    // matching name in nomes.
    GraficoDeBarras::Serie serie{QStringLiteral("EM ABERTO"), QColor(0, 0, 128), {}, {}};
    for (int i = 0; i < kNumeroDeFaixas; ++i) {
        nomes << NomeDaFaixa(static_cast<enum Faixa>(i));
        serie.valores << contas.faixas[size_t(i)].toDouble();
    }
    // With no customers the chart is cleared instead of drawing five zero bars.
    if (contas.clientes.isEmpty()) grfFaixas->Limpa();
    else grfFaixas->Mostra(nomes, {serie});
}

void TfrmContasAReceber::LeDeNovo()
{
    // Recomputes on the stored filtro, not on the widgets, so a date changed without searching
    // does not reach the printout.
    ContasAReceber novas = CalculaContasAReceber(qryEu->GetConnection(), filtro);
    if (MesmasContas(novas, contas)) {
        // When the figures match, the fresh result replaces the old one without a redraw, so the
        // grid keeps its cursor.
        contas = std::move(novas);
        return;
    }
    contas = std::move(novas);
    Mostra();
    // The list is redrawn before the message, so the new figures are already behind it.
    ui::MsgBox(QStringLiteral("Atenção"),
               QStringLiteral("Os valores mudaram desde a última pesquisa. A lista foi pesquisada de novo."),
               ui::MsgIcon::Information, ui::MsgButtons::Ok, this);
}

void TfrmContasAReceber::DBGrid1DblClick()
{
    // A closed or empty list opens nothing.
    if (!memContas->Active() || memContas->IsEmpty()) return;
    if (memContas->FieldByName(QStringLiteral("tipo")).AsInteger() != Cliente) return;
    // The statement opens on the date of the last search, not on whatever the date widget shows
    // now.
    OpenScreen(frmExtratoCliente, this, memContas->FieldByName(QStringLiteral("idCliente")).AsLargeInt(), filtro.data);
}

QString TfrmContasAReceber::TextoDosFiltros() const
{
    QStringList t;
    // Only chosen filters appear, joined with " - ", for example "VENDEDOR: <name> - CIDADE:
    // <city>"; with nothing chosen the text is empty.
    if (filtro.vendedor > 0) t << QStringLiteral("VENDEDOR: ") + dblVendedor->Text();
    if (filtro.rota > 0) t << QStringLiteral("ROTA: ") + dblRota->Text();
    if (!filtro.cidade.isEmpty()) t << QStringLiteral("CIDADE: ") + filtro.cidade;
    return t.join(QStringLiteral(" - "));
}

void TfrmContasAReceber::btnImprimirClick()
{
    // Refreshes contas first, so both the emptiness check and the pages use the fresh reading.
    LeDeNovo();
    if (contas.clientes.isEmpty()) {
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Não há contas a receber a serem impressas"),
                   ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
        return;
    }
    MostraRelatorio(ContasAReceberImpresso(contas, TextoDosFiltros(), AssinaturaAtual()));
}

void TfrmContasAReceber::btnRoteiroClick()
{
    // the seller chosen, or else the one of the row the user is on
    qint64 vendedor = filtro.vendedor;
    // With no seller in the filter, the current row's idRef is used; customer and subtotal rows
    // carry it, while the grand total does not.
    if (vendedor <= 0 && memContas->Active() && !memContas->IsEmpty() &&
        memContas->FieldByName(QStringLiteral("tipo")).AsInteger() != TotalGeral)
        vendedor = memContas->FieldByName(QStringLiteral("idRef")).AsLargeInt();
    if (vendedor <= 0) {
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Escolha um vendedor para o roteiro de cobrança"),
                   ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
        dblVendedor->setFocus();
        return;
    }
    // A copy keeps the date, route and city of the last search and replaces only the seller;
    // contas and the list stay untouched.
    FiltroReceber doVendedor = filtro;
    doVendedor.vendedor = vendedor;
    const ContasAReceber roteiro = CalculaContasAReceber(qryEu->GetConnection(), doVendedor);
    if (roteiro.clientes.isEmpty()) {
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Não há fichas em aberto deste vendedor"),
                   ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
        return;
    }
    QString nome;
    // The seller's name comes from the group whose idRef matches; if no group matches, the name
    // stays empty.
    for (const GrupoDoVendedor& g : PorVendedor(roteiro))
        if (g.idRef == vendedor) nome = g.vendedor;
    MostraRelatorio(RoteiroDeCobranca(roteiro, nome, AssinaturaAtual()));
}

bool TfrmContasAReceber::FormKeyDown(QKeyEvent* e)
{
    // Enter on the date searches, and then moves on as everywhere
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (focusWidget() == dtPosicao || dtPosicao->isAncestorOf(focusWidget())))
        ui::Guard(this, [this] { btnPesquisarClick(); });
    // Returning false lets the key go on to the usual Enter handling after the search.
    return false;
}
