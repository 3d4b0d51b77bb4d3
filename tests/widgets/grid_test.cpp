// The grid keeps its current row in step with its data set, both ways.
#include <gtest/gtest.h>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include "data/datamodule.h"
#include "data/datasource.h"
#include "data/query.h"
#include "tests/support/testdb.h"
#include "widgets/dbgrid.h"
#include "widgets/scriptedui.h"
#include "tests/widgets/qtprint.h"

namespace {

// Thirty products in memory: id, nome (size 40), preco (shown as "##,##0.00"), cadastro (date).
class GridTest : public ::testing::Test {
protected:
    // Fills thirty rows before any column or data source exists, so the grid first sees a
    // finished, open set. Row i (1-based) gets price i*1000.5; e.g. i=2 gives 2001.0, which the
    // "##,##0.00" mask shows as "2.001,00".
    void SetUp() override
    {
        mem.AddField(QStringLiteral("id"), FieldKind::Integer);
        mem.AddField(QStringLiteral("nome"), FieldKind::String, 40, true);
        mem.AddFieldDef(FieldDef{QStringLiteral("preco"), FieldKind::Float, 0, false, false, QStringLiteral("##,##0.00")});
        mem.AddField(QStringLiteral("cadastro"), FieldKind::Date);
        mem.Open();
        for (int i = 1; i <= 30; ++i) {
            mem.Append();
            mem.FieldByName(QStringLiteral("id")).SetAsInteger(i);
            // Zero-padding to two digits makes names sort like their ids, so the "nome DESC" sort
            // puts PRODUTO 30 first instead of PRODUTO 9.
            mem.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("PRODUTO %1").arg(i, 2, 10, QLatin1Char('0')));
            mem.FieldByName(QStringLiteral("preco")).SetAsFloat(i * 1000.5);
            // i % 28 + 1 keeps the day within 1..28, always a valid December day; i=2 gives day 3
            // ("03/12/2026") and i=28 wraps to day 1.
            mem.FieldByName(QStringLiteral("cadastro")).SetAsDate(QDate(2026, 12, i % 28 + 1));
            mem.Post();
        }
        // The grid is bound on the first record, so the tests start with grid row 0.
        mem.First();
        grid.resize(420, 200);
        grid.AddColumn(QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60);
        grid.AddColumn(QStringLiteral("nome"), QStringLiteral("NOME"), 180);
        // An empty title makes the grid fall back to the field's name as the header.
        grid.AddColumn(QStringLiteral("preco"), QString());
        grid.AddColumn(QStringLiteral("cadastro"), QStringLiteral("DATA"));
        grid.SetDataSource(&ds);
        grid.show();
    }

    // Returns -1 when there is no valid current index, as after the set is closed.
    int gridRow() const { return grid.currentIndex().isValid() ? grid.currentIndex().row() : -1; }
    QPoint cellCenter(int row, int column = 1) const
    {
        // The rectangle is in viewport coordinates, so clicks with this point must be sent to
        // grid.viewport(). The column defaults to 1 (nome).
        return grid.visualRect(grid.GridModel()->index(row, column)).center();
    }

    MemTable mem;
    DataSource ds{&mem};
    DBGrid grid;
};

} // namespace

TEST_F(GridTest, ShowsColumnsWithTitlesWidthsAndDisplayFormats)
{
    ASSERT_EQ(grid.GridModel()->rowCount(), 30);
    EXPECT_EQ(grid.ColumnTitle(0), QStringLiteral("CÓDIGO"));
    EXPECT_EQ(grid.ColumnTitle(2), QStringLiteral("preco"));   // no title: the field's name
    EXPECT_EQ(grid.columnWidth(0), 60);
    EXPECT_EQ(grid.columnWidth(1), 180);
    // This column has no declared width, so only a sensible lower bound is checked.
    EXPECT_GT(grid.columnWidth(3), 40);
    EXPECT_EQ(grid.CellText(1, 1), QStringLiteral("PRODUTO 02"));
    EXPECT_EQ(grid.CellText(1, 2), QStringLiteral("2.001,00"));
    EXPECT_EQ(grid.CellText(1, 3), QStringLiteral("03/12/2026"));
    const auto align = grid.GridModel()->data(grid.GridModel()->index(0, 2), Qt::TextAlignmentRole).toInt();
    EXPECT_TRUE(align & Qt::AlignRight);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    grid.setColumnWidth(1, 250);   // dragged by the user: a reload keeps it
    // Sorting reloads the model; the width dragged to 250 must survive that reload.
    mem.SetSort(QStringLiteral("nome DESC"));
    EXPECT_EQ(grid.columnWidth(1), 250);

    // Every field when no column is declared.
    DBGrid all;
    all.SetDataSource(&ds);
    // With no declared columns, one column appears for each of the four fields, in field order.
    EXPECT_EQ(all.ColumnCount(), 4);
    EXPECT_EQ(all.ColumnTitle(1), QStringLiteral("nome"));
}

