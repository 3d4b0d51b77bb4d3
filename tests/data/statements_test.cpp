// What reaches the server: user values only ever as values, text the scanner cannot read in step
// with the server refused before it is sent, one statement per text.
#include <gtest/gtest.h>
#include <QSqlError>
#include "data/datamodule.h"
#include "data/errorlog.h"
#include "data/query.h"
#include "data/sqlliteral.h"
#include "tests/support/testdb.h"

namespace {

// Values a user could type or paste, each aimed at some way out of a literal.
const QStringList& HostileValues()
{
    // Each test uses these by index, storing value i under login "h<i>", so a row is always found
    // by its login and never by the value under test. The last two entries are runs of 240 quotes
    // and 120 backslashes.
    static const QStringList values = {
        QStringLiteral("O'BRIEN"), QStringLiteral("O'BRIEN\\"), QStringLiteral("\\"), QStringLiteral("\\'"),
        QStringLiteral("\\\\'"), QStringLiteral("'' OR 1=1"), QStringLiteral("' OR '1'='1"),
        QStringLiteral("\\' OR 1=1 -- "), QStringLiteral("x'; DROP TABLE usuarios; --"),
        QStringLiteral("\"; DELETE FROM usuarios; #"), QStringLiteral("*/ DELETE FROM usuarios /*"),
        QStringLiteral("/*! DELETE FROM usuarios */"), QStringLiteral("# comentário"), QStringLiteral("-- comentário"),
        QStringLiteral("--x"), QStringLiteral("a\nb\r\nc"), QString(QChar(0)) + QStringLiteral("nul"),
        QStringLiteral("ctrl-z \x1a"), QStringLiteral("tab\there"), QStringLiteral("50% off"), QStringLiteral("x_y"),
        QStringLiteral("%_%"), QStringLiteral("?"), QStringLiteral(":nome"), QStringLiteral("::nome"),
        QStringLiteral("`crase`"), QStringLiteral("0x41"), QStringLiteral("X'41'"), QStringLiteral("_utf8mb4'x'"),
        QStringLiteral("N'x'"), QStringLiteral("JOÃO D'ÁVILA"), QStringLiteral("ñandu Å ÿ"),
        QStringLiteral("feliz 😀 \U0001F4A9"), QStringLiteral("\u202Eabc"), QStringLiteral("e\u0301"),
        QStringLiteral("linha\u2028separada"), QStringLiteral("\u00A0no-break"), QStringLiteral("¿¡"),
        QStringLiteral("\\%"), QStringLiteral("\\_"), QStringLiteral("a\\b\\\\c"), QStringLiteral("fim\\"),
        QStringLiteral(";"), QStringLiteral("select 1; select 2"), QStringLiteral("NULL"), QStringLiteral(""),
        QStringLiteral(" "), QString(240, QLatin1Char('\'')), QString(120, QLatin1Char('\\')),
    };
    return values;
}

class StatementsTest : public ::testing::Test {
protected:
    // Every test in this fixture starts from the state testdb::Clear leaves usuarios and
    // logconexao in, so the counts that expect 0 or an exact number are not thrown off by earlier
    // tests.
    void SetUp() override { testdb::Clear({QStringLiteral("usuarios"), QStringLiteral("logconexao")}); }
};

TEST_F(StatementsTest, HostileValuesAreStoredAndFoundLiterally)
{
    const QStringList& values = HostileValues();
    for (int i = 0; i < values.size(); ++i) {
        Query ins;
        ins.SQL.Add(QStringLiteral("insert into usuarios (login, nome) values (:login, :nome)"));
        ins.ParamByName(QStringLiteral("login")).SetAsString(QStringLiteral("h%1").arg(i));
        // The value reaches the statement only through SetAsString on a placeholder, never joined
        // into the SQL text.
        ins.ParamByName(QStringLiteral("nome")).SetAsString(values[i]);
        ins.ExecSQL();
    }
    // One row per value shows that no value split the insert into extra statements or removed
    // rows.
    ASSERT_EQ(testdb::Scalar(QStringLiteral("select count(*) from usuarios")).toInt(), values.size());
    int literal = 0;
    for (int i = 0; i < values.size(); ++i) {
        const QString& v = values[i];
        Query q;
        q.SQL.Add(QStringLiteral("select login, nome from usuarios where login = :login"));
        q.ParamByName(QStringLiteral("login")).SetAsString(QStringLiteral("h%1").arg(i));
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1) << i;
        EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), v) << i;
        // found by equality (binary, so no other row matches by collation) and as "%" + text + "%"
        Query eq;
        eq.SQL.Add(QStringLiteral("select login from usuarios where binary nome = :nome"));
        eq.ParamByName(QStringLiteral("nome")).SetAsString(v);
        eq.Open();
        EXPECT_EQ(eq.RecordCount(), 1) << i;
        Query like;
        like.SQL.Add(QStringLiteral("select login from usuarios where nome like :nome"));
        // The value's own % and _ are left in the pattern, so values such as "50% off" or "%_%"
        // may match other rows too; Locate only checks that this login is among the results.
        like.ParamByName(QStringLiteral("nome")).SetAsString(QLatin1Char('%') + v + QLatin1Char('%'));
        like.Open();
        EXPECT_TRUE(like.Locate(QStringLiteral("login"), QStringLiteral("h%1").arg(i))) << i;
        // A value counts only if it was read back unchanged and found by equality exactly once;
        // the check after the loop requires this of every value.
        if (q.FieldByName(QStringLiteral("nome")).AsString() == v && eq.RecordCount() == 1) ++literal;
    }
    EXPECT_EQ(literal, values.size());
    // RecordProperty adds these counts to gtest's XML report as properties of this test.
    RecordProperty("hostile_values", int(values.size()));
    RecordProperty("stored_literally", literal);
}

