// Editing through a result set, its events, and what data sources report.
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "data/datasource.h"
#include "data/query.h"
#include "data/refusal.h"
#include "tests/support/testdb.h"

namespace {

class EditingTest : public ::testing::Test {
protected:
    // Each test starts with the same two rows in lojas and an unopened query over them. Both
    // tables are cleared first, so the counts of 2 and 3 that the tests expect depend on these two
    // rows being the only ones.
    void SetUp() override
    {
        testdb::Clear({QStringLiteral("lojas"), QStringLiteral("clientes")});
        testdb::Exec(QStringLiteral("INSERT INTO lojas (id, nome, endereco, modelo, ativo) VALUES "
                                    "(1, 'CAMINHÃO', 'ABC1D23', 'ACCELO', 1), (2, 'VAN', 'XYZ9Z99', 'SPRINTER', 1)"));
        // The query is only prepared here, and each test opens it itself. Ordering by id makes row
        // 1 the current record after Open and row 2 the one Next reaches, which Edit, Next and
        // Delete in the tests rely on.
        q.SQL.Add(QStringLiteral("select * from lojas order by id"));
    }
    // Reads through testdb rather than through q, so it shows what the server holds and not what q
    // has buffered.
    QVariant stored(const QString& sql) { return testdb::Scalar(sql); }
    Query q;
};

TEST_F(EditingTest, InsertPostsAndCarriesTheNewId)
{
    int posted = 0;
    // Counting AfterPost checks that a successful Post fires it exactly once.
    QObject::connect(&q, &DataSet::AfterPost, [&] { ++posted; });
    q.Open();
    q.Append();
    EXPECT_EQ(q.State(), DataSetState::Insert);
    // The upper-case name works because the test relies on FieldByName matching field names
    // regardless of case.
    q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("MOTO"));
    q.FieldByName(QStringLiteral("modelo")).SetAsString(QStringLiteral("CG 160"));
    q.FieldByName(QStringLiteral("ativo")).SetAsInteger(1);
    q.Post();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(q.State(), DataSetState::Browse);
    // After Post the id field carries the value the server assigned. With rows 1 and 2 already
    // present, the new row comes back as 3 and the set counts 3 records.
    EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsInteger(), 3);
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(stored(QStringLiteral("select nome from lojas where id = 3")).toString(), QStringLiteral("MOTO"));
    // a column left empty keeps the table's default (NULL here), not an empty text
    EXPECT_TRUE(stored(QStringLiteral("select ano from lojas where id = 3")).isNull());
}

TEST_F(EditingTest, RequiredFieldRefusedBeforeTheServer)
{
    q.Open();
    q.Insert();
    // Only nome is typed; modelo, which the data set treats as required, is left empty.
    q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("SEM MODELO"));
    try {
        q.Post();
        FAIL() << "posted without a required value";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'modelo' must have a value"));
    }
    // After the refusal the row stays in Insert with what was typed, so the user can fill the
    // missing field and post again. The final count of 3 shows that only the second Post wrote a
    // row.
    EXPECT_EQ(q.State(), DataSetState::Insert);
    EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("SEM MODELO"));
    q.FieldByName(QStringLiteral("modelo")).SetAsString(QStringLiteral("M"));
    q.Post();
    EXPECT_EQ(stored(QStringLiteral("select count(*) from lojas")).toInt(), 3);
}