TEST_F(GridTest, FollowsTheSetThroughScrollLocateSortInsertAndClose)
{
    EXPECT_EQ(gridRow(), 0);
    mem.Next();
    mem.Next();
    EXPECT_EQ(gridRow(), 2);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(2, {}));

    ASSERT_TRUE(mem.Locate(QStringLiteral("id"), 25));
    // Grid rows are 0-based and RecNo is 1-based, so id 25 is row 24.
    EXPECT_EQ(gridRow(), 24);
    // Scrolled into view.
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.GridModel()->index(24, 0))));

    mem.SetSort(QStringLiteral("nome DESC"));
    EXPECT_EQ(grid.CellText(0, 1), QStringLiteral("PRODUTO 30"));
    // After re-sorting, the data set stays on the same record (id 25), and the grid follows it to
    // its new row.
    EXPECT_EQ(mem.FieldByName(QStringLiteral("id")).AsInteger(), 25);
    EXPECT_EQ(gridRow(), mem.RecNo() - 1);

    mem.Append();
    // The appended row is shown at once as row 30 and becomes current, before it is posted.
    EXPECT_EQ(grid.GridModel()->rowCount(), 31);
    EXPECT_EQ(gridRow(), 30);
    mem.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("NOVO"));
    EXPECT_EQ(grid.CellText(30, 1), QStringLiteral("NOVO"));   // the row being typed shows at once
    mem.Cancel();
    EXPECT_EQ(grid.GridModel()->rowCount(), 30);
    // Cancel drops the unposted row, and the grid goes back to whatever record the set returns to.
    EXPECT_EQ(gridRow(), mem.RecNo() - 1);

    mem.Close();
    EXPECT_EQ(grid.GridModel()->rowCount(), 0);
    EXPECT_EQ(gridRow(), -1);
}

TEST_F(GridTest, StaysStillWhileControlsAreDisabledAndCatchesUpAfter)
{
    // RecNo 4 is grid row 3. That row must hold while controls are disabled, despite the walk, the
    // move to RecNo 10 and the edit.
    mem.SetRecNo(4);
    QSignalSpy resets(grid.GridModel(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(grid.GridModel(), &QAbstractItemModel::dataChanged);
    mem.DisableControls();
    mem.First();
    while (!mem.Eof()) mem.Next();   // the walk a total makes
    mem.SetRecNo(10);
    mem.Edit();
    mem.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("MUDADO"));
    mem.Post();
    EXPECT_EQ(gridRow(), 3);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changes.count(), 0);
    mem.EnableControls();
    // Re-enabling gives a single model reset, not one signal per move. After it the grid jumps to
    // RecNo 10 (row 9) and shows the posted edit.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(gridRow(), 9);
    EXPECT_EQ(grid.CellText(9, 1), QStringLiteral("MUDADO"));
}

TEST_F(GridTest, ClickAndKeysMoveTheSet)
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(5));
    // Clicking grid row 5 makes RecNo 6 current, the 1-based record under that row.
    EXPECT_EQ(mem.RecNo(), 6);
    EXPECT_EQ(mem.FieldByName(QStringLiteral("id")).AsInteger(), 6);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(mem.RecNo(), 7);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End goes to the last of the thirty records.
    EXPECT_EQ(mem.RecNo(), 30);
}

