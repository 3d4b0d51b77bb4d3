// Statements grouped in a transaction stand or fall together, and so do the rows the data sets
// posted inside it.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include "data/datamodule.h"
#include "data/query.h"
#include "data/transaction.h"
#include "tests/support/testdb.h"

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdb::Clear({QStringLiteral("pedidocliente"), QStringLiteral("estoqueficha")});
        testdb::Exec(QStringLiteral(
            "insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, "
            "rota, dataCadastro, ativo) values (7, 1, '01', '2024-03-01', '2024-01-01', 0, 0, 0, 2, 3, now(), 0)"));
        testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt) values (7, 1, 2, 3)"));
    }
    // On the tests' own connection: the program's connection writes a route's rows only inside a guarded
    // write, and these are the transaction's own rules, under any connection.
    static void Run(const QString& sql)
    {
        Query q(nullptr, &testdb::Admin());
        q.SQL.Add(sql);
        q.ExecSQL();
    }
    static int Rows(const QString& table)
    {
        return testdb::Scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }
};

TEST_F(TransactionTest, CommittedStatementsStayAndAFailureUndoesThoseBeforeIt)
{
    {
        Transaction t(testdb::Admin());
        Run(QStringLiteral("delete from estoqueficha where idPedido=7"));
        EXPECT_THROW(Run(QStringLiteral("delete from tabela_que_nao_existe where id=7")), DbError);
    }
    EXPECT_EQ(Rows(QStringLiteral("estoqueficha")), 1);
    EXPECT_EQ(Rows(QStringLiteral("pedidocliente")), 1);

    {
        Transaction t(testdb::Admin());
        Run(QStringLiteral("delete from estoqueficha where idPedido=7"));
        Run(QStringLiteral("delete from pedidocliente where id=7"));
        t.Commit();
    }
    EXPECT_EQ(Rows(QStringLiteral("estoqueficha")), 0);
    EXPECT_EQ(Rows(QStringLiteral("pedidocliente")), 0);

    // the connection is back to committing each statement on its own
    testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt) values (8, 1, 2, 3)"));
    Run(QStringLiteral("delete from estoqueficha where idPedido=8"));
    EXPECT_EQ(Rows(QStringLiteral("estoqueficha")), 0);
}

// The rows a data set shows, "id nome modelo", in the database's order of ids.
QStringList Shown(const DataSet& ds)
{
    QStringList rows;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QStringList values;
        for (int f = 0; f < 3; ++f) values << ds.ValueAt(r, f).toString();
        rows << values.join(QLatin1Char(' '));
    }
    std::sort(rows.begin(), rows.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char(' '), 0, 0).toInt() < b.section(QLatin1Char(' '), 0, 0).toInt();
    });
    return rows;
}

const QString kLojas = QStringLiteral("select id, nome, modelo from lojas order by id");

// What the database holds, read afresh.
QStringList Stored()
{
    Query fresh;
    fresh.SQL.Add(kLojas);
    fresh.Open();
    return Shown(fresh);
}

class PostsInATransaction : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdb::Clear({QStringLiteral("lojas")});
        testdb::Exec(QStringLiteral("insert into lojas (id, nome, modelo) values (1, 'CAMINHÃO', 'ACCELO'), "
                                    "(2, 'VAN', 'SPRINTER'), (3, 'MOTO', 'CG')"));
    }
    static void Set(Query& q, const char* field, const char* value)
    {
        q.FieldByName(QString::fromLatin1(field)).SetAsString(QString::fromUtf8(value));
    }
    static int CurrentId(const Query& q) { return q.FieldByName(QStringLiteral("id")).AsInteger(); }
};