TEST_F(StatementsTest, LikeSearchesABackslashLiterallyAndKeepsTheWildcards)
{
    struct Row { const char* login; const char* nome; };
    for (const Row& r : {Row{"a", "O'BRIEN\\"}, Row{"b", "O'BRIEN"}, Row{"c", "C:\\TEMP\\X"}, Row{"d", "C:TEMPX"},
                         Row{"e", "50% OFF"}, Row{"f", "500 OFF"}})
        testdb::Exec(QStringLiteral("insert into usuarios (login, nome) values (?, ?)"),
                     {QString::fromUtf8(r.login), QString::fromUtf8(r.nome)});
    struct Case { const char* pattern; const char* found; };
    // Each pattern lists the logins it must find, joined in login order. In C++ text "%O'BRIEN\\%"
    // is %O'BRIEN\% and must find only a, so a backslash is literal. "5_0%" finds only f, because
    // in "50% OFF" the third character is '%', not '0'.
    const Case cases[] = {
        {"%O'BRIEN\\%", "a"},  {"%O'BRIEN%", "ab"},  {"%\\TEMP\\%", "c"}, {"C:_TEMP_X", "c"},
        {"%:TEMP%", "d"},      {"50% OFF", "ef"},    {"5_0%", "f"},      {"%\\", "a"},
    };
    for (const Case& c : cases) {
        Query q;
        q.SQL.Add(QStringLiteral("select login from usuarios"));
        q.SQL.Add(QStringLiteral("where (1=1)"));
        q.SQL.Add(QStringLiteral("and nome like :p"));
        q.SQL.Add(QStringLiteral("order by login"));
        q.ParamByName(QStringLiteral("p")).SetAsString(QString::fromUtf8(c.pattern));
        q.Open();
        QString found;
        for (q.First(); !q.Eof(); q.Next()) found += q.FieldByName(QStringLiteral("login")).AsString();
        EXPECT_EQ(found, QString::fromUtf8(c.found)) << c.pattern;
    }
    // a statement with its own escape character keeps it
    Query own;
    // With the statement's own escape character, "50!%%" means a literal "50%" followed by
    // anything, which only e matches; the layer must not replace that escape.
    own.SQL.Add(QStringLiteral("select login from usuarios where nome like :p escape '!'"));
    own.ParamByName(QStringLiteral("p")).SetAsString(QStringLiteral("50!%%"));
    own.Open();
    ASSERT_EQ(own.RecordCount(), 1);
    EXPECT_EQ(own.FieldByName(QStringLiteral("login")).AsString(), QStringLiteral("e"));
}