TEST_F(EditingTest, DeclaredFieldsOverTheServer)
{
    // Declares ano before Open as a required 4-character string, which takes precedence over what
    // the server reports for that column.
    q.AddField(QStringLiteral("ano"), FieldKind::String, 4, true);
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("ano")).Size(), 4);
    q.Edit();
    // The value is cut to the declared size, so "2024-extra" becomes "2024".
    q.FieldByName(QStringLiteral("ano")).SetAsString(QStringLiteral("2024-extra"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ano")).AsString(), QStringLiteral("2024"));
    q.Post();
    q.Append();
    q.FieldByName(QStringLiteral("modelo")).SetAsString(QStringLiteral("M"));
    // The new row leaves ano empty. The required flag declared above makes Post throw even though
    // the table itself accepts NULL there.
    EXPECT_THROW(q.Post(), DbError);  // "ano" is required on this screen
}

TEST_F(EditingTest, EditCancelDeleteAndCloseDiscards)
{
    q.Open();
    q.Edit();
    q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("ALTERADO"));
    // Cancel brings back the value read from the server, "CAMINHÃO".
    q.Cancel();
    EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("CAMINHÃO"));

    q.Edit();
    q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("ALTERADO"));
    q.Close();  // pending edit is dropped
    EXPECT_EQ(stored(QStringLiteral("select nome from lojas where id = 1")).toString(), QStringLiteral("CAMINHÃO"));

    q.Open();
    q.Append();
    q.FieldByName(QStringLiteral("modelo")).SetAsString(QStringLiteral("M"));
    // A new row that already has a typed value is still dropped by Close, so the table keeps its
    // two rows.
    q.Close();
    EXPECT_EQ(stored(QStringLiteral("select count(*) from lojas")).toInt(), 2);

    q.Open();
    q.Edit();
    q.FieldByName(QStringLiteral("endereco")).SetAsString(QStringLiteral("NEW1234"));
    EXPECT_THROW(q.Next(), Refusal);  // scrolling does not post (see ARowBeingEditedIsNeverPostedOnTheWay)
    q.Post();
    EXPECT_EQ(stored(QStringLiteral("select endereco from lojas where id = 1")).toString(), QStringLiteral("NEW1234"));
    // After the post, Next is allowed again and reaches row 2, which Delete then removes from the
    // set and from the table.
    q.Next();
    q.Delete();
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from lojas where id = 2")).toInt(), 0);
    EXPECT_THROW(q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("X")), DbError);  // browse
}

// A changed row is saved only by Post: moving to another row, reading the rows again, sorting or
// starting another row is refused and leaves the row as typed, unsaved; a row with nothing typed
// is simply dropped on the way.
TEST_F(EditingTest, ARowBeingEditedIsNeverPostedOnTheWay)
{
    // Each entry names a call that would leave the current row, read the rows again or start
    // another row. The name only feeds SCOPED_TRACE.
    const std::vector<std::pair<const char*, std::function<void(Query&)>>> ways = {
        {"First", [](Query& d) { d.First(); }},
        {"Last", [](Query& d) { d.Last(); }},
        {"Next", [](Query& d) { d.Next(); }},
        {"Prior", [](Query& d) { d.Prior(); }},
        {"SetRecNo", [](Query& d) { d.SetRecNo(2); }},
        {"Locate", [](Query& d) { d.Locate(QStringLiteral("id"), 2); }},
        {"SetSort", [](Query& d) { d.SetSort(QStringLiteral("nome DESC")); }},
        {"Refresh", [](Query& d) { d.Refresh(); }},
        {"Append", [](Query& d) { d.Append(); }},
        {"Insert", [](Query& d) { d.Insert(); }},
    };
    // Every way is tried once against an edited existing row and once against an appended new row.
    for (const bool inserting : {false, true}) {
        for (const auto& [name, way] : ways) {
            SCOPED_TRACE(std::string(name) + (inserting ? " (new row)" : " (edited row)"));
            // Close and Open put the set back on row 1 in Browse for each pass. They also discard
            // the empty new row that the Append or Insert way leaves open at the end of the
            // previous pass.
            q.Close();
            q.Open();
            if (inserting) {
                q.Append();
                // modelo is filled so that the refusal cannot come from the required-field check
                // and must come from the unsaved-row rule.
                q.FieldByName(QStringLiteral("modelo")).SetAsString(QStringLiteral("M"));
            } else {
                q.Edit();
            }
            q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("DIGITADO"));
            try {
                way(q);
                ADD_FAILURE() << "a typed row let the set move on";
            } catch (const Refusal& e) {
                EXPECT_EQ(e.message(), DataSet::UnsavedRowMessage());
            }
            EXPECT_EQ(q.State(), inserting ? DataSetState::Insert : DataSetState::Edit);
            EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("DIGITADO"));
            // Neither a row named DIGITADO nor any extra row reached the table.
            EXPECT_EQ(stored(QStringLiteral("select count(*) from lojas where nome = 'DIGITADO'")).toInt(), 0);
            EXPECT_EQ(stored(QStringLiteral("select count(*) from lojas")).toInt(), 2);
            // Cancel drops the typed row so the second half starts from Browse.
            q.Cancel();

            // nothing typed: the edit (or the empty new row) is dropped and the set moves on
            if (inserting) q.Append();
            else q.Edit();
            // This time nothing was typed, so the same call must succeed without throwing and
            // without writing.
            way(q);
            EXPECT_EQ(stored(QStringLiteral("select count(*) from lojas")).toInt(), 2);
            // Append and Insert end with a new row open in Insert state, so the Browse state and
            // the count of 2 are checked only for the other ways.
            if (std::string(name) != "Append" && std::string(name) != "Insert") {
                EXPECT_EQ(q.State(), DataSetState::Browse);
                EXPECT_EQ(q.RecordCount(), 2);
            }
        }
    }
}