TEST_F(PostsInATransaction, ARollbackLeavesTheDataSetAsTheDatabaseIs)
{
    struct Case {
        const char* what;
        int at;  // the current row (by id) before the transaction
        std::function<void(Query&)> posts;
    };
    const Case cases[] = {
        {"append", 2, [](Query& q) { q.Append(); Set(q, "nome", "NOVA"); Set(q, "modelo", "M"); q.Post(); }},
        {"insert before the current row", 2, [](Query& q) { q.Insert(); Set(q, "nome", "NOVA"); Set(q, "modelo", "M"); q.Post(); }},
        {"edit", 2, [](Query& q) { q.Edit(); Set(q, "nome", "ALTERADA"); q.Post(); }},
        {"delete", 2, [](Query& q) { q.Delete(); }},
        {"insert, then edit the new row", 1,
         [](Query& q) {
             q.Append(); Set(q, "nome", "NOVA"); Set(q, "modelo", "M"); q.Post();
             q.Edit(); Set(q, "nome", "NOVA 2"); q.Post();
         }},
        {"edit, sort, delete another, begin an edit", 2,
         [](Query& q) {
             q.Edit(); Set(q, "nome", "ALTERADA"); q.Post();
             q.SetSort(QStringLiteral("nome DESC"));
             q.Locate(QStringLiteral("id"), 3);
             q.Delete();
             q.Edit(); Set(q, "nome", "NÃO GRAVADA");
         }},
        {"delete every row", 1, [](Query& q) { while (!q.IsEmpty()) q.Delete(); }},
        {"edit, then read again", 3, [](Query& q) { q.Edit(); Set(q, "modelo", "OUTRO"); q.Post(); q.Refresh(); }},
    };
    enum class End { Commit, Error, FailedCommit };
    for (const Case& c : cases) {
        for (End end : {End::Commit, End::Error, End::FailedCommit}) {
            SetUp();
            const std::string what = std::string(c.what) + (end == End::Commit ? " / commit" : end == End::Error ? " / error" : " / failed commit");
            Query q;
            q.SQL.Add(kLojas);
            q.Open();
            ASSERT_TRUE(q.Locate(QStringLiteral("id"), c.at)) << what;
            const QStringList before = Shown(q);
            try {
                Transaction t(q.GetConnection());
                c.posts(q);
                if (end == End::Error) throw DbError(QStringLiteral("falhou depois de gravar"));
                if (end == End::FailedCommit) {
                    // the session is gone before its COMMIT
                    Query own;
                    own.SQL.Add(QStringLiteral("select connection_id() as id"));
                    own.Open();
                    testdb::Exec(QStringLiteral("kill connection ") + own.FieldByName(QStringLiteral("id")).AsString());
                }
                t.Commit();
                EXPECT_EQ(end, End::Commit) << what;
            } catch (const DbError&) {
                EXPECT_NE(end, End::Commit) << what;
            }
            if (end == End::Commit) q.Cancel();  // an edit begun after the posts: the user drops it
            EXPECT_EQ(Shown(q), Stored()) << what;
            EXPECT_EQ(q.State(), DataSetState::Browse) << what;
            if (end == End::Commit) {
                EXPECT_NE(Shown(q), before) << what;
            } else {
                EXPECT_EQ(Shown(q), before) << what;
                EXPECT_EQ(CurrentId(q), c.at) << what;
            }
        }
    }
}

// A post taken back with its transaction takes what was typed with it; TypedRow, kept before, types
// it again over the row as it now is, and a second try stores it: an insert and an edit.
TEST_F(PostsInATransaction, WhatWasTypedIsTypedAgainAfterTheTransactionIsTakenBack)
{
    struct Case {
        const char* what;
        std::function<void(Query&)> types;
        QStringList stored;  // after the second try, without the ids (a rolled-back insert used one)
    };
    const Case cases[] = {
        {"insert", [](Query& q) { q.Append(); Set(q, "nome", "NOVA"); Set(q, "modelo", "M"); },
         {"CAMINHÃO ACCELO", "VAN SPRINTER", "MOTO CG", "NOVA M"}},
        {"edit", [](Query& q) { q.Locate(QStringLiteral("id"), 2); q.Edit(); Set(q, "modelo", "DAILY"); },
         {"CAMINHÃO ACCELO", "VAN DAILY", "MOTO CG"}},
    };
    const auto semId = [](QStringList rows) {
        for (QString& r : rows) r = r.section(QLatin1Char(' '), 1);
        return rows;
    };
    for (const Case& c : cases) {
        SetUp();
        Query q;
        q.SQL.Add(kLojas);
        q.Open();
        c.types(q);
        const DataSet::Typed digitado = q.TypedRow();
        try {
            Transaction t(q.GetConnection());
            q.Post();
            throw DbError(QStringLiteral("recusada no COMMIT"));
        } catch (const DbError&) {
        }
        EXPECT_FALSE(q.Editing()) << c.what;
        EXPECT_EQ(Shown(q), Stored()) << c.what;
        q.TypeAgain(digitado);
        EXPECT_TRUE(q.Editing()) << c.what;
        Transaction t(q.GetConnection());
        q.Post();
        t.Commit();
        EXPECT_EQ(semId(Stored()), c.stored) << c.what;
        EXPECT_EQ(Shown(q), Stored()) << c.what;
    }
    // nothing typed: nothing to type again
    Query q;
    q.SQL.Add(kLojas);
    q.Open();
    q.TypeAgain(q.TypedRow());
    EXPECT_EQ(q.State(), DataSetState::Browse);
}

