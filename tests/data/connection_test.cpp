// The connection: opened by the first statement, reported once when lost, back at the next one.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QScopeGuard>
#include "data/datamodule.h"
#include "data/query.h"
#include "tests/support/testdb.h"

namespace {

int count(const QString& table)
{
    Query q;
    q.SQL.Add(QStringLiteral("select count(*) as n from ") + table);
    q.Open();
    return q.FieldByName(QStringLiteral("n")).AsInteger();
}

TEST(Connection, OpensAtTheFirstStatement)
{
    TDataModule1 module(testdb::Settings());
    EXPECT_FALSE(module.UniConnection1.isOpen());
    Query q(nullptr, &module.UniConnection1);
    q.SQL.Add(QStringLiteral("select @@session.sql_mode as m, @@character_set_connection as cs"));
    q.Open();
    EXPECT_TRUE(module.UniConnection1.isOpen());
    EXPECT_FALSE(q.FieldByName(QStringLiteral("m")).AsString().contains(QStringLiteral("ONLY_FULL_GROUP_BY")));
    EXPECT_EQ(q.FieldByName(QStringLiteral("cs")).AsString(), QStringLiteral("utf8mb4"));
}

TEST(Connection, WrongPasswordIsAClearErrorWithoutThePassword)
{
    DbSettings s = testdb::Settings();
    s.password = QStringLiteral("senha-errada-123");
    Connection c(s);
    try {
        c.run(QStringLiteral("select 1"), {});
        FAIL() << "connected";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Access denied"))) << qPrintable(e.message());
        EXPECT_FALSE(e.message().contains(s.password));
    }
}

TEST(Connection, UnreachableServerFailsQuickly)
{
    DbSettings s = testdb::Settings();
    s.port = 1;  // nothing listens there
    Connection c(s);
    EXPECT_THROW(c.run(QStringLiteral("select 1"), {}), DbError);
}

TEST(Connection, ServerStoppedUnderAnOpenConnection)
{
    if (!testdb::CanControlServer()) GTEST_SKIP() << "the test server is not ours to stop";
    testdb::Clear({QStringLiteral("fornecedores")});
    Query ins;
    ins.SQL.Add(QStringLiteral("insert into fornecedores (nome) values (:n)"));
    ins.ParamByName(QStringLiteral("n")).SetAsString(QStringLiteral("GRAVADO ANTES"));
    ins.ExecSQL();
    EXPECT_EQ(count(QStringLiteral("fornecedores")), 1);

    testdb::StopServer();
    try {
        count(QStringLiteral("fornecedores"));
        ADD_FAILURE() << "no error with the server stopped";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionLost());
        EXPECT_FALSE(e.message().isEmpty());
    }
    // still down: each statement reports the failure, none hangs
    EXPECT_THROW(count(QStringLiteral("fornecedores")), DbError);

    testdb::StartServer();
    EXPECT_EQ(count(QStringLiteral("fornecedores")), 1);  // reconnected; the committed row is there
}

TEST(Connection, AFrozenServerIsReportedOnceAndTheNextStatementConnectsAgain)
{
    if (!testdb::CanControlServer()) GTEST_SKIP() << "the test server is not ours to stop";
    testdb::Clear({QStringLiteral("fornecedores")});
    DbSettings s = testdb::Settings();
    s.timeout = 3;  // the program's default is 30 s; the same path, shorter
    Connection c(s);
    c.run(QStringLiteral("insert into fornecedores (nome) values ('ANTES')"), {});

    testdb::FreezeServer();
    auto thaw = qScopeGuard([] { testdb::ThawServer(); });
    QElapsedTimer waited;
    waited.start();
    try {
        c.run(QStringLiteral("select count(*) from fornecedores"), {});
        ADD_FAILURE() << "an answer from a frozen server";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O servidor não respondeu em 3 s"));
        EXPECT_TRUE(e.connectionLost());
    }
    RecordProperty("frozen_server_wait_ms", int(waited.elapsed()));
    EXPECT_FALSE(c.isOpen());  // given up: the next statement connects again
    testdb::ThawServer();
    thaw.dismiss();

    QSqlQuery q = c.run(QStringLiteral("select count(*) from fornecedores"), {});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST(Connection, AServerThatDefaultsToOtherQuotingRulesIsPutRight)
{
    if (!testdb::CanControlServer()) GTEST_SKIP() << "the server's modes are not ours to change";
    testdb::Clear({QStringLiteral("fornecedores")});
    const QString before = testdb::Scalar(QStringLiteral("select @@global.sql_mode")).toString();
    testdb::Exec(QStringLiteral("set global sql_mode = concat(@@global.sql_mode, ',NO_BACKSLASH_ESCAPES,ANSI')"));
    auto restore = qScopeGuard([&] { testdb::Exec(QStringLiteral("set global sql_mode = ?"), {before}); });
    Connection c(testdb::Settings());
    const QString text = QStringLiteral("\\' or \"1\"=\"1\" -- ");
    c.run(QStringLiteral("insert into fornecedores (nome) values (?)"), {text});
    QSqlQuery q = c.run(QStringLiteral("select nome, @@session.sql_mode from fornecedores where nome = ?"), {text});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), text);
    EXPECT_FALSE(q.value(1).toString().contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
    EXPECT_FALSE(q.value(1).toString().contains(QStringLiteral("ANSI_QUOTES")));
}

} // namespace
