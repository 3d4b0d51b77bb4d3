// EXTRATO DO CLIENTE: a customer's every card, newest first, with what was paid, returned and is
// still owed; the selected card's items, payments and returns; the totals; the date that ages it.
#include <QKeyEvent>
#include <QPointer>
#include "receivables/ui/tfrmextratocliente.h"
#include "report/ui/reportpreview.h"
#include "tests/receivables/ui/tela_receber.h"

using namespace telareceber;

namespace {

// Each test starts from the portfolio that CriaCarteira writes, opens a statement through Abre and
// leaves the widget to TearDown; the QPointer turns null when the widget is destroyed first, as
// after Escape in the print test.
class TelaExtrato : public ::testing::Test {
protected:
    void SetUp() override { c = CriaCarteira(); }
    // Deleting the null that a destroyed screen leaves in the QPointer does nothing, so tests that
    // close the screen themselves need no other care.
    void TearDown() override { delete t.data(); }

    // The date defaults to kPosicao, 30/06/2024, the day every due date in the portfolio is
    // counted from.
    void Abre(int cliente, const QDate& data = kPosicao)
    {
        t = new TfrmExtratoCliente(nullptr, cliente, data);
        ShowActive(t);
    }

    Carteira c;
    QPointer<TfrmExtratoCliente> t;
};

} // namespace

TEST_F(TelaExtrato, EveryCardNewestFirstWithWhatWasPaidReturnedAndIsOwed)
{
    Abre(c.ana);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("EXTRATO DO CLIENTE"));
    EXPECT_EQ(t->lblCliente->text(), QStringLiteral("%1 - ANA").arg(c.ana));
    EXPECT_EQ(t->lblEndereco->text(), QStringLiteral("RUA B, 10"));  // the register's "0" is no complement
    EXPECT_EQ(t->lblCidade->text(), QStringLiteral("FRANCA/SP"));
    EXPECT_EQ(t->lblTelefones->text(), QStringLiteral("(16)99999-0000"));
    EXPECT_EQ(t->lblVendedor->text(), QStringLiteral("CARLOS"));
    // Rows come newest emission first. Ages count from 30/06/2024: card 10, due 20/06, is 10 days
    // late and card 11, due 16/05, is 45. Card 11 holds 2 × 50,00 = 100,00, had 30,00 + 15,00 =
    // 45,00 paid and 50,00 returned, and owes the 25,00 its latest payment left.
    EXPECT_EQ(Linhas(t->DBGrid1),
              QStringList({QStringLiteral("21/05/2024 | 20/06/2024 | 1 | CARLOS | 10 | 100,00 | 0,00 | 0,00 | 100,00 | VENCIDA HÁ 10 DIAS"),
                           QStringLiteral("16/04/2024 | 16/05/2024 | 2 | MARCOS | 11 | 100,00 | 45,00 | 50,00 | 25,00 | VENCIDA HÁ 45 DIAS"),
                           QStringLiteral("31/01/2024 | 01/03/2024 | 1 | CARLOS | 12 | 30,00 | 30,00 | 0,00 | 0,00 | QUITADA")}));
    // what the customer still owes is what CONTAS A RECEBER counts: the pending cards
    EXPECT_EQ(t->lblValor->text(), QStringLiteral("230,00"));
    EXPECT_EQ(t->lblPago->text(), QStringLiteral("75,00"));
    // 125,00 is 100,00 + 25,00 owed on the two pending cards, not 230,00 − 75,00 = 155,00, because
    // the 50,00 returned on card 11 is neither paid nor owed.
    EXPECT_EQ(t->lblEmAberto->text(), QStringLiteral("125,00"));

    // the first card is selected: its item, no payment, no return
    EXPECT_EQ(Linhas(t->DBGrid2), QStringList({QStringLiteral("%1 | TOALHA DE BANHO | 100,00 | 1 | 100,00")
                                                   .arg(testdb::Scalar(QStringLiteral("select id from produtos")).toInt())}));
    // Grid 3 holds the card's payments and grid 4 its returns, both empty for card 10.
    EXPECT_EQ(t->DBGrid3->GridModel()->rowCount(), 0);
    EXPECT_EQ(t->DBGrid4->GridModel()->rowCount(), 0);

    // the card with two payments: oldest first, the last one's RESTA is what it owes
    ClickRow(t->DBGrid1, 4, QStringLiteral("11"));
    // The 01/06 payment was written before the 01/05 one, so this order comes from the payment
    // date, not from the insertion order.
    EXPECT_EQ(Linhas(t->DBGrid3),
              QStringList({QStringLiteral("01/05/2024 | 2 | PIX | COBRANÇA | 30,00 | 40,00 | "),
                           QStringLiteral("01/06/2024 | 2 | PIX | COBRANÇA | 15,00 | 25,00 | ")}));
    EXPECT_EQ(Linhas(t->DBGrid4), QStringList({QStringLiteral("01/06/2024 | 2 | TOALHA DE BANHO | 1 | 50,00 | 50,00")}));
    // The item's SUB-TOTAL keeps the 2 × 50,00 sold; the returned unit shows only in grid 4.
    EXPECT_EQ(Coluna(t->DBGrid2, QStringLiteral("SUB-TOTAL")), QStringList({QStringLiteral("100,00")}));
    Grab(t, QStringLiteral("extrato"));
}

