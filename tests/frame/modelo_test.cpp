// The base screen: Enter as Tab, focus painting, number formats, closing.
#include <gtest/gtest.h>
#include <functional>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbtext.h"
#include "tests/support/testdb.h"

namespace {

// A base screen with three line edits and an editable combo in Panel2. Its search box handles
// Enter itself through FormKeyDown.
class Tela : public TfrmModelo {
public:
    Tela()
    {
        auto* l = new QVBoxLayout(Panel2);
        // Created and laid out in this order, which gives the focus chain A, Busca, B; Enter in
        // edtA is expected to land on edtBusca.
        for (QLineEdit** e : {&edtA, &edtBusca, &edtB}) {
            *e = new QLineEdit(Panel2);
            l->addWidget(*e);
        }
        edtBusca->setObjectName(QStringLiteral("edtBusca"));
        cbo = new QComboBox(Panel2);
        cbo->setEditable(true);
        l->addWidget(cbo);
        // Counts the Enter that edtA itself receives, showing that the control gets the key before
        // the screen moves the focus.
        connect(edtA, &QLineEdit::returnPressed, this, [this] { ++enterNoControle; });
    }
    QLineEdit *edtA, *edtBusca, *edtB;
    QComboBox* cbo;
    int buscas = 0;
    int enterNoControle = 0;

protected:
    // the search box runs its search on Enter and keeps the focus
    bool FormKeyDown(QKeyEvent* e) override
    {
        // Returning true marks the key as consumed, so the base screen neither moves the focus nor
        // does anything else with it. Every other key returns false.
        if (e->key() == Qt::Key_Return && focusWidget() == edtBusca) { ++buscas; return true; }
        return false;
    }
};

void showActive(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// The Base colour is the one that focus painting changes in an edit's palette.
QColor base(QWidget* w) { return w->palette().color(QPalette::Base); }

TEST(Modelo, EnterMovesOnAfterTheScreenAndTheControl)
{
    QPointer<Tela> t = new Tela;
    showActive(t);
    t->edtA->setFocus();
    QTest::keyClick(t->edtA, Qt::Key_Return);
    EXPECT_EQ(t->enterNoControle, 1);  // the control saw the key first
    EXPECT_EQ(QApplication::focusWidget(), t->edtBusca);
    QTest::keyClick(t->edtBusca, Qt::Key_Return);
    EXPECT_EQ(t->buscas, 1);
    EXPECT_EQ(QApplication::focusWidget(), t->edtBusca);  // consumed: the focus stays
    EXPECT_TRUE(t->isVisible());                          // Enter never closes a screen
    QTest::keyClick(t->edtBusca, Qt::Key_Escape);
    EXPECT_TRUE(t->isVisible());                          // nor does Escape by itself
    delete t.data();
}

TEST(Modelo, TheEditBeingTypedInIsYellow)
{
    QPointer<Tela> t = new Tela;
    showActive(t);
    t->edtA->setFocus();
    EXPECT_EQ(base(t->edtA), TfrmModelo::kFocusColor);
    EXPECT_EQ(base(t->edtB), QColor(Qt::white));
    t->edtB->setFocus();
    EXPECT_EQ(base(t->edtA), QColor(Qt::white));
    EXPECT_EQ(base(t->edtB), TfrmModelo::kFocusColor);
    t->cbo->setFocus();  // a combo box recolours nothing
    EXPECT_EQ(base(t->edtB), TfrmModelo::kFocusColor);
    // The editable combo's inner line edit is not painted, which is why edtB kept the focus colour
    // above.
    EXPECT_FALSE(IsPaintedEdit(t->cbo->lineEdit()));
    MaskEdit search;
    DBEdit bound;
    EXPECT_FALSE(IsPaintedEdit(&search));  // a masked search box is not an edit of that kind
    EXPECT_TRUE(IsPaintedEdit(&bound));
    delete t.data();
}

TEST(Modelo, NumberFormatForFloatingFields)
{
    Tela t;
    auto* q = new Query(&t);
    // Three floats (zero, negative, fractional) and one integer. Only the float fields are
    // expected to take the format.
    q->SQL.Add(QStringLiteral("select 0e0 as zero, -1000e0 as menos, 1234.5e0 as valor, 7 as inteiro"));
    q->Open();
    auto* m = new MemTable(&t);
    m->AddField(QStringLiteral("total"), FieldKind::Float);
    t.FormataNumeroQuery();
    EXPECT_EQ(q->FieldByName(QStringLiteral("zero")).DisplayText(), QStringLiteral("0,00"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("menos")).DisplayText(), QStringLiteral("-1.000,00"));
    // Traced through the format: 1234.5 is shown as "1.234,50", with '.' grouping thousands and
    // ',' as the decimal separator. The integer 7 is left untouched.
    EXPECT_EQ(q->FieldByName(QStringLiteral("valor")).DisplayText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("inteiro")).DisplayText(), QStringLiteral("7"));
    m->Open();
    // Two sections separated by ';', one for positive values and one for negative ones.
    EXPECT_EQ(m->FieldByName(QStringLiteral("total")).DisplayFormat(), QStringLiteral(",0.00;-,0.00"));
}

TEST(Modelo, ControlsShowAFieldInItsNewNumberFormatAtOnce)
{
    Tela t;
    auto* q = new Query(&t);
    q->SQL.Add(QStringLiteral("select 18e0 as total, 5.5e0 as preco"));
    auto* ds = new DataSource(q, &t);
    auto* total = new DBText(ds, QStringLiteral("total"), &t);
    auto* preco = new DBEdit(ds, QStringLiteral("preco"), &t);
    q->Open();
    // Before formatting, the float shows plainly as "18".
    EXPECT_EQ(total->text(), QStringLiteral("18"));
    // Both controls redisplay at once, without reopening the query.
    t.FormataNumeroQuery();
    EXPECT_EQ(total->text(), QStringLiteral("18,00"));
    EXPECT_EQ(preco->text(), QStringLiteral("5,50"));
}

// The format set once at the screen's set-up stays whatever the screen does with its data sets
// afterwards (a report reopening a list, a refresh, another statement), and a format given for one
// field wins over it.
TEST(Modelo, NumberFormatsStayThroughReopeningAndRefreshing)
{
    Tela t;
    auto* q = new Query(&t);
    q->SQL.Add(QStringLiteral("select 25e0 as valor, 49.8e0 as preco, 1.5e0 as peso"));
    auto* grid = new DBGrid(t.Panel2);
    grid->SetDataSource(new DataSource(q, &t));
    auto* m = new MemTable(&t);
    m->AddField(QStringLiteral("total"), FieldKind::Float);
    m->AddCalculatedField(QStringLiteral("dobro"), FieldKind::Float);
    m->OnCalcFields = [](DataSet& ds) {
        ds.FieldByName(QStringLiteral("dobro")).SetAsFloat(2 * ds.FieldByName(QStringLiteral("total")).AsFloat());
    };
    q->Open();
    m->Open();
    // This field's own format is set before FormataNumeroQuery and must survive it: 1.5 is shown
    // as "1,500", not "1,50".
    q->FieldByName(QStringLiteral("peso")).SetDisplayFormat(QStringLiteral("0.000"));
    t.FormataNumeroQuery();

    // Collects row 0 of the grid, then appends and posts a row with total 12.5. OnCalcFields
    // derives dobro as 2 × 12.5 = 25.
    auto shown = [&] {
        QStringList cells;
        for (int c = 0; c < grid->ColumnCount(); ++c) cells << grid->CellText(0, c);
        m->Append();
        m->FieldByName(QStringLiteral("total")).SetAsFloat(12.5);
        m->Post();
        cells << m->FieldByName(QStringLiteral("total")).DisplayText() << m->FieldByName(QStringLiteral("dobro")).DisplayText();
        return cells.join(QLatin1Char(' '));
    };
    // The grid gives 25,00, 49,80 and 1,500; the new row gives 12,50 and its calculated 25,00.
    const QString expected = QStringLiteral("25,00 49,80 1,500 12,50 25,00");
    EXPECT_EQ(shown(), expected);
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"closed and opened", [&] { q->Close(); q->Open(); m->Close(); m->Open(); }},
        {"refreshed", [&] { q->Refresh(); m->EmptyDataSet(); }},
        {"another statement", [&] {
             q->Close();
             q->SQL.Clear();
             // A different statement with the same three columns and a parameter. With minimo 0,
             // the single row still passes.
             q->SQL.Add(QStringLiteral("select valor, preco, peso from (select 25e0 as valor, 49.8e0 as preco, 1.5e0 as peso) x"));
             q->SQL.Add(QStringLiteral("where valor > :minimo"));
             q->ParamByName(QStringLiteral("minimo")).SetAsInteger(0);
             q->Open();
             m->Close();
             m->Open();
         }},
        {"formatted again", [&] { t.FormataNumeroQuery(); q->Refresh(); m->EmptyDataSet(); }},
    };
    // The steps run in order on the same data sets, so each one starts from the state the previous
    // one left.
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(shown(), expected) << s.what;
    }
}

