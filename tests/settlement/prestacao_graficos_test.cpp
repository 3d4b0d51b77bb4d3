// The settlement's charts: what they show adds up to the figures of the tab they sit on, they follow
// the search to another route, a day's columns open that day, and each saves itself as a picture.
#include <QImage>
#include <QTemporaryDir>
#include "settlement/calc/graficos.h"
#include "settlement/ui/partes.h"
#include "tests/settlement/prestacaodriver.h"

namespace {

// Sums in Money rather than double, so comparing with the tab's figures is exact to the last unit
// and no floating rounding can hide a lost cent.
Money Soma(const QVector<BarraDeValor>& barras)
{
    Money s;
    for (const BarraDeValor& b : barras) s += b.valor;
    return s;
}

// Keeps the bars' order, because the chart's categories are compared as an ordered list.
QStringList Nomes(const QVector<BarraDeValor>& barras)
{
    QStringList out;
    for (const BarraDeValor& b : barras) out << b.nome;
    return out;
}

QVector<double> Valores(const QVector<BarraDeValor>& barras)
{
    QVector<double> out;
    for (const BarraDeValor& b : barras) out << b.valor.toDouble();
    return out;
}

// Formats each bar with Dinheiro, the same formatting the tab's labels use, so a bar of 1999,98
// reads "1.999,98".
QStringList Reais(const QVector<BarraDeValor>& barras)
{
    QStringList out;
    for (const BarraDeValor& b : barras) out << Dinheiro(b.valor);
    return out;
}

class Graficos : public TelaPrestacao {
protected:
    // Keeps the example routes in r; Abre in each test then opens the screen on the first of them.
    void SetUp() override { r = CriaRotasDeExemplo(); }

    // Every chart against the figures of its tab and against what its widget draws.
    void ConfereComAsFiguras()
    {
        // Each of the three charts is checked twice: its bars must add up to the Acerto's figure
        // and to the text of the label showing it, and the widget must hold exactly those bars.
        const Acerto& a = t->acerto;
        const QVector<BarraDeValor> produtos = VendasPorProduto(a);
        EXPECT_EQ(Soma(produtos), a.ValorVendas);
        EXPECT_EQ(Dinheiro(Soma(produtos)), t->Label27->text());
        // Products beyond the chart's room are folded into one last bar, so there are never more
        // than 16 bars.
        EXPECT_LE(produtos.size(), 16);

        const QVector<BarraDeValor> formas = CobrancasPorForma(a);
        EXPECT_EQ(Soma(formas), a.TotalCobrancas);
        EXPECT_EQ(Dinheiro(Soma(formas)), t->Label29->text());

        Money vendas, cobrancas;
        QStringList dias;
        QVector<double> vendasDoDia, cobrancasDoDia;
        // A day with no date is labelled "SEM DATA", the same text the widget uses for its
        // category.
        for (const MovimentoDoDia& m : MovimentoPorDia(a)) {
            vendas += m.vendas;
            cobrancas += m.cobrancas;
            dias << (m.dia.isValid() ? m.dia.toString(QStringLiteral("dd/MM")) : QStringLiteral("SEM DATA"));
            vendasDoDia << m.vendas.toDouble();
            cobrancasDoDia << m.cobrancas.toDouble();
        }
        EXPECT_EQ(vendas, a.ValorVendas);
        EXPECT_EQ(cobrancas, a.TotalCobrancas);

        EXPECT_EQ(t->grfVendasPorProduto->Categorias(), Nomes(produtos));
        EXPECT_EQ(t->grfVendasPorProduto->Valores(0), Valores(produtos));
        // When the total is zero and every form is zero, the chart is left empty instead of
        // drawing a row of zero bars. With a non-zero total, zero forms still appear, as in the
        // example route.
        if (a.TotalCobrancas.isZero() && std::all_of(formas.cbegin(), formas.cend(), [](auto& b) { return b.valor.isZero(); })) {
            EXPECT_TRUE(t->grfCobrancasPorForma->Categorias().isEmpty());
        } else {
            EXPECT_EQ(t->grfCobrancasPorForma->Categorias(), Nomes(formas));
            EXPECT_EQ(t->grfCobrancasPorForma->Valores(0), Valores(formas));
        }
        // Series 0 holds the day's sales and series 1 its collections, one point per category.
        EXPECT_EQ(t->grfMovimentoPorDia->Categorias(), dias);
        EXPECT_EQ(t->grfMovimentoPorDia->Valores(0), vendasDoDia);
        EXPECT_EQ(t->grfMovimentoPorDia->Valores(1), cobrancasDoDia);
    }

