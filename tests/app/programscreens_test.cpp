// The screens the main window's buttons open, as the program wires them.
#include <gtest/gtest.h>
#include "app/program.h"
#include "registers/tfrmcadcliente.h"
#include "routes/tfrmcadrota.h"
#include "sales/tfrmnovavenda.h"
#include "sales/tfrmpedidos.h"
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdb.h"
#include "widgets/scriptedui.h"

namespace {

// Clicking the route register's kit button opens the kit register inside it, so Opened lists both
// in opening order. The global frmCadRota must be null again once the opener returns.
TEST(ProgramScreens, RotasOpensTheRouteRegisterAndItsKitButtonTheKitRegister)
{
    testdb::Clear({QStringLiteral("usuarios"), QStringLiteral("rotas"), QStringLiteral("cadKits")});
    ui::ScriptedModal modal;
    modal.Drive([](QDialog* d) { static_cast<TfrmCadRota*>(d)->AdvGlowButton1->click(); });
    ui::ScriptedMessages msgs;
    // The opener returns only after the modal screens it started have closed, which is why the
    // driver's handler is registered first.
    ProgramScreens().CadRota(nullptr);
    EXPECT_EQ(modal.Opened(), std::vector<QString>({"frmCadRota", "frmCadKits"}));
    EXPECT_EQ(msgs.Count(), 0);
    EXPECT_EQ(frmCadRota, nullptr);
}

TEST(ProgramScreens, PedidosOpensTheOrdersBrowserAndDespesasTheRouteList)
{
    testdb::Clear({QStringLiteral("rotas"), QStringLiteral("usuarios"), QStringLiteral("pedidocliente"),
                   QStringLiteral("estoqueficha")});
    const ScreenOpeners s = ProgramScreens();
    // One opener per case, with the screen name Opened must report and the window title it must
    // show.
    struct Case { ScreenOpeners::Opener opener; const char* screen; const char* caption; };
    const Case cases[] = {
        {s.Pedidos, "frmPedidos", "PEDIDOS"},
        {s.Despesas, "frmDespesas", "DESPESAS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Checks the opener is set before calling it, so a missing one fails the case instead of
        // being called.
        ASSERT_TRUE(c.opener);
        // The message and modal drivers are created inside the loop, so each case's Opened list
        // and message count start empty.
        ui::ScriptedMessages msgs;
        ui::ScriptedModal modal;
        QString caption;
        modal.Drive([&](QDialog* d) {
            // The caption is read before Escape closes the dialog.
            caption = d->windowTitle();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        c.opener(nullptr);
        // The closed screens are disposed before the next case opens its own.
        DisposeClosed();
        EXPECT_EQ(modal.Opened(), std::vector<QString>({QString::fromLatin1(c.screen)}));
        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(msgs.Count(), 0);
    }
}

// The customer register shows its statement button both when opened from the main window and when
// reached through orders, new sale and customer.
TEST(ProgramScreens, TheNewSaleOpensTheCustomerRegisterWithItsStatementAsTheMainWindowDoes)
{
    testdb::Clear({QStringLiteral("usuarios"), QStringLiteral("rotas"), QStringLiteral("clientes"),
                   QStringLiteral("pedidocliente"), QStringLiteral("estoqueficha")});
    // Route 1's idRef is 2, which is MARIA APARECIDA's user id. The orders lookup therefore lists
    // it as "ROTA NORTE - MARIA APARECIDA".
    testdb::Exec(QStringLiteral("insert into usuarios (id, nome, login, senha, nivel, ativo, loja) values "
                                "(2, 'MARIA APARECIDA', 'MARIA', 'S2', '5', 1, 'MATRIZ')"));
    testdb::Exec(QStringLiteral("insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values "
                                "(1, 'ROTA NORTE', 'JANEIRO', 2, 1, 1, 0, 0)"));
    const ScreenOpeners s = ProgramScreens();
    bool extratoNoPrincipal = false, extratoNaVenda = false;
    ui::ScriptedMessages msgs;
    ui::ScriptedModal modal;
    modal.Drive([&](QDialog* d) {
        extratoNoPrincipal = !static_cast<TfrmCadCliente*>(d)->btnExtrato->isHidden();
        static_cast<TfrmModelo*>(d)->Close();
    });
    s.CadCliente(nullptr);
    // Each chained handler is used for the next dialog in turn. Each button click opens the next
    // screen inside the one before, which gives the four-entry Opened list checked below.
    modal.Drive([](QDialog* d) {
             auto* pedidos = static_cast<TfrmPedidos*>(d);
             // A failed ASSERT here leaves only this lambda. The test still fails, and the later
             // expectations report what did not open.
             ASSERT_TRUE(pedidos->DBLookupComboBox1->PickText(QStringLiteral("ROTA NORTE - MARIA APARECIDA")));
             pedidos->AdvGlowButton1->click();
             pedidos->Close();
         })
        .Drive([](QDialog* d) {
            static_cast<TfrmNovaVenda*>(d)->AdvGlowButton1->click();
            static_cast<TfrmModelo*>(d)->Close();
        })
        .Drive([&](QDialog* d) {
            extratoNaVenda = !static_cast<TfrmCadCliente*>(d)->btnExtrato->isHidden();
            static_cast<TfrmModelo*>(d)->Close();
        });
    s.Pedidos(nullptr);
    DisposeClosed();
    EXPECT_EQ(modal.Opened(), std::vector<QString>({"frmCadCliente", "frmPedidos", "frmNovaVenda", "frmCadCliente"}));
    EXPECT_TRUE(extratoNoPrincipal);
    EXPECT_TRUE(extratoNaVenda);
    EXPECT_EQ(msgs.Count(), 0);
}

TEST(ProgramScreens, PrestacaoDeContasOpensTheSettlementWhileItIsShown)
{
    testdb::Clear({QStringLiteral("rotas")});
    const ScreenOpeners s = ProgramScreens();
    ASSERT_TRUE(s.PrestacaoDeContas);
    ui::ScriptedModal modal;
    bool referencia = false;
    modal.Drive([&](QDialog* d) {
        // The global must point at the dialog while it is shown. After the opener returns it must
        // be null again.
        referencia = frmPrestacaoDeContas == d;
        static_cast<TfrmModelo*>(d)->Close();
    });
    s.PrestacaoDeContas(nullptr);
    EXPECT_EQ(modal.Opened(), std::vector<QString>({QStringLiteral("frmPrestacaoDeContas")}));
    EXPECT_TRUE(referencia);
    EXPECT_EQ(frmPrestacaoDeContas, nullptr);
}

} // namespace