TEST_F(EditingTest, OnlyChangedColumnsAreWritten)
{
    q.Open();
    q.Edit();
    q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("NOVO NOME"));
    // someone else changes another column meanwhile: our post must not undo it
    testdb::Exec(QStringLiteral("update lojas set endereco = 'OUTRO01' where id = 1"));
    // Post sends only nome, the column this query changed. The endereco written by the other
    // session meanwhile survives.
    q.Post();
    EXPECT_EQ(stored(QStringLiteral("select endereco from lojas where id = 1")).toString(), QStringLiteral("OUTRO01"));
    EXPECT_EQ(stored(QStringLiteral("select nome from lojas where id = 1")).toString(), QStringLiteral("NOVO NOME"));
}

TEST_F(EditingTest, ARowDeletedElsewhereIsNotSavedSilently)
{
    q.Open();
    // an update that finds its row but changes nothing there (someone wrote the same already) is fine
    testdb::Exec(QStringLiteral("update lojas set nome = 'IGUAL' where id = 1"));
    q.Edit();
    q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("IGUAL"));
    q.Post();
    q.Edit();
    q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("PERDIDO"));
    // Another session deletes the row before our Post, so the update finds no row to change.
    testdb::Exec(QStringLiteral("delete from lojas where id = 1"));
    try {
        q.Post();
        FAIL() << "an edit of a deleted row passed for saved";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Este registro foi excluído em outra estação."));
    }
    // The set stays in Edit after the error, so what was typed is not lost.
    EXPECT_EQ(q.State(), DataSetState::Edit);
    q.Cancel();
    // Deleting the vanished row also throws, and the row stays listed, so RecordCount is still 2.
    EXPECT_THROW(q.Delete(), DbError);
    EXPECT_EQ(q.RecordCount(), 2);  // the row stays listed: the delete did not happen here
}

TEST_F(EditingTest, DataSourceReportsOpenScrollStateAndFieldNotClose)
{
    DataSource ds(&q);
    QStringList log;
    // A null field means a change to the whole record, logged as "*"; otherwise the field's name
    // is logged.
    QObject::connect(&ds, &DataSource::DataChange, [&](Field* f) { log << (f ? f->FieldName() : QStringLiteral("*")); });
    QObject::connect(&ds, &DataSource::StateChange, [&] { log << QStringLiteral("state"); });
    int opened = 0;
    QObject::connect(&q, &DataSet::AfterOpen, [&] { ++opened; });

    q.Open();
    EXPECT_EQ(log, QStringList{QStringLiteral("*")});
    log.clear();
    q.Next();
    EXPECT_EQ(log, QStringList{QStringLiteral("*")});
    log.clear();
    q.Edit();
    q.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("X"));
    // Edit reports a state change, then a whole-record change, and then setting nome reports a
    // change to that field alone.
    EXPECT_EQ(log, (QStringList{QStringLiteral("state"), QStringLiteral("*"), QStringLiteral("nome")}));
    q.Cancel();
    log.clear();
    q.Close();
    EXPECT_TRUE(log.isEmpty());
    q.Open();
    // AfterOpen fires on each Open: 2 after the two opens above.
    EXPECT_EQ(opened, 2);

    // suspended controls hear nothing while the set moves, then one change when resumed
    log.clear();
    q.DisableControls();
    q.First();
    q.Next();
    q.First();
    EXPECT_TRUE(log.isEmpty());
    q.EnableControls();
    // Three moves while suspended produce a single "*" when controls are enabled again.
    EXPECT_EQ(log, QStringList{QStringLiteral("*")});
}

} // namespace