// A subclass of Query, used to show that closing the screen leaves alone any object that is not
// exactly a Query.
class MemQuery : public Query {
public:
    using Query::Query;
};

TEST(Modelo, ClosingClosesQueriesAndDisposesOnce)
{
    QPointer<Tela> t = new Tela;
    int destroyed = 0;
    QObject::connect(t.data(), &QObject::destroyed, [&] { ++destroyed; });
    auto* q = new Query(t);
    q->SQL.Add(QStringLiteral("select 1 as x"));
    q->Open();
    auto* sub = new MemQuery(t);  // not exactly the query class: left alone
    sub->SQL.Add(QStringLiteral("select 1 as x"));
    sub->Open();
    auto* mem = new MemTable(t);
    mem->Open();
    bool closed = false, memClosed = false;
    QObject::connect(q, &DataSet::AfterClose, [&] { closed = true; });
    QObject::connect(mem, &DataSet::AfterClose, [&] { memClosed = true; });
    t->show();
    // Closing closes q but neither the memory table nor the subclass query, and it hides the
    // screen.
    t->Close();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(memClosed);
    EXPECT_TRUE(sub->Active());
    EXPECT_FALSE(t->isVisible());
    delete t.data();  // the opener disposes of it at once ...
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // ... and the mark does nothing more
    QCoreApplication::processEvents();
    // One destroyed signal means the deferred-delete mark did not dispose of the screen a second
    // time.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(t.isNull());
}

} // namespace
