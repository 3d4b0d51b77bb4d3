// DIÁRIO: one day of the route on the calendar: the cards issued, the collections and the transfers.
#include <QGridLayout>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include "frame/screenparts.h"
#include "settlement/calc/graficos.h"
#include "settlement/ui/partes.h"
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "widgets/errorboundary.h"

namespace {

// The colours of a day's sales and collections, in the chart and on the calendar.
const QColor kCorDasVendas(0, 0, 128);
// The sales colour also sets the font of a calendar day that had sales, and the collections colour
// a day that had only collections; the chart's two series use the same pair, so a marked day
// matches its columns.
const QColor kCorDasCobrancas(0, 110, 50);

// The collections grid and the transfers grid both get this column set: order, date (115 wide) and
// the value read from the prestouconta field, followed by the client columns that ColunasDoCliente
// appends.
void ColunasDoDia(DBGrid* grade)
{
    grade->AddColumn(QStringLiteral("idPedido"), QStringLiteral("PEDIDO"));
    grade->AddColumn(QStringLiteral("dataCadastro"), QStringLiteral("DATA"), 115);
    grade->AddColumn(QStringLiteral("prestouconta"), QStringLiteral("VALOR"));
    ColunasDoCliente(grade);
}

} // namespace

// Builds the DIÁRIO tab with two sides. On the left are the calendar and a three-count summary of
// the selected day. On the right the card, collection and transfer grids sit in sub-tabs above the
// per-day bar chart. It connects a calendar selection to loading that day, and a click on the
// chart to selecting the day it stands for.
void TfrmPrestacaoDeContas::MontaDiario()
{
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsDiario"));
    PageControl1->addTab(aba, QStringLiteral("DIÁRIO"));

    CalendarView1 = new QCalendarWidget;
    CalendarView1->setObjectName(QStringLiteral("CalendarView1"));
    CalendarView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    CalendarView1->setGridVisible(true);
    // The size is fixed at the size hint, but never less than 250 by 190, so the calendar keeps
    // its size when the right side grows.
    CalendarView1->setFixedSize(CalendarView1->sizeHint().expandedTo(QSize(250, 190)));
    Label22 = Valor(QStringLiteral("Label22"));
    Label23 = Valor(QStringLiteral("Label23"));
    Label24 = Valor(QStringLiteral("Label24"));
    auto* resumo = new QGridLayout;
    resumo->setContentsMargins(4, 4, 4, 4);
    resumo->addWidget(Faixa(QStringLiteral("RESUMO DO DIA"), nullptr), 0, 0, 1, 2);
    int linha = 1;
    // Each caption goes in column 0 of rows 1 to 3, under the heading that spans row 0. Its value
    // label starts at "00" until MostraDia fills it.
    for (auto [caption, valor] : {std::pair{QStringLiteral("FICHAS"), Label22},
                                  std::pair{QStringLiteral("COBRANÇAS"), Label23},
                                  std::pair{QStringLiteral("REPASSES"), Label24}}) {
        valor->setText(QStringLiteral("00"));
        resumo->addWidget(Rotulo(caption, nullptr), linha, 0);
        resumo->addWidget(valor, linha++, 1);
    }
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(CalendarView1);
    esquerda->addLayout(resumo);
    esquerda->addStretch();

    // The three data sources belong to the form and wrap queries owned by acerto, so each grid
    // shows whatever its query holds after CarregaDia.
    dsPed = new DataSource(&acerto.qryPed, this);
    dsCobDia = new DataSource(&acerto.qryCobDia, this);
    dsRepDia = new DataSource(&acerto.qryRepDia, this);
    dsPed->setObjectName(QStringLiteral("dsPed"));
    dsCobDia->setObjectName(QStringLiteral("dsCobDia"));
    dsRepDia->setObjectName(QStringLiteral("dsRepDia"));
    DBGrid5 = Grade(QStringLiteral("DBGrid5"), dsPed,
                    {{QStringLiteral("ficha"), QStringLiteral("FICHA"), 49},
                     {QStringLiteral("emissao"), QStringLiteral("DATA"), 67},
                     {QStringLiteral("valor1"), QStringLiteral("VALOR"), 90},
                     {QStringLiteral("nome"), QStringLiteral("CLIENTE"), 241}});
    // These two grids are created with no columns, and ColunasDoDia then gives both the same
    // columns.
    DBGrid8 = Grade(QStringLiteral("DBGrid8"), dsCobDia, {});
    DBGrid9 = Grade(QStringLiteral("DBGrid9"), dsRepDia, {});
    ColunasDoDia(DBGrid8);
    ColunasDoDia(DBGrid9);
    PageControl3 = new QTabWidget;
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    PageControl3->addTab(DBGrid5, QStringLiteral("FICHAS"));
    PageControl3->addTab(DBGrid8, QStringLiteral("COBRANÇAS"));
    PageControl3->addTab(DBGrid9, QStringLiteral("REPASSES"));

    // the route's days under the day's lists; a click on a day's columns shows that day
    grfMovimentoPorDia = new GraficoDeBarras(QStringLiteral("VENDAS E COBRANÇAS POR DIA"),
                                             GraficoDeBarras::Direcao::Vertical);
    grfMovimentoPorDia->setObjectName(QStringLiteral("grfMovimentoPorDia"));
    auto* direita = Divisao(Qt::Vertical, QStringLiteral("splDiario"), PageControl3, 3, grfMovimentoPorDia, 2);

    auto* l = new QHBoxLayout(aba);
    l->setContentsMargins(2, 2, 2, 2);
    l->addLayout(esquerda);
    l->addWidget(direita, 1);

    // A new selection, whether made by the user or set from the chart handler below, reaches
    // CalendarView1Change, which ignores it while ocupado_ is set.
    ui::ConnectGuarded(CalendarView1, &QCalendarWidget::selectionChanged, this, [this] { CalendarView1Change(); });
    ui::ConnectGuarded(grfMovimentoPorDia, &GraficoDeBarras::CategoriaClicada, this, [this](int i) {
        // Two cases give an invalid date, and then the click does nothing: QList::value returns a
        // default, invalid QDate for an index outside the list, and a "SEM DATA" column holds an
        // invalid date as well.
        const QDate dia = diasDoGrafico_.value(i);
        if (dia.isValid()) CalendarView1->setSelectedDate(dia);
    });
}