// Each statement returns columns a and b; every placeholder gets the same hostile value, which must
// come back as itself wherever the server reads a value.
TEST_F(StatementsTest, TheScannerReadsTheTextAsTheServerDoes)
{
    // The value holds quotes and a comma, so if it were pasted into the text instead of bound, it
    // would close a literal and add a column; it must come back whole.
    const QString v = QStringLiteral("x' , 'SQL");
    struct Case { const char* sql; const char* a; const char* b; };
    // A null a or b means that column must return v itself; otherwise it must return the given
    // text.
    const Case cases[] = {
        {"select :a as a # it's a comment\n, :b as b", nullptr, nullptr},
        {"select :a as a -- it's a comment\n, :b as b", nullptr, nullptr},
        {"select :a as a --\t'\n, :b as b", nullptr, nullptr},
        {"select 5--:a as a, :b as b", "5", nullptr},             // "--" before a non-blank is two minus signs
        {"select /*! :a as a, */ :b as b", nullptr, nullptr},     // run by the server: read as statement
        {"select /* :a ' */ 'c' as a, :b as b", "c", nullptr},    // a comment: left alone
        {"select 'it''s :a' as a, :b as b", "it's :a", nullptr},
        {"select 'a\\'' as a, :b as b", "a'", nullptr},
        {"select 'a\\\\' as a, :b as b", "a\\", nullptr},
        {"select \"d\\\"q:a\" as a, :b as b", "d\"q:a", nullptr},
        {"select 'z' as `a:b'c`, :b as b", "z", nullptr},
        {"select ':x\\'; delete from usuarios -- ' as a, :b as b", ":x'; delete from usuarios -- ", nullptr},
        {"select x'41' as a, :b as b", "A", nullptr},
        {"select :a as a, :b as b;", nullptr, nullptr},           // a final ";" alone is one statement
        {"select :a as a, :b as b; -- done", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Query q;
        q.SQL.SetText(QString::fromUtf8(c.sql));
        for (const QString& name : q.ParamNames()) q.ParamByName(name).SetAsString(v);
        // In "select 5--:a" the scanner must see 5 - -:a; with a set to "3" the server computes 5
        // - -3 = 8, the result checked below.
        if (QString::fromUtf8(c.sql).startsWith(QLatin1String("select 5--"))) q.ParamByName(QStringLiteral("a")).SetAsString(QStringLiteral("3"));
        ASSERT_NO_THROW(q.Open()) << c.sql;
        EXPECT_EQ(q.RecordCount(), 1) << c.sql;
        const QString a = q.Fields(0).AsString();
        if (QString::fromUtf8(c.sql).startsWith(QLatin1String("select 5--"))) EXPECT_EQ(a, QStringLiteral("8")) << c.sql;
        else EXPECT_EQ(a, c.a ? QString::fromUtf8(c.a) : v) << c.sql;
        EXPECT_EQ(q.FieldByName(QStringLiteral("b")).AsString(), c.b ? QString::fromUtf8(c.b) : v) << c.sql;
    }
}

TEST_F(StatementsTest, TextThatCannotBeReadSafelyIsNotSent)
{
    testdb::Exec(QStringLiteral("insert into usuarios (login, nome) values ('x', 'FICA')"));
    // Each text has an unclosed literal, quoted name or comment, a version comment, or more than
    // one statement. In C++ "select 'a\\' as a" is select 'a\' as a, where the backslash escapes
    // the closing quote, leaving the literal open.
    const char* refused[] = {
        "select 'open",
        "select \"open",
        "select 1 as `open",
        "select 1 /* open",
        "select 'a\\' as a",
        "select /*! 1 as a",
        "select /*!50000 1 as a */",
        "select /*M! 1 as a */",
        "select /*!100100 1 as a */",
        "select /*! /* inside */ 1 */",
        "select 1; select 2",
        "delete from usuarios; select 1",
        "select 1;;delete from usuarios",
        "update usuarios set nome = 'MUDOU'; # and then\ndelete from usuarios",
    };
    for (const char* sql : refused) {
        Query q;
        q.SQL.SetText(QString::fromUtf8(sql));
        try {
            q.ExecSQL();
            ADD_FAILURE() << "sent: " << sql;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Comando não enviado: "))) << sql << " " << qPrintable(e.message());
            // The error carries the exact text that was refused, as SetText stored it.
            EXPECT_EQ(e.statement(), q.SQL.Text());
        }
    }
    // The row inserted at the start still reads "FICA", so none of the refused updates or deletes
    // reached the server.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select nome from usuarios")).toString(), QStringLiteral("FICA"));
    RecordProperty("statements_refused", int(std::size(refused)));
}

TEST_F(StatementsTest, TheConnectionTakesOneStatementPerTextToo)
{
    // past the layer's own check, straight through the driver: the server refuses the second one
    Query warm;
    warm.SQL.Add(QStringLiteral("select 1"));
    // The warm query makes the layer connect first; database() with open set to false then only
    // looks up the connection by name.
    warm.Open();
    QSqlQuery raw(QSqlDatabase::database(DataModule1->UniConnection1.connectionName(), false));
    EXPECT_FALSE(raw.exec(QStringLiteral("insert into usuarios (login) values ('um'); insert into usuarios (login) values ('dois')")));
    // The count of 0 shows that the first insert did not run either, not just the second.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from usuarios")).toInt(), 0);
}

TEST_F(StatementsTest, ASessionThatStopsReadingEscapesIsClosed)
{
    Query set;
    set.SQL.Add(QStringLiteral("set session sql_mode = concat(@@session.sql_mode, ',NO_BACKSLASH_ESCAPES')"));
    // Asking to stop reading backslash escapes must throw DbError.
    EXPECT_THROW(set.ExecSQL(), DbError);
    // the next statement has a session of its own again, and a backslash is a backslash
    Query ins;
    ins.SQL.Add(QStringLiteral("insert into usuarios (login, nome) values ('b', :nome)"));
    // The value starts with a backslash and a quote; reading it back unchanged below shows the
    // backslash was sent escaped under the session's normal mode.
    ins.ParamByName(QStringLiteral("nome")).SetAsString(QStringLiteral("\\' or 1=1 -- "));
    ins.ExecSQL();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select nome from usuarios where login = 'b'")).toString(),
              QStringLiteral("\\' or 1=1 -- "));
    Query mode;
    mode.SQL.Add(QStringLiteral("select @@session.sql_mode as m"));
    mode.Open();
    EXPECT_FALSE(mode.FieldByName(QStringLiteral("m")).AsString().contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
}

TEST_F(StatementsTest, AValueBeyondTheServersPacketLimitGetsAClearMessage)
{
    const qint64 limit = testdb::Scalar(QStringLiteral("select @@max_allowed_packet")).toLongLong();
    Query ins;
    ins.SQL.Add(QStringLiteral("insert into usuarios (login, nome) values ('grande', :nome)"));
    // Every 'x' is one byte in UTF-8, so the value alone runs 10 bytes past max_allowed_packet.
    ins.ParamByName(QStringLiteral("nome")).SetAsString(QString(int(limit + 10), QLatin1Char('x')));
    try {
        ins.ExecSQL();
        FAIL() << "sent";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("O valor é grande demais para o servidor"))) << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains(QStringLiteral("max_allowed_packet")));
        // The error must not be reported as a lost connection; the count of 0 below shows the
        // connection still answers and the insert did not happen.
        EXPECT_FALSE(e.connectionLost());
    }
    // the connection is still there
    Query q;
    q.SQL.Add(QStringLiteral("select count(*) as n from usuarios"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("n")).AsInteger(), 0);
}