    RotasDeExemplo r;
};

TEST_F(Graficos, TheExampleRouteByProductFormAndDay)
{
    Abre();
    ConfereComAsFiguras();
    const Acerto& a = t->acerto;
    // The window is set to 1366×768 before the RESULTADO DA ROTA tab is shown, so the grab below
    // is taken at that size.
    t->resize(1366, 768);
    Aba(t->PageControl1, QStringLiteral("RESULTADO DA ROTA"));
    Grab(t, QStringLiteral("graficos-exemplo-resultado"));
    // BOLSA 6 × 333,33; AGUA 2 × 2,50 + 1 × 2,50
    EXPECT_EQ(Nomes(VendasPorProduto(a)), QStringList({"BOLSA", "AGUA"}));
    EXPECT_EQ(Reais(VendasPorProduto(a)), QStringList({"1.999,98", "7,50"}));
    // the collection of form 7 is in the figure and in no form
    EXPECT_EQ(Nomes(CobrancasPorForma(a)),
              QStringList({"DINHEIRO", "CARTÃO", "PIX", "TRANFERÊNCIA", "DEPÓSITO", "OUTRAS"}));
    // The forms add up to 1.050,00, which is 10500000 units of 1/10000 in the day check below.
    // Sales of 1.999,98 + 7,50 = 2.007,48 split into 20024800 units (2.002,48) on 2 March and
    // 50000 units (5,00) on 5 March.
    EXPECT_EQ(Reais(CobrancasPorForma(a)), QStringList({"1.000,00", "0,00", "40,00", "0,00", "0,00", "10,00"}));
    // card 9 and every collection on 2 March, card 10 on 5 March
    EXPECT_EQ(MovimentoPorDia(a), (QVector<MovimentoDoDia>{
                                      {QDate(2024, 3, 2), Money::fromUnits(20024800), Money::fromUnits(10500000)},
                                      {QDate(2024, 3, 5), Money::fromUnits(50000), Money()}}));
}

// More products than bars, line values finer than the figures' 1/10000 (with ties), collections
// without a form or a day: the bars still add up to the figures to the last unit.
TEST_F(Graficos, AddUpToTheFiguresWhateverTheRounding)
{
    using namespace acertodb;
    const int diana = Vendedor(QStringLiteral("DIANA"));
    const int cliente = Cliente(QStringLiteral("ELIS"), diana);
    Rota(diana, QStringLiteral("FRACOES"), 9);
    QVector<int> fichas;
    // Three cards, dated 1, 3 and 5 April, so the lines fall on three different days.
    for (int f = 0; f < 3; ++f) fichas << Ficha(9, QString::number(f + 1), cliente, diana, QDate(2024, 4, 1 + 2 * f));
    // There are 18 products, two more than the chart's 16 bars, so the last bar has to gather the
    // rest.
    for (int p = 0; p < 18; ++p) {
        const int produto = Produto(QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0')));
        // 0,33333 × 1..18, and half units that tie when rounded
        Linha(fichas[p % 3], produto, 0.33333, p + 1);
        // 0,00005 is half a unit of 1/10000, so each product also carries a line that ties when
        // rounded on its own.
        Linha(fichas[(p + 1) % 3], produto, 0.00005, 1);
    }
    // The payments have known forms, no form (null QVariant) and form 9, and dates that include
    // none, so collections reach both "OUTRAS" and "SEM DATA".
    const struct {
        QVariant forma;
        double valor;
        QDate dia;
    } pagamentos[] = {{0, 10.00005, QDate(2024, 4, 2)}, {1, 0.00005, QDate(2024, 4, 2)},
                      {2, 3.33333, QDate(2024, 4, 3)},  {QVariant(), 7.77777, QDate(2024, 4, 3)},
                      {9, 1.5, QDate()},                {0, 0.00015, QDate()}};
    for (const auto& p : pagamentos) Pagamento(fichas[0], 'N', p.forma, p.valor, 9, p.dia);

    Abre();
    EscolheRota(QStringLiteral("FRACOES - DIANA"));
    ASSERT_EQ(t->acerto.RotaCod(), 9);
    ConfereComAsFiguras();
    const QVector<BarraDeValor> produtos = VendasPorProduto(t->acerto);
    ASSERT_EQ(produtos.size(), 16);
    // P17 has quantity 18, and 18 × 0,33333 = 5,99994 is the largest line value, so it comes
    // first.
    EXPECT_EQ(produtos.first().nome, QStringLiteral("P17"));
    EXPECT_EQ(produtos.last().nome, QStringLiteral("OUTROS"));
    EXPECT_EQ(Nomes(CobrancasPorForma(t->acerto)).last(), QStringLiteral("OUTRAS"));
    EXPECT_EQ(t->grfMovimentoPorDia->Categorias().last(), QStringLiteral("SEM DATA"));
}

TEST_F(Graficos, FollowTheSearchToAnotherRoute)
{
    Abre();
    // The screen opens on the example route; the loop then switches routes and the charts must
    // follow each switch.
    ASSERT_EQ(t->grfVendasPorProduto->Categorias(), QStringList({"BOLSA", "AGUA"}));
    const struct {
        const char* rota;
        QStringList produtos, formas, dias;
    } casos[] = {
        // Marcos's card 1 on 1 March, nothing collected
        {"BAHIA - MARCOS", {"AGUA"}, {}, {"01/03"}},
        // a route with nothing
        {"MG - CARLOS", {}, {}, {}},
        {"SP NOVEMBRO - CARLOS", {"BOLSA", "AGUA"},
         {"DINHEIRO", "CARTÃO", "PIX", "TRANFERÊNCIA", "DEPÓSITO", "OUTRAS"}, {"02/03", "05/03"}},
    };
    for (const auto& c : casos) {
        // Tags each failure with the route being checked.
        SCOPED_TRACE(c.rota);
        EscolheRota(QString::fromUtf8(c.rota));
        EXPECT_EQ(t->grfVendasPorProduto->Categorias(), c.produtos);
        // BAHIA has a sale but no collection, so its forms chart is empty under the rule for zero
        // totals.
        EXPECT_EQ(t->grfCobrancasPorForma->Categorias(), c.formas);
        EXPECT_EQ(t->grfMovimentoPorDia->Categorias(), c.dias);
        // The sums are checked again after every switch, including the route with no movement at
        // all, where every chart is empty.
        ConfereComAsFiguras();
    }
}

TEST_F(Graficos, ADaysColumnsShowThatDay)
{
    Abre();
    ASSERT_EQ(t->grfMovimentoPorDia->Categorias(), QStringList({"02/03", "05/03"}));
    // Clicking category 1, the second column ("05/03"), must move the calendar to that day.
    emit t->grfMovimentoPorDia->CategoriaClicada(1);
    EXPECT_EQ(t->CalendarView1->selectedDate(), QDate(2024, 3, 5));
    EXPECT_EQ(QStringList({t->Label22->text(), t->Label23->text(), t->Label24->text()}),
              QStringList({"01", "00", "00"}));
}

TEST_F(Graficos, SaveImageWritesAPngWhereTheUserChose)
{
    Abre();
    t->resize(1366, 768);
    Aba(t->PageControl1, QStringLiteral("RESULTADO DA ROTA"));
    QTemporaryDir dir;
    ui::ScriptedSaveFile arquivos;
    // Only one answer is scripted for the save dialog, and it is given without the ".png".
    arquivos.Answer(dir.filePath(QStringLiteral("produtos")));  // the extension is added
    GraficoDeBarras* g = t->grfVendasPorProduto;
    QAction* salvar = g->Menu()->findChild<QAction*>(QStringLiteral("SalvarImagem"));
    ASSERT_TRUE(salvar);
    EXPECT_EQ(salvar->text(), QStringLiteral("Salvar imagem…"));
    salvar->trigger();
    // The dialog is asked exactly once, and it proposes a name that carries the chart's subject
    // and route 4.
    ASSERT_EQ(arquivos.Asked().size(), 1u);
    EXPECT_EQ(arquivos.Asked()[0].proposedPath, QStringLiteral("vendas por produto - rota 4.png"));
    const QImage imagem(dir.filePath(QStringLiteral("produtos.png")));
    ASSERT_FALSE(imagem.isNull());
    // The picture is in device pixels: a 600×280 widget at ratio 2 saves as 1200×560.
    EXPECT_EQ(imagem.size(), g->size() * g->devicePixelRatio());
    // cancelled: nothing written
    EXPECT_FALSE(t->grfMovimentoPorDia->SalvarImagem());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"produtos.png"}));
}

