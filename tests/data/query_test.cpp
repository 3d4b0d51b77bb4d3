// Statements, parameters and reading through the dataset layer against the real server.
#include <gtest/gtest.h>
#include "data/datamodule.h"
#include "data/query.h"
#include "tests/support/testdb.h"

namespace {

// SetUp seeds five products: PRODUTO i with preco i * 1.5 (1.5 to 7.5) and ativo i % 2 (1, 0, 1,
// 0, 1). The navigation, locate and sort cases below are worked out from these values.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdb::Clear({QStringLiteral("produtos"), QStringLiteral("usuarios"), QStringLiteral("pedidocliente")});
        for (int i = 1; i <= 5; ++i)
            testdb::Exec(QStringLiteral("INSERT INTO produtos (nome, preco, ativo, dataCadastro) VALUES (?, ?, ?, ?)"),
                         {QStringLiteral("PRODUTO %1").arg(i), i * 1.5, i % 2, QStringLiteral("01/12/2026")});
    }
};

TEST_F(QueryTest, LinesJoinInOrderAndParametersRepeat)
{
    Query q;
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select * from produtos"));
    q.SQL.Add(QStringLiteral("where (1=1)"));
    q.SQL.Add(QStringLiteral("and (id = :n or preco = :n * 1.5)"));
    q.SQL.Add(QStringLiteral("order by id"));
    // Lines are joined with a single \n and no trailing break.
    EXPECT_EQ(q.SQL.Text(), QStringLiteral("select * from produtos\nwhere (1=1)\nand (id = :n or preco = :n * 1.5)\norder by id"));
    // :n appears twice but is listed once, and ParamByName("N") below finds it regardless of case.
    EXPECT_EQ(q.ParamNames(), QStringList{QStringLiteral("n")});
    q.ParamByName(QStringLiteral("N")).SetAsInteger(3);
    q.Open();
    // n = 3 matches id 3, and 3 * 1.5 = 4.5 is the preco of that same product, so there is exactly
    // one row.
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("PRODUTO 3"));
    // An unknown name throws instead of creating a parameter.
    EXPECT_THROW(q.ParamByName(QStringLiteral("other")), DbError);
}

TEST_F(QueryTest, ParameterKindsBind)
{
    Query q;
    // :nothing is never given a value, so z reads back null. h is bound first although it appears
    // last.
    q.SQL.Add(QStringLiteral("select :t as t, :i as i, :f as f, :d as d, :dt as dt, :v as v, :nothing as z,"));
    q.SQL.Add(QStringLiteral("cast(:h as time) as h"));
    q.ParamByName(QStringLiteral("h")).SetValue(QTime(8, 15, 30));
    q.ParamByName(QStringLiteral("t")).SetAsString(QStringLiteral("texto"));
    q.ParamByName(QStringLiteral("i")).SetAsInteger(42);
    q.ParamByName(QStringLiteral("f")).SetAsFloat(12.5);
    q.ParamByName(QStringLiteral("d")).SetAsDate(QDate(2026, 12, 1));
    q.ParamByName(QStringLiteral("dt")).SetAsDateTime(QDateTime(QDate(2026, 12, 1), QTime(8, 30, 15)));
    q.ParamByName(QStringLiteral("v")).SetValue(QVariant(7));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("t")).AsString(), QStringLiteral("texto"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("i")).AsInteger(), 42);
    EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("f")).AsFloat(), 12.5);
    EXPECT_EQ(q.FieldByName(QStringLiteral("d")).AsDate(), QDate(2026, 12, 1));
    EXPECT_EQ(q.FieldByName(QStringLiteral("dt")).AsDateTime(), QDateTime(QDate(2026, 12, 1), QTime(8, 30, 15)));
    EXPECT_EQ(q.FieldByName(QStringLiteral("v")).AsInteger(), 7);
    // The time cast comes back as a Time field whose display text includes seconds.
    EXPECT_EQ(q.FieldByName(QStringLiteral("h")).Kind(), FieldKind::Time);
    EXPECT_EQ(q.FieldByName(QStringLiteral("h")).AsTime(), QTime(8, 15, 30));
    EXPECT_EQ(q.FieldByName(QStringLiteral("h")).DisplayText(), QStringLiteral("08:15:30"));
    // A null field reads as empty text and as 0 rather than throwing.
    EXPECT_TRUE(q.FieldByName(QStringLiteral("z")).IsNull());
    EXPECT_EQ(q.FieldByName(QStringLiteral("z")).AsString(), QString());
    EXPECT_EQ(q.FieldByName(QStringLiteral("z")).AsInteger(), 0);
}

