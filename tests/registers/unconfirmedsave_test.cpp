// A register's Salvar whose COMMIT the server did not answer in time (a relay between the program
// and the server holds it back): the user is told it cannot be confirmed, and the next Salvar
// looks it up by the save's operation key before anything is written again, so the product is
// never stored twice — whether the held COMMIT lands before the look-up or the look-up puts it out
// of the way first. Given up with Cancelar, it is told after the next action that reconnects.
#include <QScopeGuard>
#include <QThread>
#include <memory>
#include "data/datamodule.h"
#include "registers/tfrmcadproduto.h"
#include "tests/registers/productsdriver.h"
#include "tests/support/relay.h"

namespace {

const QString kNome = QStringLiteral("VELA AROMATICA");
const QString kSemResposta = QStringLiteral("O servidor não respondeu em 3 s. Não foi possível confirmar se a gravação "
                                            "foi feita. Confira antes de gravar de novo.");

int Stored() { return testdb::Scalar(QStringLiteral("select count(*) from produtos where nome = ?"), {kNome}).toInt(); }

// The product screen on a connection through a relay that waits 3 s for the server (the program's
// default is 30 s; the same path, shorter), with a new product typed in it.
class UnconfirmedSave : public ::testing::Test {
protected:
    void SetUp() override { via = std::make_unique<ViaRelay>(3); }
    void TearDown() override
    {
        delete t.data();
        via.reset();
    }
    void NewProduct()
    {
        ArrangeProducts({{10, "CANETA AZUL", 1.2, 2.5, 1}});
        delete t.data();
        t = new TfrmCadProduto(nullptr);
        ShowActive(t);
        t->btnNovo->click();
        for (auto [box, text] : {std::pair{t->edtNome, "vela aromatica"}, {t->edtPrecoC, "3,25"}, {t->edtPrecoV, "8,9"}}) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::fromUtf8(text));
        }
        ASSERT_TRUE(t->dblFornecedor->PickText(QStringLiteral("ATACADO NORTE")));
    }

    std::unique_ptr<ViaRelay> via;
    QPointer<TfrmCadProduto> t;
};

TEST_F(UnconfirmedSave, TheNextSalvarLooksTheProductUpAndNeverStoresItTwice)
{
    struct Case {
        const char* name;
        bool landsFirst;  // the held COMMIT reaches the server before the look-up; else the look-up
                          // kills its session first and it never lands
        const char* told;
    };
    const Case cases[] = {
        {"the held COMMIT lands first", true, "A gravação foi feita. O registro foi lido de novo do servidor."},
        {"the look-up comes first", false, "A gravação não foi feita. Confira os dados e clique em Salvar para gravar."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProduct();
        via->relay.HoldNext(QStringLiteral("COMMIT"), c.landsFirst ? 4.5 : 10);

        ui::ScriptedMessages msgs;
        t->btnSalvar->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, kSemResposta);
        EXPECT_EQ(t->qryProduto->State(), DataSetState::Insert);  // the typed product stays on the screen
        EXPECT_EQ(t->edtNome->text(), kNome);

        if (c.landsFirst) {
            ASSERT_TRUE(via->relay.WaitSent(15000));
            EXPECT_EQ(Stored(), 1);
        }
        msgs.Clear();
        t->btnSalvar->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.told));
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        if (!c.landsFirst) ASSERT_TRUE(via->relay.WaitSent(15000));  // sent to a session killed: nothing
        EXPECT_EQ(Stored(), c.landsFirst ? 1 : 0);

        msgs.Clear();
        t->btnSalvar->click();  // stored: Salvar is off and does nothing; not stored: it stores now
        EXPECT_EQ(msgs.Count(), 0);
        EXPECT_EQ(Stored(), 1);
        EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat_ws('|', precoCusto, preco, idFornecedor) from produtos "
                                                "where nome = ?"),
                                 {kNome})
                      .toString(),
                  QStringLiteral("3.25|8.9|2"));
        // the list shows the stored product selected, as after any save
        EXPECT_FALSE(t->qryProduto->Active());
        EXPECT_EQ(t->PageControl1->currentIndex(), 1);
        EXPECT_EQ(t->qryLista->FieldByName(QStringLiteral("nome")).AsString(), kNome);
        EXPECT_EQ(t->lblSituacao->text(), QStringLiteral("Registro salvo."));
        EXPECT_FALSE(t->btnSalvar->isEnabled());
        // the save's operation key, with who and what, is what the look-up read
        EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from operacoes where acao = 'inclusão em produtos' and "
                                                "registro = (select id from produtos where nome = ?)"),
                                 {kNome})
                      .toInt(),
                  1);
    }
}

TEST_F(UnconfirmedSave, GivenUpItIsToldAfterTheNextActionThatReconnects)
{
    NewProduct();
    via->relay.HoldNext(QStringLiteral("COMMIT"), 10);
    ui::ScriptedMessages msgs;
    t->btnSalvar->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, kSemResposta);
    t->btnCancelar->click();
    EXPECT_EQ(msgs.Count(), 1);  // nothing reached the server: nothing to tell yet

    msgs.Clear();
    t->btnPesquisar->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Conferida no servidor a gravação que não pôde ser confirmada (inclusão "
                                               "em produtos). A gravação não foi feita."));
    EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
    ASSERT_TRUE(via->relay.WaitSent(15000));
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(GridColumn(t->DBGrid1, 1), QStringList({"CANETA AZUL"}));
    msgs.Clear();
    t->btnPesquisar->click();
    EXPECT_EQ(msgs.Count(), 0);  // told once
}

} // namespace
