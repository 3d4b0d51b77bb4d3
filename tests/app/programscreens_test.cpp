// The main window's buttons open the subsystems' screens the program gives them.
#include <gtest/gtest.h>
#include "app/program.h"
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "tests/support/testdb.h"
#include "widgets/scriptedui.h"

namespace {

TEST(ProgramScreens, PrestacaoDeContasOpensTheSettlementWhileItIsShown)
{
    testdb::Clear({QStringLiteral("rotas")});
    const ScreenOpeners s = ProgramScreens();
    ASSERT_TRUE(s.PrestacaoDeContas);
    ui::ScriptedModal modal;
    bool referencia = false;
    modal.Drive([&](QDialog* d) {
        referencia = frmPrestacaoDeContas == d;
        static_cast<TfrmModelo*>(d)->Close();
    });
    s.PrestacaoDeContas(nullptr);
    EXPECT_EQ(modal.Opened(), std::vector<QString>({QStringLiteral("frmPrestacaoDeContas")}));
    EXPECT_TRUE(referencia);
    EXPECT_EQ(frmPrestacaoDeContas, nullptr);
}

} // namespace