TEST_F(QueryTest, PlaceholdersInsideQuotesAndCommentsAreText)
{
    QStringList names;
    const QString out = SubstituteParams(
        QStringLiteral("select ':a', \"b:c\", `x:y` -- :d\n, :e /* :f */ , '10:30', 'it''s :g', :h_1"), names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("e"), QStringLiteral("h_1")}));
    EXPECT_EQ(out, QStringLiteral("select ':a', \"b:c\", `x:y` -- :d\n, ? /* :f */ , '10:30', 'it''s :g', ?"));
}

TEST_F(QueryTest, UserTextIsStoredAndFoundLiterally)
{
    // The texts cover quotes, accents, a four-byte emoji, a backslash, % and _, and a text that
    // would end the statement if pasted into the SQL.
    const QStringList texts = {QStringLiteral("JOÃO D'ÁVILA"), QStringLiteral("AÇÃO"), QStringLiteral("ñandu"),
                               QStringLiteral("feliz 😀"), QStringLiteral("a\\b"), QStringLiteral("50% off"),
                               QStringLiteral("x_y"), QStringLiteral("'; drop table produtos; --")};
    for (const QString& t : texts) {
        Query ins;
        // One parameter is used twice, and the single SetAsString below fills both places.
        ins.SQL.Add(QStringLiteral("insert into usuarios (nome, login) values (:nome, :nome)"));
        ins.ParamByName(QStringLiteral("nome")).SetAsString(t);
        ins.ExecSQL();
        EXPECT_EQ(ins.RowsAffected(), 1);
    }
    for (const QString& t : texts) {
        Query q;
        q.SQL.Add(QStringLiteral("select nome from usuarios where nome = :nome"));
        q.ParamByName(QStringLiteral("nome")).SetAsString(t);
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1) << qPrintable(t);
        EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), t);
    }
    // a search for "%" + text + "%" with like finds the text itself, and "_" and "%" match any character
    Query like;
    like.SQL.Add(QStringLiteral("select nome from usuarios where nome like :p"));
    // The apostrophe inside the pattern is bound as data, and only JOÃO D'ÁVILA matches.
    like.ParamByName(QStringLiteral("p")).SetAsString(QStringLiteral("%'ÁVILA%"));
    like.Open();
    EXPECT_EQ(like.RecordCount(), 1);
    // produtos still holds 5 rows, so the last text was stored as data and not run.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from produtos")).toInt(), 5);
}

TEST_F(QueryTest, NavigationCountsAndLocate)
{
    Query q;
    q.SQL.Add(QStringLiteral("select id, nome, preco from produtos order by id"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 5);
    EXPECT_EQ(q.RecNo(), 1);
    QStringList seen;
    // After the loop RecNo is on the last row, 5, although Eof is true.
    for (q.First(); !q.Eof(); q.Next()) seen << q.FieldByName(QStringLiteral("nome")).AsString();
    EXPECT_EQ(seen.size(), 5);
    EXPECT_EQ(seen.last(), QStringLiteral("PRODUTO 5"));
    EXPECT_EQ(q.RecNo(), 5);
    // Field names match regardless of case in Locate too.
    EXPECT_TRUE(q.Locate(QStringLiteral("NOME"), QStringLiteral("PRODUTO 2")));
    EXPECT_EQ(q.RecNo(), 2);
    // preco 6.0 is 4 * 1.5, which is PRODUTO 4.
    EXPECT_TRUE(q.Locate(QStringLiteral("preco"), 6.0));
    EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("PRODUTO 4"));
    EXPECT_FALSE(q.Locate(QStringLiteral("nome"), QStringLiteral("NENHUM")));
    EXPECT_EQ(q.RecNo(), 4);  // a failed locate stays put
    EXPECT_THROW(q.FieldByName(QStringLiteral("nada")), DbError);

    Query empty;
    empty.SQL.Add(QStringLiteral("select * from produtos where id < 0"));
    empty.Open();
    EXPECT_TRUE(empty.Eof());
    // An empty result has RecNo 0, and its fields read empty instead of throwing.
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_EQ(empty.FieldByName(QStringLiteral("nome")).AsString(), QString());
}

