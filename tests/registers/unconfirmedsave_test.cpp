// A register's Salvar that the server did not answer in time: the user is told it cannot be
// confirmed, and the next Salvar looks it up before anything is written again, so the product is
// never stored twice. Given up with Cancelar, it is told after the next action that reconnects.
#include <QScopeGuard>
#include <QThread>
#include <memory>
#include "data/datamodule.h"
#include "data/transaction.h"
#include "registers/tfrmcadproduto.h"
#include "tests/registers/productsdriver.h"

namespace {

const QString kNome = QStringLiteral("VELA AROMATICA");
const QString kSemResposta = QStringLiteral("O servidor não respondeu em 3 s. Não foi possível confirmar se a gravação "
                                            "foi feita. Confira antes de gravar de novo.");

int Stored() { return testdb::Scalar(QStringLiteral("select count(*) from produtos where nome = ?"), {kNome}).toInt(); }

// The product screen on a connection that waits 3 s for the server (the program's default is
// 30 s; the same path, shorter), with a new product typed in it.
class UnconfirmedSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        DbSettings s = testdb::Settings();
        s.timeout = 3;
        module = std::make_unique<TDataModule1>(s);
        before = DataModule1;
        DataModule1 = module.get();
    }
    void TearDown() override
    {
        hold.reset();
        delete t.data();
        DataModule1 = before;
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
    // Another session holds every product row and the gap after them: the insert waits for it
    // beyond the timeout, as on a server too slow to answer.
    void HoldTheRows()
    {
        blocker = std::make_unique<Connection>(testdb::Settings());
        hold = std::make_unique<Transaction>(*blocker);
        blocker->run(QStringLiteral("select id from produtos where id >= 0 for update"), {});
    }

    std::unique_ptr<TDataModule1> module;
    TDataModule1* before = nullptr;
    QPointer<TfrmCadProduto> t;
    std::unique_ptr<Connection> blocker;
    std::unique_ptr<Transaction> hold;
};

TEST_F(UnconfirmedSave, TheNextSalvarLooksTheProductUpAndNeverStoresItTwice)
{
    struct Case {
        const char* name;
        bool frozen;  // the server frozen (it applies the insert when it wakes), else the rows held
                      // until the look-up has put the insert out of the way
        bool stored;  // what the look-up finds
        const char* told;
    };
    const Case cases[] = {
        {"frozen server", true, true, "A gravação foi feita. O registro foi lido de novo do servidor."},
        {"rows held", false, false, "A gravação não foi feita. Confira os dados e clique em Salvar para gravar."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.frozen && !testdb::CanControlServer()) continue;  // the test server is not ours to freeze
        NewProduct();
        if (c.frozen) testdb::FreezeServer();
        else HoldTheRows();
        auto thaw = qScopeGuard([&] { if (c.frozen) testdb::ThawServer(); });

        ui::ScriptedMessages msgs;
        t->btnSalvar->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, kSemResposta);
        EXPECT_EQ(t->qryProduto->State(), DataSetState::Insert);  // the typed product stays on the screen
        EXPECT_EQ(t->edtNome->text(), kNome);

        if (c.frozen) {
            testdb::ThawServer();
            thaw.dismiss();
            for (int i = 0; i < 400 && Stored() == 0; ++i) QThread::msleep(25);  // the woken server stores it
        }
        msgs.Clear();
        t->btnSalvar->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.told));
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        hold.reset();
        EXPECT_EQ(Stored(), c.stored ? 1 : 0);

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
    }
}

TEST_F(UnconfirmedSave, GivenUpItIsToldAfterTheNextActionThatReconnects)
{
    NewProduct();
    HoldTheRows();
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
    hold.reset();
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(GridColumn(t->DBGrid1, 1), QStringList({"CANETA AZUL"}));
    msgs.Clear();
    t->btnPesquisar->click();
    EXPECT_EQ(msgs.Count(), 0);  // told once
}

} // namespace
