// The route list behind "Despesas": every route with its seller at opening, the three filters
// (only the button searches), routes of a seller who no longer exists left out, and the route
// detail opened for the route double-clicked.
#include <QPointer>
#include "sales/tfrmdespesas.h"
#include "tests/sales/salesdata.h"
#include "tests/support/screendriver.h"

namespace {

class RouteList : public ::testing::Test {
protected:
    void SetUp() override
    {
        salesdata::Arrange();
        // Routes 1, 2 and 3 come from salesdata::Arrange, as the expected ids show; route 60
        // points at seller 99, and it is the one the opening list leaves out.
        testdb::Exec(QStringLiteral(
            "insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values "
            "(5, 'ROTA CENTRO', 'ABRIL', 3, 0, 1, 0, 0), (15, 'SERRA ALTA', 'MAIO', 2, 1, 1, 0, 0),"
            "(50, 'LITORAL SUL', 'JUNHO', 3, 1, 1, 0, 0), (60, 'ROTA ORFA', 'JULHO', 99, 1, 1, 0, 0)"));
    }
    void TearDown() override
    {
        // The delete goes through the QPointer, which is null when the screen has closed itself,
        // so no screen is deleted twice.
        delete t.data();
        DisposeClosed();
    }
    void Open(TfrmDespesas::AbreRota abre = {})
    {
        t = new TfrmDespesas(nullptr, std::move(abre));
        ShowActive(t);
    }
    QStringList Ids() const
    {
        QStringList ids = GridColumn(t->DBGrid1, 0);
        // The ids are sorted as numbers, so the check does not depend on the grid's order; as
        // text, "15" would come before "2".
        std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return ids;
    }

    QPointer<TfrmDespesas> t;
};

TEST_F(RouteList, OpeningListsEveryRouteWhoseSellerExists)
{
    Open();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("DESPESAS"));
    EXPECT_EQ(t->PageControl1->tabText(0), QStringLiteral("ROTAS"));
    EXPECT_EQ(t->ItemIndex(), 0);
    EXPECT_EQ(Ids(), QStringList({"1", "2", "3", "5", "15", "50"}));
    QStringList titles;
    for (int c = 0; c < t->DBGrid1->ColumnCount(); ++c) titles << t->DBGrid1->ColumnTitle(c);
    EXPECT_EQ(titles, QStringList({"ID", "ROTA", "MÊS", "VENDEDOR", "ATIVO"}));
    // Locate moves the query to route 50, so FieldByName reads that row, whose seller name comes
    // with the list.
    t->qryLista->Locate(QStringLiteral("id"), 50);
    EXPECT_EQ(t->qryLista->FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("JOSE CARLOS"));
    EXPECT_EQ(t->qryLista->FieldByName(QStringLiteral("mes")).AsString(), QStringLiteral("JUNHO"));
    Grab(t, QStringLiteral("despesas"));
}

TEST_F(RouteList, TheChosenFilterAppliesTheTextWhenPesquisarIsPressed)
{
    Open();
    struct Case { int filtro; const char* texto; QStringList ids; };
    // Filter 0 looks in the id ("1" finds 1 and 15), 1 in the seller and 2 in the route name.
    // Lower-case "mar" and "sul" still match upper-case names, empty text brings back every route,
    // and an unknown name brings none.
    const Case cases[] = {
        {0, "5", {"5", "15", "50"}},
        {0, "1", {"1", "15"}},
        {1, "mar", {"1", "3", "15"}},
        {1, "CARLOS", {"2", "5", "50"}},
        {2, "sul", {"2", "50"}},
        {2, "ROTA", {"1", "2", "3", "5"}},
        {2, "", {"1", "2", "3", "5", "15", "50"}},
        {1, "NINGUEM", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.filtro) + " " + c.texto);
        // The ids before the click and the Enter let the check below prove that neither of them
        // searched.
        const QStringList antes = Ids();
        t->filtros->button(c.filtro)->click();
        t->Edit1->setFocus();
        t->Edit1->selectAll();
        QTest::keyClick(t->Edit1, Qt::Key_Backspace);
        QTest::keyClicks(t->Edit1, QString::fromLatin1(c.texto));
        QTest::keyClick(t->Edit1, Qt::Key_Return);
        // neither the option nor Enter searches
        EXPECT_EQ(Ids(), antes);
        t->btnPesquisar->click();
        EXPECT_EQ(Ids(), c.ids);
    }
    // After the last search the box still holds the text typed for it.
    EXPECT_EQ(t->Edit1->text(), QStringLiteral("NINGUEM"));
}

TEST_F(RouteList, DoubleClickOpensTheRouteDetailOverTheList)
{
    std::vector<std::pair<QWidget*, int>> abertas;
    // The opener given to the screen only records the owner and the route id it was called with.
    Open([&](QWidget* owner, int rota) { abertas.emplace_back(owner, rota); });
    ClickRow(t->DBGrid1, 0, QStringLiteral("15"));
    // The row of route 15 is looked up in the first column, so the double-click lands on that
    // route's cell in column 1.
    const int row = int(GridColumn(t->DBGrid1, 0).indexOf(QStringLiteral("15")));
    QTest::mouseDClick(t->DBGrid1->viewport(), Qt::LeftButton, {},
                       t->DBGrid1->visualRect(t->DBGrid1->GridModel()->index(row, 1)).center());
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_EQ(abertas[0].first, t.data());
    EXPECT_EQ(abertas[0].second, 15);

    // Escape closes the list, and DisposeClosed disposes of it, which leaves the QPointer null.
    QTest::keyClick(t->DBGrid1, Qt::Key_Escape);
    DisposeClosed();
    EXPECT_FALSE(t);
}

} // namespace
