// CONTAS A RECEBER: customers grouped by the seller of their cards with the five age bands, the
// filters, the chart, the statement on a double-click, and the seller's collection sheet.
#include <QPointer>
#include "receivables/ui/tfrmcontasareceber.h"
#include "receivables/ui/tfrmextratocliente.h"
#include "report/pdfexport.h"
#include "report/ui/reportpreview.h"
#include "tests/receivables/ui/tela_receber.h"

using namespace telareceber;

namespace {

class TelaContas : public ::testing::Test {
protected:
    void SetUp() override { c = CriaCarteira(); }
    // t is a QPointer, so deleting it is a no-op when no screen was opened.
    void TearDown() override { delete t.data(); }

    // Opens the screen on kPosicao and searches once; every test starts from this list.
    void Abre()
    {
        t = new TfrmContasAReceber(nullptr);
        ShowActive(t);
        t->dtPosicao->setDate(kPosicao);
        t->btnPesquisar->click();
    }

    // Clicks the button and returns the preview's pages (none when no preview opened).
    PageModel Imprime(QToolButton* botao, const QString& nome)
    {
        // The preview model is copied from inside the modal handler. When the button opens no
        // preview, the handler never runs and the returned model has no pages.
        PageModel paginas;
        ui::ScriptedModal modal;
        modal.Then([&](QDialog* d) {
            paginas = static_cast<ReportPreview*>(d)->Model();
            Grab(d, nome);
            return 0;
        });
        botao->click();
        const QString pasta = qEnvironmentVariable("RETAGUARDA_GRAB_DIR");
        if (!pasta.isEmpty() && paginas.PageCount() > 0) SalvarPdf(paginas, pasta + QLatin1Char('/') + nome + QStringLiteral(".pdf"));
        return paginas;
    }

    Carteira c;
    QPointer<TfrmContasAReceber> t;
};

} // namespace

TEST_F(TelaContas, CustomersBySellerWithTheBandsSubtotalsAndTheGrandTotal)
{
    // ANA appears under both CARLOS and MARCOS because rows group by each card's seller. The TOTAL
    // GERAL row counts 6 rows, while lblClientes shows 05 distinct customers. Across the bands,
    // 220 + 100 + 85 + 0 + 10 = 415.
    Abre();
    EXPECT_EQ(Linhas(t->DBGrid1),
              QStringList({
                  QStringLiteral("CARLOS | ANA | FRANCA | 1 | 0,00 | 100,00 | 0,00 | 0,00 | 0,00 | 100,00"),
                  QStringLiteral("CARLOS | BETO | ARARAQUARA | 1 | 200,00 | 0,00 | 0,00 | 0,00 | 0,00 | 200,00"),
                  QStringLiteral("CARLOS | DINO | FRANCA | 1 | 20,00 | 0,00 | 0,00 | 0,00 | 0,00 | 20,00"),
                  QStringLiteral("CARLOS | ELZA | FRANCA | 1 | 0,00 | 0,00 | 60,00 | 0,00 | 0,00 | 60,00"),
                  QStringLiteral("CARLOS | SUBTOTAL |  | 4 | 220,00 | 100,00 | 60,00 | 0,00 | 0,00 | 380,00"),
                  QStringLiteral("MARCOS | ANA | FRANCA | 1 | 0,00 | 0,00 | 25,00 | 0,00 | 0,00 | 25,00"),
                  QStringLiteral("MARCOS | CIDA | FRANCA | 1 | 0,00 | 0,00 | 0,00 | 0,00 | 10,00 | 10,00"),
                  QStringLiteral("MARCOS | SUBTOTAL |  | 2 | 0,00 | 0,00 | 25,00 | 0,00 | 10,00 | 35,00"),
                  QStringLiteral(" | TOTAL GERAL |  | 6 | 220,00 | 100,00 | 85,00 | 0,00 | 10,00 | 415,00"),
              }));
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("415,00"));
    EXPECT_EQ(t->lblClientes->text(), QStringLiteral("05"));
    EXPECT_EQ(t->grfFaixas->Categorias(), QStringList({QStringLiteral("A VENCER"), QStringLiteral("1 A 30"),
                                                       QStringLiteral("31 A 60"), QStringLiteral("61 A 90"),
                                                       QStringLiteral("MAIS DE 90")}));
    // The chart's single series holds the same five band totals as the TOTAL GERAL row.
    EXPECT_EQ(t->grfFaixas->Valores(0), QVector<double>({220, 100, 85, 0, 10}));
    Grab(t, QStringLiteral("contasareceber"));
}

