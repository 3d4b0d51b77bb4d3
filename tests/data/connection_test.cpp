// The connection: opened by the first statement, reported once when lost, back at the next one.
#include <gtest/gtest.h>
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

} // namespace
