// The ways into the receivables screens: the main window's button for the office's levels, and
// the customer's statement from the customer register, the orders browser and NÃO COBRADAS.
#include <gtest/gtest.h>
#include <QMenu>
#include <QPointer>
#include "receivables/ui/tfrmextratocliente.h"
#include "registers/tfrmcadcliente.h"
#include "sales/tfrmpedidos.h"
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "tests/frame/framedriver.h"
#include "tests/receivables/ui/tela_receber.h"
#include "tests/settlement/prestacaodriver.h"

using namespace telareceber;

// Each login's button must be shown and enabled only for the office users, and a click must reach
// the opener exactly once.
TEST(AberturasReceber, ContasAReceberIsOnTheMainWindowForTheOfficeOnly)
{
    ArrangeUsers();
    struct Caso { const char* login; const char* senha; bool ve; };
    // admin and ana see the button; the seller CARLOS does not.
    const Caso casos[] = {{"admin", "SENHA1", true}, {"ana", "SENHA2", true}, {"CARLOS", "SENHA5", false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.login);
        int aberturas = 0;
        ScreenOpeners openers;
        // The opener is replaced by a counter, so clicking opens no real screen.
        openers.ContasAReceber = [&](QWidget*) { ++aberturas; };
        ui::ScriptedMessages msgs;
        auto p = LoggedInAs(QString::fromLatin1(k.login), QString::fromLatin1(k.senha), openers);
        ASSERT_TRUE(p->LoggedIn());
        // The button state is refreshed explicitly before it is checked.
        p->ActionList1Update();
        EXPECT_EQ(p->btnContasAReceber->isHidden(), !k.ve);
        EXPECT_EQ(p->btnContasAReceber->isEnabled(), k.ve);
        EXPECT_EQ(p->btnContasAReceber->text(), QStringLiteral("Contas a Receber"));
        if (k.ve) p->btnContasAReceber->click();
        EXPECT_EQ(aberturas, k.ve ? 1 : 0);
    }
}

namespace {

class AberturasDoExtrato : public ::testing::Test {
protected:
    // Every test starts from a freshly built book.
    void SetUp() override { c = CriaCarteira(); }
    // What the screens asked to open: the customer of each statement.
    std::vector<qint64> pedidos;
    // The returned opener records the customer id it is asked for and checks that an owning widget
    // was passed.
    std::function<void(QWidget*, qint64)> Anota()
    {
        return [this](QWidget* owner, qint64 idCliente) {
            EXPECT_TRUE(owner);
            pedidos.push_back(idCliente);
        };
    }
    // The entry is looked up by object name; a missing one is reported with that name.
    static QAction* Entrada(QWidget* tela, const QString& nome)
    {
        auto* a = tela->findChild<QAction*>(nome);
        EXPECT_TRUE(a) << nome.toStdString();
        return a;
    }
    Carteira c;
};

} // namespace

// The statement is reached three ways: the button on a grid row, the Extrato1 menu action, and the
// button again from the record page. Each call must pass its own customer.
TEST_F(AberturasDoExtrato, TheCustomerRegisterByItsButtonAndItsMenu)
{
    QPointer<TfrmCadCliente> t = new TfrmCadCliente(nullptr, Anota());
    ShowActive(t);
    ClickRow(t->DBGrid1, 1, QStringLiteral("BETO"));
    t->btnExtrato->click();
    ClickRow(t->DBGrid1, 1, QStringLiteral("DINO"));
    Entrada(t, QStringLiteral("Extrato1"))->trigger();
    // from the record page, the customer shown there
    ClickRow(t->DBGrid1, 1, QStringLiteral("ELZA"));
    // Return opens the record page (index 0), and the button then uses the customer shown there.
    QTest::keyClick(t->DBGrid1, Qt::Key_Return);
    ASSERT_EQ(t->PageControl1->currentIndex(), 0);
    t->btnExtrato->click();
    EXPECT_EQ(pedidos, std::vector<qint64>({c.beto, c.dino, c.elza}));
    EXPECT_EQ(t->btnExtrato->text(), QStringLiteral("Extrato do Cliente"));
    delete t.data();

    // without an opener there is no way to the statement
    QPointer<TfrmCadCliente> sem = new TfrmCadCliente(nullptr);
    EXPECT_TRUE(sem->btnExtrato->isHidden());
    EXPECT_EQ(sem->Extrato1, nullptr);
    delete sem.data();
}

TEST_F(AberturasDoExtrato, TheOrdersBrowserByTheMenuOfACardsCustomer)
{
    QPointer<TfrmPedidos> t = new TfrmPedidos(nullptr, Anota());
    ShowActive(t);
    // A wide date range and every seller make sure card 30 is listed. Its menu must open the
    // statement of the card's customer, CIDA.
    t->dt1->setDate(QDate(2024, 1, 1));
    t->dt2->setDate(kPosicao);
    ASSERT_TRUE(t->DBLookupComboBox1->PickText(QStringLiteral("<< TODAS >>")));
    ClickRow(t->DBGrid1, 1, QStringLiteral("30"));
    Entrada(t, QStringLiteral("Extrato1"))->trigger();
    EXPECT_EQ(pedidos, std::vector<qint64>({c.cida}));
    delete t.data();
}

TEST(AberturasReceber, NaoCobradasOpensTheStatementOfTheCardsCustomer)
{
    const RotasDeExemplo r = CriaRotasDeExemplo();
    AberturasPrestacao aberturas;
    // The real opener is used here, so the statement comes up as a modal dialog. The handler reads
    // which customer it shows.
    aberturas.ExtratoDaFicha = AbreExtratoDaFicha;
    QPointer<TfrmPrestacaoDeContas> t = new TfrmPrestacaoDeContas(nullptr, aberturas);
    ShowActive(t);
    // route 4 is settled: card 007 of ANA, sold on route 1, was not collected
    ASSERT_EQ(GridColumn(t->DBGrid18, 0), QStringList({QStringLiteral("7")}));
    qint64 aberto = 0;
    ui::ScriptedModal modal;
    modal.Then([&](QDialog* d) {
        auto* e = qobject_cast<TfrmExtratoCliente*>(d);
        if (e) aberto = e->idCliente;
        return 0;
    });
    QAction* extrato = t->findChild<QAction*>(QStringLiteral("ExtratoDoCliente1"));
    ASSERT_TRUE(extrato);
    extrato->trigger();
    // Exactly one modal opens, and it is the statement.
    EXPECT_EQ(modal.Opened(), std::vector<QString>({QStringLiteral("frmExtratoCliente")}));
    EXPECT_EQ(aberto, r.ana);
    // The global frmExtratoCliente is expected to stay null after the dialog closes.
    EXPECT_EQ(frmExtratoCliente, nullptr);
    delete t.data();
}