TEST_F(TelaContas, TheFiltersNarrowTheListAndTheChart)
{
    Abre();
    struct Caso {
        const char* vendedor;
        const char* rota;
        const char* cidade;
        QStringList clientes;   // the CLIENTE column
        const char* total;
    };
    const QString sub = QStringLiteral("SUBTOTAL"), total = QStringLiteral("TOTAL GERAL");
    const std::vector<Caso> casos = {
        {"MARCOS", "<< TODAS >>", "<< TODAS >>", {QStringLiteral("ANA"), QStringLiteral("CIDA"), sub, total}, "35,00"},
        {"<< TODOS >>", "1 - SP - CARLOS", "<< TODAS >>",
         {QStringLiteral("ANA"), QStringLiteral("BETO"), QStringLiteral("DINO"), QStringLiteral("ELZA"), sub, total}, "380,00"},
        {"<< TODOS >>", "<< TODAS >>", "ARARAQUARA", {QStringLiteral("BETO"), sub, total}, "200,00"},
        {"CARLOS", "<< TODAS >>", "FRANCA",
         {QStringLiteral("ANA"), QStringLiteral("DINO"), QStringLiteral("ELZA"), sub, total}, "180,00"},
        {"MARCOS", "1 - SP - CARLOS", "<< TODAS >>", {}, "0,00"},
    };
    // The three pickers are set in order for each case, and each pick searches at once. A case
    // therefore starts from whatever the previous case left selected, but sets all three.
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.vendedor) + " / " + k.rota + " / " + k.cidade);
        // each choice searches at once, as its drop-down closes
        ASSERT_TRUE(t->dblVendedor->PickText(QString::fromUtf8(k.vendedor)));
        ASSERT_TRUE(t->dblRota->PickText(QString::fromUtf8(k.rota)));
        ASSERT_TRUE(t->dblCidade->PickText(QString::fromUtf8(k.cidade)));
        EXPECT_EQ(Coluna(t->DBGrid1, QStringLiteral("CLIENTE")), k.clientes);
        EXPECT_EQ(t->lblTotal->text(), QString::fromUtf8(k.total));
        // The chart's categories are empty exactly when the list is empty.
        EXPECT_EQ(t->grfFaixas->Categorias().isEmpty(), k.clientes.isEmpty());
    }
}

TEST_F(TelaContas, ACustomersRowOpensTheStatementOnTheReferenceDate)
{
    Abre();
    struct Aberto {
        qint64 cliente;
        QDate data;
    };
    std::vector<Aberto> abertos;
    ui::ScriptedModal modal;
    // The same handler is queued twice, once for each opening expected. The Return on the total
    // row must not use up a third.
    const auto anota = [&](QDialog* d) {
        auto* e = qobject_cast<TfrmExtratoCliente*>(d);
        EXPECT_TRUE(e);
        if (e) abertos.push_back({e->idCliente, e->dtPosicao->date()});
        return 0;
    };
    modal.Then(anota).Then(anota);
    ClickRow(t->DBGrid1, 1, QStringLiteral("CIDA"));
    QTest::mouseDClick(t->DBGrid1->viewport(), Qt::LeftButton, {},
                       t->DBGrid1->visualRect(t->DBGrid1->currentIndex()).center());
    ClickRow(t->DBGrid1, 1, QStringLiteral("BETO"));
    QTest::keyClick(t->DBGrid1, Qt::Key_Return);
    // a total row opens nothing
    ClickRow(t->DBGrid1, 1, QStringLiteral("TOTAL GERAL"));
    QTest::keyClick(t->DBGrid1, Qt::Key_Return);
    // Two openings: the double-click on CIDA and the Return on BETO.
    EXPECT_EQ(modal.Count(), 2);
    ASSERT_EQ(abertos.size(), 2u);
    EXPECT_EQ(abertos[0].cliente, c.cida);
    EXPECT_EQ(abertos[1].cliente, c.beto);
    // The statement opens on the screen's position date, not on today.
    EXPECT_EQ(abertos[0].data, kPosicao);
}

TEST_F(TelaContas, TheCollectionSheetGoesByCityDistrictAndStreet)
{
    Abre();
    // the seller of the row the user is on, when no seller is chosen
    ClickRow(t->DBGrid1, 1, QStringLiteral("ELZA"));
    const PageModel p = Imprime(t->btnRoteiro, QStringLiteral("roteiro"));
    ASSERT_EQ(p.PageCount(), 1);
    EXPECT_EQ(p.Settings().title, QStringLiteral("Roteiro de Cobrança"));
    EXPECT_TRUE(p.LineText(1, 2).startsWith(QStringLiteral("VENDEDOR: CARLOS - POSIÇÃO EM 30/06/2024")));
    QStringList clientes;
    // Word 1 of a "CLIENTE.: " line is the customer's name.
    for (const QString& l : Texto(p))
        if (l.startsWith(QStringLiteral("CLIENTE.: "))) clientes << l.section(QLatin1Char(' '), 1, 1);
    // ARARAQUARA; then FRANCA: ALTO before CENTRO, and in CENTRO RUA A before RUA B
    EXPECT_EQ(clientes, QStringList({QStringLiteral("BETO"), QStringLiteral("ELZA"), QStringLiteral("DINO"),
                                     QStringLiteral("ANA")}));
    const QStringList texto = Texto(p);
    // Card 10 fell due on 20/06/2024, ten days before the 30/06/2024 position.
    EXPECT_TRUE(texto.contains(QStringLiteral("10 20/06/2024 100,00 VENCIDA HÁ 10 DIAS"))) << texto.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(texto.join(QLatin1Char('\n')).contains(QStringLiteral("CLIENTE.: CIDA")));  // MARCOS's customer
    // The seller's totals are CARLOS's subtotal of 380,00, with his 4 customers and 4 cards.
    EXPECT_TRUE(texto.last().startsWith(QStringLiteral("TOTAL DO VENDEDOR: 380,00 CLIENTES: 4 - FICHAS: 4")));

    // no seller chosen and on the grand total: the sheet asks for one
    ClickRow(t->DBGrid1, 1, QStringLiteral("TOTAL GERAL"));
    ui::ScriptedMessages caixas;
    // With no seller picked and the cursor on the grand total row, a message box appears instead
    // of a preview, so no pages come back.
    EXPECT_EQ(Imprime(t->btnRoteiro, QStringLiteral("sem-vendedor")).PageCount(), 0);
    ASSERT_EQ(caixas.Count(), 1);
    EXPECT_EQ(caixas.Last().text, QStringLiteral("Escolha um vendedor para o roteiro de cobrança"));
}
