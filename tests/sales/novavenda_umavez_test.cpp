// A card line inserted while the COMMIT is held back on its way to the server (a relay between the
// program and the server holds it longer than the program waits): Inserir clicked again with the
// same product and quantity, as told, adds the quantity once — one line with the first quantity —
// whichever lands first, the held COMMIT or the repeat; another quantity is another Inserir.
#include <QPointer>
#include "sales/tfrmnovavenda.h"
#include "tests/sales/salesdata.h"
#include "tests/support/relay.h"
#include "tests/support/screendriver.h"

namespace {

using namespace salesdata;

const QString kSemResposta = QStringLiteral("O servidor não respondeu em 3 s. Não foi possível confirmar se a gravação "
                                            "foi feita. Confira antes de gravar de novo.");
const QString kJaFeita = QStringLiteral("A gravação já tinha sido feita. Gravar de novo como um novo lançamento?");

class CardLineOnce : public ::testing::Test {
protected:
    void SetUp() override
    {
        Arrange();
        testdb::Exec(QStringLiteral("drop trigger if exists recusa_ficha"));
        via = std::make_unique<ViaRelay>();
    }
    void TearDown() override
    {
        delete t.data();
        DisposeClosed();
        via.reset();
    }
    void Open(qint64 card)
    {
        delete t.data();
        t = new TfrmNovaVenda(nullptr, 3, card, [] {}, [](QWidget*) {});
        ShowActive(t);
    }
    void Quantity(const QString& qt)
    {
        t->edtQt->setFocus();
        t->edtQt->selectAll();
        QTest::keyClicks(t->edtQt, qt);
    }
    // Inserir with the COMMIT held `seconds`: the user is told it cannot be confirmed.
    void InsertUnanswered(double seconds)
    {
        ui::ScriptedMessages msgs;
        via->relay.HoldNext(QStringLiteral("COMMIT"), seconds);
        t->btnInserir->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, kSemResposta);
    }
    QPointer<TfrmNovaVenda> t;
    std::unique_ptr<ViaRelay> via;
};

TEST_F(CardLineOnce, InserirRepeatedAsToldAddsTheQuantityOnceWhicheverLandsFirst)
{
    struct Case {
        const char* name;
        bool originalFirst;  // the held COMMIT lands before the repeat; else the repeat first
        const char* checked;
    };
    const Case cases[] = {
        {"the held COMMIT lands first", true, "A gravação foi feita."},
        {"the repeat lands first", false, "A gravação não foi feita."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 card = Card(3, 2, 10, QStringLiteral("04"), QDateTime::currentDateTime());
        Open(card);
        ASSERT_TRUE(t->DBLookupComboBox1->PickText(QStringLiteral("CANETA")));
        Quantity(QStringLiteral("3"));
        InsertUnanswered(c.originalFirst ? 4.5 : 10);
        if (c.originalFirst) ASSERT_TRUE(via->relay.WaitSent(15000));

        ui::ScriptedMessages msgs;
        t->btnInserir->click();  // as told: the same line again
        ASSERT_GE(msgs.Count(), 1);
        if (c.originalFirst) EXPECT_EQ(msgs.Shown().front().text, kJaFeita);
        EXPECT_TRUE(msgs.Last().text.endsWith(QString::fromUtf8(c.checked))) << msgs.Last().text.toStdString();
        if (!c.originalFirst) ASSERT_TRUE(via->relay.WaitSent(15000));  // the late COMMIT, of a session killed
        EXPECT_EQ(Lines(card), QStringLiteral("1x3@10"));
        EXPECT_EQ(GridColumn(t->DBGrid1, 3), QStringList({"3,00"}));

        // another quantity is another Inserir, added to the line
        msgs.Clear();
        Quantity(QStringLiteral("2"));
        t->btnInserir->click();
        EXPECT_EQ(msgs.Count(), 0);
        EXPECT_EQ(Lines(card), QStringLiteral("1x5@10"));
    }
}

} // namespace
