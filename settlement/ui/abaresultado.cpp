// RESULTADO DA ROTA: the route's four headline figures beside the goods sold, returned and left.
#include <QVBoxLayout>
#include "frame/screenparts.h"
#include "settlement/calc/graficos.h"
#include "settlement/ui/partes.h"
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "widgets/errorboundary.h"

namespace {

// A panel of the result: its heading over a grid of description and quantity.
QWidget* Painel(const QString& titulo, DBGrid* grade)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(Faixa(titulo, nullptr));
    l->addWidget(grade, 1);
    return w;
}

} // namespace

void TfrmPrestacaoDeContas::MontaResultado()
{
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsResultado"));
    PageControl1->addTab(aba, QStringLiteral("RESULTADO DA ROTA"));

    QHBoxLayout* topo;
    QFrame* tiraTopo = Tira(topo);
    Label27 = Valor(QStringLiteral("Label27"));
    Label28 = Valor(QStringLiteral("Label28"));
    Label29 = Valor(QStringLiteral("Label29"));
    Label30 = Valor(QStringLiteral("Label30"));
    AdvGlowButton4 = BotaoFigura(tiraTopo, QStringLiteral("AdvGlowButton4"), QStringLiteral("Imprimir"),
                                 QStringLiteral("imprimir"), 96);
    topo->addWidget(Quadro(QStringLiteral("VENDAS"), Label27));
    topo->addWidget(Quadro(QStringLiteral("DESPESAS"), Label28));
    topo->addWidget(Quadro(QStringLiteral("COBRANÇAS"), Label29));
    topo->addWidget(Quadro(QStringLiteral("DEVOLUÇÕES"), Label30));
    topo->addStretch();
    topo->addWidget(AdvGlowButton4, 0, Qt::AlignBottom);

    DBGrid12 = Grade(QStringLiteral("DBGrid12"), dsVendas,
                     {{QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 174},
                      {QStringLiteral("qnt"), QStringLiteral("QTDE"), 47}});
    DBGrid13 = Grade(QStringLiteral("DBGrid13"), dsDevolucoes,
                     {{QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 174},
                      {QStringLiteral("qnt"), QStringLiteral("QTDE"), 47}});
    DBGrid14 = Grade(QStringLiteral("DBGrid14"), dsEstoque,
                     {{QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 174},
                      {QStringLiteral("SaldoFinal"), QStringLiteral("QTDE"), 47}});
    auto* grades = new QWidget;
    auto* paineis = new QHBoxLayout(grades);
    paineis->setContentsMargins(0, 0, 0, 0);
    paineis->setSpacing(4);
    paineis->addWidget(Painel(QStringLiteral("ITENS VENDIDOS"), DBGrid12));
    paineis->addWidget(Painel(QStringLiteral("ITENS DEVOLVIDOS"), DBGrid13));
    paineis->addWidget(Painel(QStringLiteral("ESTOQUE FINAL"), DBGrid14));

    // the charts under the grids, side by side: every grid keeps its columns whole, and the
    // splitters let the user share the room
    grfVendasPorProduto = new GraficoDeBarras(QStringLiteral("VENDAS POR PRODUTO"),
                                              GraficoDeBarras::Direcao::Horizontal);
    grfVendasPorProduto->setObjectName(QStringLiteral("grfVendasPorProduto"));
    grfCobrancasPorForma = new GraficoDeBarras(QStringLiteral("COBRANÇAS POR FORMA DE PAGAMENTO"),
                                               GraficoDeBarras::Direcao::Horizontal);
    grfCobrancasPorForma->setObjectName(QStringLiteral("grfCobrancasPorForma"));
    auto* graficos = Divisao(Qt::Horizontal, QStringLiteral("splGraficos"), grfVendasPorProduto, 3,
                             grfCobrancasPorForma, 2);
    auto* divisao = Divisao(Qt::Vertical, QStringLiteral("splResultado"), grades, 11, graficos, 9);

    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addWidget(tiraTopo);
    l->addWidget(divisao, 1);

    ui::OnClick(AdvGlowButton4, this, [this] { Imprime(Relatorio::PrestacaoDeContas); });
}

// The sales and returns figures of a search; the collections figure follows the collections, and
// the expenses figure the expense total (MostraDespesas).
void TfrmPrestacaoDeContas::MostraResultado()
{
    Label27->setText(lblTotal->text());
    Label30->setText(Dinheiro(acerto.ValorDevolucoes));
    MostraGraficoVendas();
}

QString TfrmPrestacaoDeContas::NomeDaImagem(const QString& grafico) const
{
    return grafico + QStringLiteral(" - rota ") + QString::number(acerto.RotaCod());
}

namespace {

// One series of bars, the remainder ("OUTROS", "OUTRAS") in grey.
void MostraBarras(GraficoDeBarras* grafico, const QString& serie, const QColor& cor, const QVector<BarraDeValor>& barras)
{
    QStringList nomes;
    GraficoDeBarras::Serie s{serie, cor, {}, {}};
    for (const BarraDeValor& b : barras) {
        if (b.nome == QLatin1String("OUTROS") || b.nome == QLatin1String("OUTRAS")) s.apagadas.insert(int(nomes.size()));
        nomes << b.nome;
        s.valores << b.valor.toDouble();
    }
    grafico->Mostra(nomes, {s});
}

} // namespace

void TfrmPrestacaoDeContas::MostraGraficoVendas()
{
    MostraBarras(grfVendasPorProduto, QStringLiteral("VENDAS"), QColor(0, 0, 128), VendasPorProduto(acerto));
    grfVendasPorProduto->SetNomeDaImagem(NomeDaImagem(QStringLiteral("vendas por produto")));
}

void TfrmPrestacaoDeContas::MostraGraficoCobrancas()
{
    QVector<BarraDeValor> barras = CobrancasPorForma(acerto);
    // a route without any collection shows an empty chart rather than five empty bars
    if (std::all_of(barras.cbegin(), barras.cend(), [](const BarraDeValor& b) { return b.valor.isZero(); })) barras.clear();
    MostraBarras(grfCobrancasPorForma, QStringLiteral("COBRANÇAS"), QColor(0, 110, 50), barras);
    grfCobrancasPorForma->SetNomeDaImagem(NomeDaImagem(QStringLiteral("cobranças por forma")));
}
