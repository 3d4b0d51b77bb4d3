// Posts of editable queries: the table found from the statement, nothing passing for saved, and two
// workstations on the same row.
#include <gtest/gtest.h>
#include "data/namedlock.h"
#include "data/query.h"
#include "tests/support/testdb.h"

namespace {

class PostingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Before every test the three tables are cleared and reseeded. Row 1 of lojas gets a null
        // ano and a set date, row 2 the other way round, and produtos gets one row with preco 0.1.
        testdb::Clear({QStringLiteral("lojas"), QStringLiteral("clientes"), QStringLiteral("produtos")});
        testdb::Exec(QStringLiteral("INSERT INTO lojas (id, nome, endereco, modelo, ano, dtemplacamento, ativo) VALUES "
                                    "(1, 'CAMINHÃO', 'ABC1D23', 'ACCELO', NULL, '2024-05-06 00:00:00', 1), "
                                    "(2, 'VAN', 'XYZ9Z99', 'SPRINTER', '2020', NULL, 1)"));
        testdb::Exec(QStringLiteral("INSERT INTO produtos (id, nome, preco, ativo) VALUES (1, 'ARROZ', 0.1, 1)"));
    }
    // Reads a single value straight from the database through testdb, not through the Query under
    // test.
    static QVariant stored(const QString& sql) { return testdb::Scalar(sql); }
    // Returns the text of a DbError thrown by Post, or an empty string when the post went through.
    // Any other exception still reaches the test.
    static QString message(Query& q)
    {
        try {
            q.Post();
        } catch (const DbError& e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(PostingTest, TheTableIsFoundFromTheStatement)
{
    struct Case { const char* sql; const char* table; };
    // The cases expect the first table of the outer from clause to be found past aliases,
    // backticks, joins, comma lists and sub-selects in the column list. extract(year from ...)
    // must not be taken for a from clause. A derived table, a union or no table at all gives an
    // empty name.
    const Case cases[] = {
        {"select * from lojas l order by id", "lojas"},
        {"select l.* from lojas as l where l.id > 0", "lojas"},
        {"select (select count(*) from clientes c where c.id = l.id) as n, l.* from lojas l", "lojas"},
        {"select *, (select max(id) from produtos) as m from `lojas` order by id", "lojas"},
        {"select l.*, p.nome as produto from lojas l left join produtos p on p.id = l.id", "lojas"},
        {"select * from lojas, produtos", "lojas"},
        {"select extract(year from dtemplacamento) as a from lojas", "lojas"},
        {"select * from (select * from lojas) x", ""},
        {"select nome from lojas union select nome from produtos", ""},
        {"select 1 as x", ""},
    };
    for (const Case& c : cases) {
        Query q;
        q.SQL.SetText(QString::fromUtf8(c.sql));
        EXPECT_EQ(q.UpdateTable(), QString::fromUtf8(c.table)) << c.sql;
    }
}

TEST_F(PostingTest, EditsThroughAnAliasOrBesideASubQueryAreWritten)
{
    const char* statements[] = {
        "select * from lojas l order by id",
        "select (select count(*) from produtos p where p.id = l.id) as n, l.* from lojas l order by l.id",
        "select l.*, p.nome as produto from lojas l left join produtos p on p.id = l.id order by l.id",
    };
    int round = 0;
    // SetUp runs once for this whole loop, so rows appended in earlier rounds stay. After round 2,
    // two rows have modelo NOVO, which is why the count is compared with round.
    for (const char* sql : statements) {
        Query q;
        q.SQL.SetText(QString::fromUtf8(sql));
        q.Open();
        q.Edit();
        // The name changes each round, so a round whose post wrote nothing would still see the
        // previous name and fail.
        const QString nome = QStringLiteral("NOME %1").arg(++round);
        q.FieldByName(QStringLiteral("nome")).SetAsString(nome);
        q.Post();
        EXPECT_EQ(stored(QStringLiteral("select nome from lojas where id = 1")).toString(), nome) << sql;
        q.Append();
        q.FieldByName(QStringLiteral("modelo")).SetAsString(QStringLiteral("NOVO"));
        q.Post();
        // A non-null id after Post shows that the key the server gave the new row is read back
        // into the dataset.
        EXPECT_FALSE(q.FieldByName(QStringLiteral("id")).IsNull()) << sql;
        EXPECT_EQ(stored(QStringLiteral("select count(*) from lojas where modelo = 'NOVO'")).toInt(), round) << sql;
        // required columns are known under the alias too: "modelo" is NOT NULL
        q.Append();
        q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("SEM MODELO"));
        EXPECT_EQ(message(q), QStringLiteral("Field 'modelo' must have a value")) << sql;
        // Cancel drops the refused append, so the next round starts from a list in browse.
        q.Cancel();
    }
}

TEST_F(PostingTest, AChangeThatCannotBeWrittenIsAnError)
{
    // a column of the joined table
    Query join;
    join.SQL.Add(QStringLiteral("select l.*, p.nome as produto from lojas l left join produtos p on p.id = l.id order by l.id"));
    join.Open();
    join.Edit();
    join.FieldByName(QStringLiteral("produto")).SetAsString(QStringLiteral("FEIJÃO"));
    join.FieldByName(QStringLiteral("endereco")).SetAsString(QStringLiteral("NAO1234"));
    // Both a joined column and an own column are changed. The whole post is refused, and neither
    // lojas.endereco nor produtos.nome changes, so a partly writable post writes nothing.
    EXPECT_EQ(message(join), QStringLiteral("O campo produto não pertence à tabela lojas: nada foi gravado."));
    // After the refusal the dataset stays in edit, still holding the user's changes.
    EXPECT_EQ(join.State(), DataSetState::Edit);
    EXPECT_EQ(stored(QStringLiteral("select endereco from lojas where id = 1")).toString(), QStringLiteral("ABC1D23"));
    EXPECT_EQ(stored(QStringLiteral("select nome from produtos where id = 1")).toString(), QStringLiteral("ARROZ"));
    join.Cancel();

    // an expression column
    Query expr;
    // upper(nome) is an expression with no table column behind it, so changing grande must be
    // refused like a joined column.
    expr.SQL.Add(QStringLiteral("select l.*, upper(nome) as grande from lojas l"));
    expr.Open();
    expr.Edit();
    expr.FieldByName(QStringLiteral("grande")).SetAsString(QStringLiteral("X"));
    EXPECT_EQ(message(expr), QStringLiteral("O campo grande não pertence à tabela lojas: nada foi gravado."));
    expr.Cancel();

    // rows of no single table
    Query none;
    none.SQL.Add(QStringLiteral("select nome from lojas union all select nome from produtos"));
    none.Open();
    none.Edit();
    none.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("X"));
    // A union reads no single table, so the refusal names the statement rather than a column.
    EXPECT_EQ(message(none), QStringLiteral("Este resultado não pode ser gravado: o comando não lê de uma tabela."));
    none.Cancel();

    // an append with nothing in it sends no INSERT INTO lojas () VALUES ()
    Query empty;
    empty.SQL.Add(QStringLiteral("select nome, ano from lojas"));
    empty.Open();
    empty.Append();
    // The list has only nome and ano and neither is filled, so the append is refused. The count
    // stays at the two seeded rows.
    EXPECT_EQ(message(empty), QStringLiteral("Nada a gravar: nenhum campo da tabela lojas foi preenchido."));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from lojas")).toInt(), 2);
}