TEST_F(Graficos, DemoRouteAtTheOfficeScreenSizeKeepsTheGridsWhole)
{
    // Loads the demo data, which has more rows than the example routes, to test the layout at the
    // office screen size.
    acertodb::CarregaDemo();
    Abre();
    t->resize(1366, 768);
    Aba(t->PageControl1, QStringLiteral("RESULTADO DA ROTA"));
    // Lets the layout settle after the resize and the tab change, before any sizes are measured.
    QCoreApplication::processEvents();
    ConfereComAsFiguras();
    // the three grids keep room for their two columns; the charts get the rest
    for (DBGrid* g : {t->DBGrid12, t->DBGrid13, t->DBGrid14}) {
        SCOPED_TRACE(g->objectName().toStdString());
        // The viewport is at least as wide as the header, so both columns show without scrolling
        // sideways; it also has room for at least ten rows.
        EXPECT_GE(g->viewport()->width(), g->horizontalHeader()->length());
        EXPECT_GE(g->viewport()->height(), 10 * g->verticalHeader()->defaultSectionSize());
    }
    // Whatever space the grids leave must still give the product chart at least 600×280.
    EXPECT_GE(t->grfVendasPorProduto->width(), 600);
    EXPECT_GE(t->grfVendasPorProduto->height(), 280);
    Grab(t, QStringLiteral("graficos-resultado-1366x768"));
    Aba(t->PageControl1, QStringLiteral("DIÁRIO"));
    QCoreApplication::processEvents();
    EXPECT_GE(t->grfMovimentoPorDia->height(), 180);
    EXPECT_GE(t->DBGrid5->height(), 200);
    Grab(t, QStringLiteral("graficos-diario-1366x768"));
    // At the smaller size the screens are only grabbed; nothing is asserted there.
    t->resize(810, 529);
    QCoreApplication::processEvents();
    Grab(t, QStringLiteral("graficos-diario-810x529"));
    Aba(t->PageControl1, QStringLiteral("RESULTADO DA ROTA"));
    Grab(t, QStringLiteral("graficos-resultado-810x529"));
}

} // namespace