// A row being typed is never posted by a move: the click is refused with a warning (save or
// cancel first), the row stays as typed and the grid stays on it.
TEST_F(GridTest, AMoveAwayFromATypedRowIsRefusedAndTheGridStays)
{
    ui::ScriptedMessages msgs;
    // The new row is appended at the end, as grid row 30, even though the set was on record 3. The
    // click then targets row 1, away from it.
    mem.SetRecNo(3);
    mem.Append();
    mem.FieldByName(QStringLiteral("preco")).SetAsFloat(1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(1));
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.Last().text, DataSet::UnsavedRowMessage());
    EXPECT_EQ(mem.FieldByName(QStringLiteral("preco")).AsFloat(), 1);
    EXPECT_EQ(mem.RecordCount(), 31);
    EXPECT_EQ(mem.State(), DataSetState::Insert);
    EXPECT_EQ(gridRow(), 30);
}

TEST_F(GridTest, TitleClickDoubleClickAndEnterAreReported)
{
    QSignalSpy titles(&grid, &DBGrid::TitleClick);
    QSignalSpy doubles(&grid, &DBGrid::DblClick);
    QSignalSpy enters(&grid, &DBGrid::EnterPressed);
    QSignalSpy keys(&grid, &DBGrid::KeyDown);

    QHeaderView* header = grid.horizontalHeader();
    // The point is in header-viewport coordinates, 10 pixels inside the left edge of section 1
    // (nome).
    const QPoint title(header->sectionViewportPosition(1) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles[0][0].toInt(), 1);
    EXPECT_EQ(titles[0][1].toString(), QStringLiteral("nome"));
    EXPECT_EQ(mem.Sort(), QString());   // sorting is the screen's business

    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(3));
    EXPECT_EQ(doubles.count(), 1);
    // The double-click first makes row 3 current (RecNo 4), and only then raises DblClick.
    EXPECT_EQ(mem.RecNo(), 4);   // the row under the mouse is current when the screen hears it

    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(enters.count(), 1);
    // KeyDown reports both keys, Return included. EnterPressed fires only for Return.
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys[1][0].toInt(), int(Qt::Key_Delete));
}

TEST(GridOnServer, RefreshKeepsTheRowAndShowsNewRows)
{
    // Needs the server-backed module; without it the test is skipped, not failed.
    if (!DataModule1) GTEST_SKIP() << "no test database";
    testdb::Clear({QStringLiteral("produtos")});
    for (int i = 1; i <= 5; ++i)
        testdb::Exec(QStringLiteral("INSERT INTO produtos (nome, preco, ativo) VALUES (?, ?, 1)"),
                     {QStringLiteral("PRODUTO %1").arg(i), i * 2.5});
    Query qry;
    DataSource dsq(&qry);
    DBGrid grid;
    grid.AddColumn(QStringLiteral("id"), QStringLiteral("CÓDIGO"));
    grid.AddColumn(QStringLiteral("nome"), QStringLiteral("NOME"));
    grid.SetDataSource(&dsq);
    qry.SQL.Add(QStringLiteral("select * from produtos"));
    // Ordered by name, so grid row 3 is PRODUTO 4.
    qry.SQL.Add(QStringLiteral("order by nome"));
    qry.Open();
    EXPECT_EQ(grid.GridModel()->rowCount(), 5);
    grid.show();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.GridModel()->index(3, 1)).center());
    ASSERT_EQ(qry.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("PRODUTO 4"));

    // PRODUTO 0 sorts before every other name, so after the refresh it takes row 0 and pushes the
    // current record down one row.
    testdb::Exec(QStringLiteral("INSERT INTO produtos (nome, preco, ativo) VALUES ('PRODUTO 0', 1, 1)"));
    testdb::Exec(QStringLiteral("UPDATE produtos SET nome = 'PRODUTO 4 NOVO' WHERE nome = 'PRODUTO 4'"));
    qry.Refresh();
    EXPECT_EQ(grid.GridModel()->rowCount(), 6);
    EXPECT_EQ(grid.CellText(0, 1), QStringLiteral("PRODUTO 0"));
    EXPECT_EQ(qry.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("PRODUTO 4 NOVO"));
    // Refresh keeps the same record current under its new name and new position, and the grid row
    // follows RecNo.
    EXPECT_EQ(grid.currentIndex().row(), qry.RecNo() - 1);
    EXPECT_EQ(grid.CellText(grid.currentIndex().row(), 1), QStringLiteral("PRODUTO 4 NOVO"));
}
