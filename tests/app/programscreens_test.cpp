// What the main window's buttons open, through the program's table of screens.
#include <gtest/gtest.h>
#include "app/program.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdb.h"

namespace {

TEST(ProgramScreens, PedidosOpensTheOrdersBrowserAndDespesasTheRouteList)
{
    testdb::Clear({QStringLiteral("rotas"), QStringLiteral("usuarios"), QStringLiteral("pedidocliente"),
                   QStringLiteral("estoqueficha")});
    const ScreenOpeners s = ProgramScreens();
    struct Case { ScreenOpeners::Opener opener; const char* screen; const char* caption; };
    const Case cases[] = {
        {s.Pedidos, "frmPedidos", "PEDIDOS"},
        {s.Despesas, "frmDespesas", "DESPESAS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_TRUE(c.opener);
        ui::ScriptedMessages msgs;
        ui::ScriptedModal modal;
        QString caption;
        modal.Drive([&](QDialog* d) {
            caption = d->windowTitle();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        c.opener(nullptr);
        DisposeClosed();
        EXPECT_EQ(modal.Opened(), std::vector<QString>({QString::fromLatin1(c.screen)}));
        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(msgs.Count(), 0);
    }
}

} // namespace