TEST_F(QueryTest, RefreshKeepsTheRowAndSeesNewData)
{
    Query q;
    q.SQL.Add(QStringLiteral("select * from produtos order by id"));
    int refreshed = 0;
    // Counts AfterRefresh emissions, which must be exactly one per Refresh.
    QObject::connect(&q, &DataSet::AfterRefresh, [&] { ++refreshed; });
    q.Open();
    q.Locate(QStringLiteral("nome"), QStringLiteral("PRODUTO 4"));
    testdb::Exec(QStringLiteral("update produtos set preco = 99 where nome = 'PRODUTO 4'"));
    testdb::Exec(QStringLiteral("delete from produtos where nome = 'PRODUTO 1'"));
    // After the delete, PRODUTO 4 moves from the fourth to the third row. Refresh must still leave
    // the cursor on it and show the new preco.
    q.Refresh();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(q.RecordCount(), 4);
    EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("PRODUTO 4"));
    EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("preco")).AsFloat(), 99);
}

TEST_F(QueryTest, ClientSideSort)
{
    Query q;
    q.SQL.Add(QStringLiteral("select * from produtos order by id"));
    q.Open();
    q.Locate(QStringLiteral("nome"), QStringLiteral("PRODUTO 2"));
    // preco DESC orders the products 5, 4, 3, 2, 1, so PRODUTO 2 stays current but is now record
    // 4.
    q.SetSort(QStringLiteral("preco DESC"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("PRODUTO 2"));  // same row
    EXPECT_EQ(q.RecNo(), 4);
    q.First();
    EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("PRODUTO 5"));
    // The ativo 0 group holds PRODUTO 2 and 4, and nome DESC puts PRODUTO 4 first.
    q.SetSort(QStringLiteral("ativo ASC, nome DESC"));
    q.First();
    EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("PRODUTO 4"));
}

TEST_F(QueryTest, ErrorsCarryTheServerTextAndStatement)
{
    Query q;
    q.SQL.Add(QStringLiteral("select * from tabela_que_nao_existe"));
    try {
        q.Open();
        FAIL() << "no error";
    } catch (const DbError& e) {
        // the office reads what to do; the server's own text is kept beside it
        EXPECT_TRUE(e.message().contains(QStringLiteral("retaguarda-admin atualizar"))) << qPrintable(e.message());
        // The server's own text must still name the missing table, and the statement must be the
        // exact text that was sent.
        EXPECT_TRUE(e.serverText().contains(QStringLiteral("tabela_que_nao_existe"))) << qPrintable(e.serverText());
        EXPECT_EQ(e.code(), 1146);
        EXPECT_EQ(e.statement(), q.SQL.Text());
        EXPECT_FALSE(e.connectionLost());
    }
    // A failed open leaves the query inactive, and the same object is reused below after
    // SQL.Clear.
    EXPECT_FALSE(q.Active());
    // the connection is still good
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select count(*) as n from produtos"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("n")).AsInteger(), 5);
}

TEST_F(QueryTest, GroupedStatementsRunAsOnOlderServers)
{
    // a column neither grouped nor aggregated: refused under ONLY_FULL_GROUP_BY, which the session drops
    Query q;
    // group by ativo gives the groups 0 and 1, hence two rows. nome is neither grouped nor
    // aggregated.
    q.SQL.Add(QStringLiteral("select ativo, nome, sum(preco) as total from produtos group by ativo order by ativo"));
    ASSERT_NO_THROW(q.Open());
    EXPECT_EQ(q.RecordCount(), 2);
    // while strict mode stays: a too-long text is refused, not cut
    Query ins;
    ins.SQL.Add(QStringLiteral("insert into municipios (iduf, nome) values (1, :n)"));
    // The test expects 80 characters to be too long for municipios.nome, and the insert to throw
    // instead of storing a cut text.
    ins.ParamByName(QStringLiteral("n")).SetAsString(QString(80, QLatin1Char('X')));
    EXPECT_THROW(ins.ExecSQL(), DbError);
}

} // namespace