// Workstation A edits through the layer; workstation B writes straight to the database meanwhile.
TEST_F(PostingTest, TwoWorkstationsOnTheSameRow)
{
    // The expected texts come from Query itself, so the cases compare against exactly what Post
    // reports.
    const QString changed = Query::ChangedElsewhereMessage();
    const QString deleted = Query::DeletedElsewhereMessage();
    struct Case {
        const char* what;
        const char* meanwhile;  // B's statement
        const char* column;     // what A changes
        QVariant value;
        QString expected;       // A's error ("" when A's post goes through)
        const char* check;      // what the row holds afterwards
        QVariant holds;
    };
    // A's post is refused when B changed the column A changes, even when B changed only case and
    // accents. The same holds when B filled a column A saw null or emptied a date A changes. It
    // goes through when B changed another column, and both changes are then kept. It also goes
    // through when B wrote the very value A writes.
    const Case cases[] = {
        {"B changed the same column", "update lojas set nome = 'DE B' where id = 1", "nome", QStringLiteral("DE A"),
         changed, "select nome from lojas where id = 1", QStringLiteral("DE B")},
        {"B changed only its case and accents", "update lojas set nome = 'Caminhao' where id = 1", "nome",
         QStringLiteral("DE A"), changed, "select nome from lojas where id = 1", QStringLiteral("Caminhao")},
        {"B filled a column A saw empty", "update lojas set ano = '2023' where id = 1", "ano", QStringLiteral("2025"),
         changed, "select ano from lojas where id = 1", QStringLiteral("2023")},
        {"B emptied a date A changes", "update lojas set dtemplacamento = null where id = 1", "dtemplacamento",
         QDateTime(QDate(2025, 1, 2), QTime(0, 0)), changed, "select dtemplacamento is null from lojas where id = 1", 1},
        {"B changed another column", "update lojas set endereco = 'OUTRO01' where id = 1", "nome",
         QStringLiteral("DE A"), QString(), "select concat(nome, '/', endereco) from lojas where id = 1",
         QStringLiteral("DE A/OUTRO01")},
        {"B wrote what A writes", "update lojas set nome = 'IGUAL' where id = 1", "nome", QStringLiteral("IGUAL"),
         QString(), "select nome from lojas where id = 1", QStringLiteral("IGUAL")},
        {"B deleted the row", "delete from lojas where id = 1", "nome", QStringLiteral("DE A"), deleted,
         "select count(*) from lojas where id = 1", 0},
        {"nobody else", "select 1", "dtemplacamento", QDateTime(QDate(2025, 1, 2), QTime(0, 0)), QString(),
         "select date(dtemplacamento) from lojas where id = 1", QDate(2025, 1, 2)},
    };
    // SetUp is called again for each case, so every case starts from the seeded rows. A opens row
    // 1 and changes one column, and only then does B's statement run, before A posts.
    for (const Case& c : cases) {
        SetUp();
        Query a;
        a.SQL.Add(QStringLiteral("select * from lojas l where id = 1"));
        a.Open();
        a.Edit();
        a.FieldByName(QString::fromUtf8(c.column)).SetValue(c.value);
        testdb::Exec(QString::fromUtf8(c.meanwhile));
        EXPECT_EQ(message(a), c.expected) << c.what;
        // A successful post returns to browse; a refused one stays in edit.
        EXPECT_EQ(a.State(), c.expected.isEmpty() ? DataSetState::Browse : DataSetState::Edit) << c.what;
        // The emptied-date check yields 1 from is null, and the last case compares date() of the
        // datetime column with a QDate.
        EXPECT_EQ(stored(QString::fromUtf8(c.check)), c.holds) << c.what;
    }
}

