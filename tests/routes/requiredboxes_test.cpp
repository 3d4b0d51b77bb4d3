// A column the server requires, left empty in a register, is refused before the post naming the box
// as the screen captions it, and nothing is stored.
#include <QPointer>
#include "routes/tfrmcadrota.h"
#include "tests/routes/routesdriver.h"

namespace {

TEST(RequiredBoxes, AnEmptyBoxIsNamedByItsCaption)
{
    ClearRoutes();
    ArrangeSellersAndVehicles();
    struct Case { const char* empty; const char* message; };
    const Case cases[] = {
        {"edtKmInicial", "Preencha o campo KM INICIAL."},
        {"edtKmFinal", "Preencha o campo KM FINAL."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.empty);
        // The opener passed in does nothing, and the QPointer turns null if the screen destroys
        // itself, so the delete at the loop's end never touches a freed screen.
        QPointer<TfrmCadRota> t = new TfrmCadRota(nullptr, [](QWidget*) {});
        ShowActive(t);
        t->btnNovo->click();
        Type(t->edtRota, QStringLiteral("CAMPINAS"));
        ASSERT_TRUE(t->dblVendedor->PickText(QStringLiteral("JOAO PEREIRA")));
        ASSERT_TRUE(t->dblVeiculo->PickText(QStringLiteral("FIORINO BRANCA")));
        // Both kilometre boxes are filled before one is emptied, so each case lacks exactly one
        // box and the message can name only that one.
        Type(t->edtKmInicial, QStringLiteral("48210"));
        Type(t->edtKmFinal, QStringLiteral("48900"));
        auto* vazia = t->findChild<QLineEdit*>(QString::fromLatin1(c.empty));
        ASSERT_TRUE(vazia);
        Type(vazia, QString());

        // Messages are captured only from here, so the count covers what Salvar raises and nothing
        // from the typing above.
        ui::ScriptedMessages msgs;
        t->btnSalvar->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
        EXPECT_EQ(QApplication::focusWidget(), vazia);
        // The query still in Insert and an empty table together show that the refusal came before
        // the post.
        EXPECT_EQ(t->qryRota->State(), DataSetState::Insert);
        EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from rotas")).toInt(), 0);
        // Cancelar takes the query out of Insert before the screen is deleted and the next case
        // starts.
        t->btnCancelar->click();
        delete t.data();
    }
}

} // namespace