TEST_F(TelaExtrato, AnotherDateAgesTheCardsAgainAndKeepsTheCardSelected)
{
    Abre(c.ana);
    ClickRow(t->DBGrid1, 4, QStringLiteral("11"));
    t->dtPosicao->setFocus();
    // On 16/05/2024 card 10, due 20/06, is not yet due, and card 11, due that very day, counts as
    // A VENCER rather than overdue; card 12 stays QUITADA.
    t->dtPosicao->setDate(QDate(2024, 5, 16));
    EXPECT_EQ(Coluna(t->DBGrid1, QStringLiteral("SITUAÇÃO")),
              QStringList({QStringLiteral("A VENCER"), QStringLiteral("A VENCER"), QStringLiteral("QUITADA")}));
    // Aging the cards again keeps card 11 as the current row, so its two payments stay in grid 3.
    EXPECT_EQ(t->memFichas->FieldByName(QStringLiteral("ficha")).AsString(), QStringLiteral("11"));
    EXPECT_EQ(t->DBGrid3->GridModel()->rowCount(), 2);
    // the figures do not depend on the date
    EXPECT_EQ(t->lblEmAberto->text(), QStringLiteral("125,00"));
}

TEST_F(TelaExtrato, ImprimirShowsTheStatementAndEscapeCloses)
{
    Abre(c.ana);
    PageModel paginas;
    {
        ui::ScriptedModal modal;
        // The scripted modal hands over the preview dialog; its page model is kept in paginas
        // before the dialog goes, and 0 is returned as the dialog's result.
        modal.Then([&](QDialog* d) {
            paginas = static_cast<ReportPreview*>(d)->Model();
            return 0;
        });
        t->btnImprimir->click();
        EXPECT_EQ(modal.Opened(), std::vector<QString>({QStringLiteral("frmPreview")}));
    }
    ASSERT_EQ(paginas.PageCount(), 1);
    EXPECT_EQ(paginas.Settings().title, QStringLiteral("Extrato do Cliente"));
    const QStringList texto = Texto(paginas);
    EXPECT_TRUE(texto.contains(QStringLiteral("16/04/2024 16/05/2024 2 MARCOS 11 100,00 45,00 50,00 25,00 VENCIDA HÁ 45 DIAS")))
        << texto.join(QLatin1Char('\n')).toStdString();
    // The last line counts the three cards and repeats the totals the labels show.
    EXPECT_EQ(texto.last(), QStringLiteral("TOTAL: 3 FICHA(S) 230,00 75,00 125,00"));

    QTest::keyClick(t, Qt::Key_Escape);
    // After DisposeClosed the QPointer must be null, so TearDown deletes nothing.
    DisposeClosed();
    EXPECT_TRUE(t.isNull());
}

TEST_F(TelaExtrato, ACustomerThatIsNotThereIsSaidAndNoScreenStays)
{
    ui::ScriptedMessages caixas;
    // A customer id absent from the register brings one warning and leaves the global
    // frmExtratoCliente null.
    AbreExtratoDoCliente(nullptr, 999999);
    ASSERT_EQ(caixas.Count(), 1);
    EXPECT_EQ(caixas.Last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(caixas.Last().text, QStringLiteral("Cliente 999999 não cadastrado."));
    EXPECT_EQ(frmExtratoCliente, nullptr);
}
