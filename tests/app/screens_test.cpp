// The screens the main window's buttons open, as the program wires them.
#include <gtest/gtest.h>
#include "app/program.h"
#include "routes/tfrmcadrota.h"
#include "tests/support/testdb.h"
#include "widgets/scriptedui.h"

// Clicking the route register's kit button opens the kit register inside it. Opened therefore
// records both, and frmCadRota is null again once the call returns.
TEST(ProgramScreens, RotasOpensTheRouteRegisterAndItsKitButtonTheKitRegister)
{
    testdb::Clear({QStringLiteral("usuarios"), QStringLiteral("rotas"), QStringLiteral("cadKits")});
    ui::ScriptedModal modal;
    modal.Drive([](QDialog* d) { static_cast<TfrmCadRota*>(d)->AdvGlowButton1->click(); });
    ui::ScriptedMessages msgs;
    ProgramScreens().CadRota(nullptr);
    EXPECT_EQ(modal.Opened(), std::vector<QString>({"frmCadRota", "frmCadKits"}));
    EXPECT_EQ(msgs.Count(), 0);
    EXPECT_EQ(frmCadRota, nullptr);
}