// Adds one chart category per entry of MovimentoPorDia, in the order of that list. The label, the
// date in diasDoGrafico_ and both series values are appended in the same pass, so category i
// always matches diasDoGrafico_[i], which the click handler relies on.
void TfrmPrestacaoDeContas::MostraGraficoDiario()
{
    QStringList dias;
    diasDoGrafico_.clear();
    GraficoDeBarras::Serie vendas{QStringLiteral("VENDAS"), kCorDasVendas, {}, {}};
    GraficoDeBarras::Serie cobrancas{QStringLiteral("COBRANÇAS"), kCorDasCobrancas, {}, {}};
    for (const MovimentoDoDia& m : MovimentoPorDia(acerto)) {
        // Dated days show as day and month with two digits each, and undated entries get their own
        // column.
        dias << (m.dia.isValid() ? m.dia.toString(QStringLiteral("dd/MM")) : QStringLiteral("SEM DATA"));
        diasDoGrafico_ << m.dia;
        vendas.valores << m.vendas.toDouble();
        cobrancas.valores << m.cobrancas.toDouble();
    }
    grfMovimentoPorDia->Mostra(dias, {vendas, cobrancas});
    MarcaDiasNoCalendario();
    grfMovimentoPorDia->SetNomeDaImagem(NomeDaImagem(QStringLiteral("vendas e cobranças por dia")));
}

// The days of the route with sales (bold, in the colour of the sales' columns, on a pale ground of
// it) or only with collections (the same in the collections' colour) stand out on the calendar;
// from what the search read already, the marks of the previous route cleared.
void TfrmPrestacaoDeContas::MarcaDiasNoCalendario()
{
    // A null QDate clears every date format in QCalendarWidget, so marks left from the previous
    // route disappear before the new ones are set.
    CalendarView1->setDateTextFormat(QDate(), QTextCharFormat());
    for (const MovimentoDoDia& m : MovimentoPorDia(acerto)) {
        if (!m.dia.isValid() || (m.vendas.isZero() && m.cobrancas.isZero())) continue;
        QTextCharFormat marca;
        marca.setFontWeight(QFont::Bold);
        // Sales win: a day with both sales and collections gets the sales colours, and only days
        // without sales get the collections colours.
        marca.setForeground(m.vendas.isZero() ? kCorDasCobrancas : kCorDasVendas);
        marca.setBackground(m.vendas.isZero() ? QColor(220, 240, 226) : QColor(222, 228, 250));
        CalendarView1->setDateTextFormat(m.dia, marca);
    }
}

void TfrmPrestacaoDeContas::CalendarView1Change()
{
    if (ocupado_) return;
    // The three day queries are loaded for the selected date, their number formats are applied,
    // and only then are the counts read from them.
    acerto.CarregaDia(CalendarView1->selectedDate());
    FormataNumeroQuery();
    MostraDia();
}

void TfrmPrestacaoDeContas::MostraDia()
{
    // A query that is not open counts as 0, so before any day is loaded the summary shows zero
    // counts.
    Label22->setText(Contagem(acerto.qryPed.Active() ? acerto.qryPed.RecordCount() : 0));
    Label23->setText(Contagem(acerto.qryCobDia.Active() ? acerto.qryCobDia.RecordCount() : 0));
    Label24->setText(Contagem(acerto.qryRepDia.Active() ? acerto.qryRepDia.RecordCount() : 0));
}