// Stored values such as 0.1 + 0.2 and 1e-7 must not make A's own post look like a clash. Yet B
// moving preco from 12.5 to 12.51, a change of only 0.01, must still be caught.
TEST_F(PostingTest, FloatingColumnsReadBackUnchangedDoNotLookChanged)
{
    // 0.1 is no exact double: the value read must still compare equal to the one stored
    testdb::Exec(QStringLiteral("update produtos set precoCusto = 1e-7, preco = 0.1 + 0.2 where id = 1"));
    Query q;
    q.SQL.Add(QStringLiteral("select * from produtos where id = 1"));
    q.Open();
    q.Edit();
    q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("ARROZ 5KG"));
    q.FieldByName(QStringLiteral("preco")).SetAsFloat(12.5);
    q.FieldByName(QStringLiteral("precoCusto")).SetAsFloat(7.25);
    // This post must succeed even though the originals read for preco and precoCusto were inexact
    // doubles.
    q.Post();
    EXPECT_EQ(stored(QStringLiteral("select concat(nome, ' ', preco, ' ', precoCusto) from produtos where id = 1")).toString(),
              QStringLiteral("ARROZ 5KG 12.5 7.25"));
    // and B's change of a price is seen
    q.Edit();
    q.FieldByName(QStringLiteral("preco")).SetAsFloat(13);
    testdb::Exec(QStringLiteral("update produtos set preco = 12.51 where id = 1"));
    EXPECT_EQ(message(q), Query::ChangedElsewhereMessage());
}

TEST(NamedLock, OneWorkstationAtATime)
{
    // Two separate connections stand for two workstations.
    Connection a(testdb::Settings()), b(testdb::Settings());
    {
        const NamedLock first(a, QStringLiteral("clientes.cpf"));
        try {
            // b asks for the name a already holds, so the constructor must throw; reaching the
            // next line means both held it.
            NamedLock second(b, QStringLiteral("clientes.cpf"), 0);
            ADD_FAILURE() << "both workstations held the lock";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Outra estação está gravando o mesmo cadastro agora; tente de novo em instantes."));
        }
        // Locks are kept per name: b can take produtos.nome while a holds clientes.cpf.
        const NamedLock other(b, QStringLiteral("produtos.nome"), 0);  // another lock is free
    }
    // Once first has gone out of scope, b must be able to take clientes.cpf. The temporary here is
    // destroyed at the end of the statement.
    EXPECT_NO_THROW(NamedLock(b, QStringLiteral("clientes.cpf"), 0));
}

} // namespace
