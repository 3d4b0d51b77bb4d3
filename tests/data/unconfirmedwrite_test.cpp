// A post the server did not answer in time may still be applied: it is said to be unknown, never
// sent again, and looked up once the connection is back, after the session that sent it has been
// put out of the way, so that what the look-up finds stays so.
#include <gtest/gtest.h>
#include <QThread>
#include <memory>
#include "data/query.h"
#include "data/transaction.h"
#include "tests/support/testdb.h"

namespace {

// The products as stored: "id:nome:preco" in the order of ids.
QString Stored()
{
    return testdb::Scalar(QStringLiteral("select coalesce(group_concat(concat_ws(':', id, nome, preco) order by id "
                                         "separator ' '), '') from produtos"))
        .toString();
}

// Gives a change made by a session that is still running time to show.
void WaitUntilStored(const QString& expected)
{
    for (int i = 0; i < 400 && Stored() != expected; ++i) QThread::msleep(25);
}

// A new product, the product renamed, or deleted, through the data set.
void Change(Query& q, PostKind kind)
{
    if (kind == PostKind::Deleted) return q.Delete();
    if (kind == PostKind::Inserted) {
        q.Append();
        q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("LÁPIS 2B"));
        q.FieldByName(QStringLiteral("preco")).SetAsFloat(0.1234);
        q.FieldByName(QStringLiteral("precoCusto")).SetAsFloat(0.05);
        q.FieldByName(QStringLiteral("ativo")).SetAsInteger(1);
        q.FieldByName(QStringLiteral("dataCadastro")).SetAsString(QStringLiteral("03/04/2024"));
        q.FieldByName(QStringLiteral("codigo")).SetAsString(QString(""));
    } else {
        q.Edit();
        q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("CADERNO A4"));
    }
    q.Post();
}

const QString kBefore = QStringLiteral("5:CADERNO:12.5");

TEST(UnconfirmedWrite, IsLookedUpAtTheNextConnectionAndTheAnswerHolds)
{
    struct Case {
        const char* name;
        PostKind change;
        bool inTransaction;
        bool appliedBeforeTheLookUp;  // the row lock is let go before the client connects again
        WriteOutcome outcome;         // what the look-up says (Unknown: the error says nothing is pending)
        int found;                    // the row it names
        QString after;
    };
    const Case cases[] = {
        {"insert applied late", PostKind::Inserted, false, true, WriteOutcome::Done, 6, kBefore + QStringLiteral(" 6:LÁPIS 2B:0.1234")},
        {"insert put out of the way", PostKind::Inserted, false, false, WriteOutcome::NotDone, 0, kBefore},
        {"edit applied late", PostKind::Edited, false, true, WriteOutcome::Done, 5, QStringLiteral("5:CADERNO A4:12.5")},
        {"delete put out of the way", PostKind::Deleted, false, false, WriteOutcome::NotDone, 0, kBefore},
        // inside a transaction the lost session takes the write back with it: nothing is unknown
        {"edit in a transaction", PostKind::Edited, true, true, WriteOutcome::Unknown, 0, kBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testdb::Clear({QStringLiteral("produtos")});
        testdb::Exec(QStringLiteral("insert into produtos (id, nome, preco, precoCusto, ativo, dataCadastro, codigo) "
                                    "values (5, 'CADERNO', 12.5, 7.25, 1, '01/02/2024', 'C1')"));
        DbSettings s = testdb::Settings();
        s.timeout = 3;  // the program's default is 30 s; the same path, shorter
        Connection client(s);
        Query q(nullptr, &client);
        q.SQL.Add(QStringLiteral("select * from produtos where id = 5"));
        q.Open();

        // another session holds every row and the gap after them, as a server too slow to answer would
        Connection blocker(testdb::Settings());
        auto hold = std::make_unique<Transaction>(blocker);
        blocker.run(QStringLiteral("select id from produtos where id >= 0 for update"), {});

        std::unique_ptr<Transaction> own;
        if (c.inTransaction) own = std::make_unique<Transaction>(client);
        quint64 number = 0;
        try {
            Change(q, c.change);
            ADD_FAILURE() << "the post was answered";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.connectionLost());
            EXPECT_EQ(e.outcomeUnknown(), !c.inTransaction);
            const QString expected = QStringLiteral("O servidor não respondeu em 3 s") +
                                     (c.inTransaction ? QString() : QStringLiteral(". ") + UnknownWriteMessage());
            EXPECT_EQ(e.message(), expected) << qPrintable(e.message());
            EXPECT_EQ(e.check() != 0, !c.inTransaction);
            number = e.check();
        }
        own.reset();
        // the row stays as it was before the post: to be looked up before it is written again
        EXPECT_EQ(q.Unconfirmed(), !c.inTransaction && c.change != PostKind::Deleted);
        EXPECT_EQ(q.RecordCount(), c.change == PostKind::Inserted ? 2 : 1);

        if (c.appliedBeforeTheLookUp) {
            hold.reset();
            WaitUntilStored(c.after);
        }
        client.run(QStringLiteral("select 1"), {});  // connects again: the old session goes, then the look-up
        const QVector<CheckedWrite> told = client.takeChecked();
        if (c.outcome == WriteOutcome::Unknown) {
            EXPECT_TRUE(told.isEmpty());
        } else {
            ASSERT_EQ(told.size(), 1);
            EXPECT_EQ(told[0].number, number);
            EXPECT_EQ(told[0].outcome, c.outcome);
            EXPECT_EQ(told[0].id.toInt(), c.found);
        }
        hold.reset();
        EXPECT_EQ(Stored(), c.after) << qPrintable(Stored());  // the look-up's answer holds once nothing holds the rows
        EXPECT_TRUE(client.takeChecked().isEmpty());  // told once
    }
}

} // namespace