// A transaction whose session is lost is over, even for a caller that goes on after the error: its
// next statements are refused rather than run on their own in a new session, and nothing stays.
TEST_F(PostsInATransaction, OnceItsSessionIsLostNothingMoreOfItIsSent)
{
    Query q;
    q.SQL.Add(kLojas);
    q.Open();
    Query own;
    own.SQL.Add(QStringLiteral("select connection_id() as id"));
    own.Open();
    Transaction t(q.GetConnection());
    q.Locate(QStringLiteral("id"), 1);
    q.Edit();
    Set(q, "nome", "ANTES DA QUEDA");
    q.Post();
    testdb::Exec(QStringLiteral("kill connection ") + own.FieldByName(QStringLiteral("id")).AsString());
    EXPECT_THROW(own.Open(), DbError);  // the loss is met, and the caller goes on
    q.Locate(QStringLiteral("id"), 2);
    q.Edit();
    Set(q, "nome", "DEPOIS DA QUEDA");
    try {
        q.Post();
        ADD_FAILURE() << "posted on its own";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), Transaction::InterruptedMessage());
    }
    q.Cancel();
    EXPECT_THROW(t.Commit(), DbError);
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("1 CAMINHÃO ACCELO"), QStringLiteral("2 VAN SPRINTER"),
                                     QStringLiteral("3 MOTO CG")}));
    EXPECT_EQ(Shown(q), Stored());
}

TEST_F(PostsInATransaction, AnInnerTransactionIsAPartOfTheOuterOne)
{
    Query q;
    q.SQL.Add(kLojas);
    q.Open();
    Connection& connection = q.GetConnection();

    // the inner part taken back, the outer one committed
    {
        Transaction outer(connection);
        q.Locate(QStringLiteral("id"), 1);
        q.Edit();
        Set(q, "nome", "DE FORA");
        q.Post();
        try {
            Transaction inner(connection);
            q.Locate(QStringLiteral("id"), 2);
            q.Delete();
            throw DbError(QStringLiteral("falhou"));
        } catch (const DbError&) {
        }
        outer.Commit();
    }
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("1 DE FORA ACCELO"), QStringLiteral("2 VAN SPRINTER"),
                                     QStringLiteral("3 MOTO CG")}));
    EXPECT_EQ(Shown(q), Stored());

    // the inner part committed, the outer one taken back: nothing stays, even what a data set gone
    // meanwhile posted
    try {
        Transaction outer(connection);
        {
            Transaction inner(connection);
            q.Locate(QStringLiteral("id"), 3);
            q.Delete();
            Query other;
            other.SQL.Add(kLojas);
            other.Open();
            other.Append();
            Set(other, "modelo", "M");
            other.Post();
            inner.Commit();
        }
        throw DbError(QStringLiteral("falhou"));
    } catch (const DbError&) {
    }
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("1 DE FORA ACCELO"), QStringLiteral("2 VAN SPRINTER"),
                                     QStringLiteral("3 MOTO CG")}));
    EXPECT_EQ(Shown(q), Stored());

    // both have ended: a post stands on its own again (another connection sees it at once)
    q.Append();
    Set(q, "modelo", "M");
    q.Post();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from lojas")).toInt(), 4);
}

} // namespace