TEST_F(StatementsTest, NullDatesAndTimesAreSentAsNull)
{
    Query ins;
    // Both placeholders take invalid values, one through SetAsDate and one through SetValue with a
    // QTime; each must bind as NULL, not as a zero date or empty text.
    ins.SQL.Add(QStringLiteral("insert into logconexao (idRef, dtConexao, hrConexao) values (1, :d, :h)"));
    ins.ParamByName(QStringLiteral("d")).SetAsDate(QDate());
    ins.ParamByName(QStringLiteral("h")).SetValue(QTime());
    ins.ExecSQL();
    Query upd;
    upd.SQL.Add(QStringLiteral("update logconexao set dtConexao = :dt where idRef = 1"));
    // An invalid QDateTime through SetAsDateTime must also write NULL when it replaces a value
    // that is already NULL.
    upd.ParamByName(QStringLiteral("dt")).SetAsDateTime(QDateTime());
    upd.ExecSQL();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from logconexao where dtConexao is null and hrConexao is null")).toInt(), 1);

    // through an editable query: a cleared date box posts NULL
    Query tbl;
    tbl.SQL.Add(QStringLiteral("select * from logconexao"));
    tbl.Open();
    // The same rule for fields of an editable query: invalid date and time set on an appended row,
    // then posted, raise the NULL count to 2.
    tbl.Append();
    tbl.FieldByName(QStringLiteral("idRef")).SetAsInteger(2);
    tbl.FieldByName(QStringLiteral("dtConexao")).SetAsDate(QDate());
    tbl.FieldByName(QStringLiteral("hrConexao")).SetAsTime(QTime());
    tbl.Post();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from logconexao where dtConexao is null and hrConexao is null")).toInt(), 2);
}

TEST(StatementLog, KeepsParameterNamesAndNoTypedText)
{
    // Placeholders such as :login are kept as written, since they carry no typed text.
    EXPECT_EQ(StatementForLog(QStringLiteral("select * from usuarios where login = :login and senha = :senha")),
              QStringLiteral("select * from usuarios where login = :login and senha = :senha"));
    // Each quoted literal's contents become "…", whichever quote it uses, including the escaped \"
    // inside; backquoted names such as `x y` are kept.
    EXPECT_EQ(StatementForLog(QStringLiteral("select * from clientes where nome like '%MARIA%' and `x y` = \"a\\\"b\"")),
              QStringLiteral("select * from clientes where nome like '…' and `x y` = \"…\""));
    // An unclosed literal cuts the rest of the text, which becomes "… (resto omitido)".
    EXPECT_EQ(StatementForLog(QStringLiteral("update usuarios set senha = 'segredo")),
              QStringLiteral("update usuarios set senha = … (resto omitido)"));
    // Quoted parts of a server message are blanked too, the key name included.
    EXPECT_EQ(MessageForLog(QStringLiteral("Duplicate entry 'segredo' for key 'login'")),
              QStringLiteral("Duplicate entry '…' for key '…'"));
}

} // namespace
