// The route detail and a product's history on the route: the stock as loaded with its value, what
// the sale cards hold, sold and returned, and the lines of one product.
#include <QPointer>
#include "routes/tfrmdetrota.h"
#include "routes/tfrmprodrota.h"
#include "tests/routes/routesdriver.h"

namespace {

// Route 11 exists only so that its stock, card and settlement rows can be shown to stay out of
// route 10's figures.
constexpr int kRota = 10;

// Each test starts from emptied route tables holding the same sellers, vehicles, two routes and
// three priced products. The screen is held through a QPointer so that a test can check whether
// closing the screen disposed of it.
class DetRotaScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearRoutes();
        ArrangeSellersAndVehicles();
        ArrangeRoute(kRota, "ROTA TESTE", 4);
        ArrangeRoute(11, "OUTRA ROTA", 5);
        ArrangeProducts({{1, "PRODUTO A", 5}, {2, "PRODUTO B", 2.5}, {3, "PRODUTO C", 10}});
    }
    // Once the screen has been disposed of, the QPointer is null, and deleting null does nothing.
    void TearDown() override { delete t.data(); }

    // Stock A 10 at 5,00, B 4 at 2,50, C 2 at 10,00; cards 100 and 101 on the route (101 sells A a
    // little dearer), 200 on another route; A's lines settled, B's not yet.
    static void ArrangeSales()
    {
        testdb::Exec(QStringLiteral("insert into estoquerota (idRota, idproduto, idloja, preco, qnt, brindes, idVendedor, ativo) "
                                    "values (10, 1, 1, 5, 10, 0, 4, 1), (10, 2, 1, 2.5, 4, 0, 4, 1), (10, 3, 1, 10, 2, 0, 4, 1),"
                                    " (11, 1, 1, 5, 50, 0, 5, 1)"));
        // Card 200 carries route 11 and seller 5, so its line of A must not reach route 10's
        // history.
        testdb::Exec(QStringLiteral("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, "
                                    "resta, idRef, rota, dataCadastro, ativo) values "
                                    "(100, 1, '1', '2026-10-01', '2026-09-02', 0, 0, 0, 4, 10, '2026-09-02 10:00:00', 1),"
                                    "(101, 2, '2', '2026-10-01', '2026-09-03', 0, 0, 0, 4, 10, '2026-09-03 10:00:00', 1),"
                                    "(200, 3, '1', '2026-10-01', '2026-09-03', 0, 0, 0, 5, 11, '2026-09-03 10:00:00', 1)"));
        // The line ids 1000 to 2000 are what the settlement rows point at through their idProduto
        // column.
        testdb::Exec(QStringLiteral("insert into estoqueficha (id, idPedido, idProduto, preco, qnt, brindes, ativo) values "
                                    "(1000, 100, 1, 5, 3, 0, 1), (1001, 100, 2, 2.5, 2, 0, 1), (1002, 101, 1, 5.5, 2, 0, 1),"
                                    "(2000, 200, 1, 5, 7, 0, 1)"));
        // keyed by the card line: 1000 sold 2 and returned 1, 1002 sold both, 2000 is another route's
        testdb::Exec(QStringLiteral("insert into recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, data, "
                                    "idRotaCobranca) values (100, 1000, 2, 1, '2026-09-20', 10), (101, 1002, 2, 0, "
                                    "'2026-09-20', 10), (200, 2000, 7, 0, '2026-09-20', 11), (100, 1, 50, 50, '2026-09-20', 10)"));
    }
    // Rows are arranged before this is called, because each test checks what the screen shows
    // right after it opens.
    void Open()
    {
        t = new TfrmDetRota(nullptr, kRota);
        ShowActive(t);
    }
    // Collects the displayed text of every column of row r, so that a whole row can be compared in
    // the screen's own number format.
    static QStringList Row(const DBGrid* g, int r)
    {
        QStringList out;
        for (int c = 0; c < g->ColumnCount(); ++c) out << g->CellText(r, c);
        return out;
    }

    QPointer<TfrmDetRota> t;
};

TEST_F(DetRotaScreen, ShowsTheRouteItsLoadedStockAndWhatItsCardsSoldAndReturned)
{
    ArrangeSales();
    Open();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("DETALHES DA ROTA"));
    EXPECT_EQ(QStringList({t->DBText1->text(), t->DBText2->text(), t->DBText3->text(), t->DBText4->text()}),
              QStringList({"10", "ROTA TESTE", "JOAO PEREIRA", "FIORINO BRANCA"}));
    EXPECT_EQ(t->DBText5->text(), QStringLiteral("01/09/2026 07:30:00"));
    EXPECT_EQ(t->DBText6->text(), QStringLiteral("19/09/2026 17:00:00"));
    // The history tab is the one showing on opening, although it is the second tab.
    EXPECT_EQ(t->PageControl1->currentWidget(), t->TabHistorico);
    EXPECT_EQ(t->PageControl1->tabText(0), QStringLiteral("ESTOQUE"));
    EXPECT_EQ(t->PageControl1->tabText(1), QStringLiteral("HISTORICO"));

    QStringList titulos;
    for (int c = 0; c < t->DBGrid2->ColumnCount(); ++c) titulos << t->DBGrid2->ColumnTitle(c);
    EXPECT_EQ(titulos, QStringList({"CÓDIGO", "DESCRIÇÃO", "PREÇO", "VENDAS", "DEVOLUÇÕES", "QTDE", "VL. VENDAS",
                                    "VL.DEVOLUÇÕES"}));
    ASSERT_EQ(t->DBGrid2->GridModel()->rowCount(), 2);  // C is on no card
    EXPECT_EQ(Row(t->DBGrid2, 0), QStringList({"1", "PRODUTO A", "5,50", "4,00", "1,00", "5,00", "21,00", "5,00"}));
    EXPECT_EQ(Row(t->DBGrid2, 1), QStringList({"2", "PRODUTO B", "2,50", "", "", "2,00", "", ""}));  // not settled yet
    // Only A contributes to these two totals, since B has no settlement row yet.
    EXPECT_EQ(t->Label10->text(), QStringLiteral("21,00"));
    EXPECT_EQ(t->Label12->text(), QStringLiteral("5,00"));
    Grab(t, QStringLiteral("detrota-historico"));

    t->PageControl1->setCurrentWidget(t->TabEstoque);
    EXPECT_EQ(GridColumn(t->DBGrid1, 1), QStringList({"PRODUTO A", "PRODUTO B", "PRODUTO C"}));
    // 10 × 5,00 = 50,00, and route 11's 50 of A is not added in.
    EXPECT_EQ(Row(t->DBGrid1, 0), QStringList({"1", "PRODUTO A", "10,00", "5,00", "50,00"}));
    // 80,00 is 50,00 for A, plus 4 × 2,50 for B, plus 2 × 10,00 for C.
    EXPECT_EQ(t->Label7->text(), QStringLiteral("80,00"));
    Grab(t, QStringLiteral("detrota-estoque"));

    // Escape closes the screen, and once DisposeClosed has deleted it the QPointer reads null.
    QTest::keyClick(t->DBGrid1, Qt::Key_Escape);
    DisposeClosed();
    EXPECT_FALSE(t);
}

// VEICULO names the vehicle: its name, its plate when it has no name, its code when it is gone.
TEST_F(DetRotaScreen, TheVehicleIsShownByNameOrPlate)
{
    // The updates are never undone, so each case builds on the one before. The second blanks the
    // name of vehicle 2, which the first case chose. The third points the route at a code that no
    // vehicle has.
    struct Caso { const char* ajuste; const char* mostrado; } casos[] = {
        {"update rotas set veiculo = 2 where id = 10", "KANGOO PRATA"},
        {"update lojas set nome = '' where id = 2", "QRT7E45"},
        {"update rotas set veiculo = 99 where id = 10", "99"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        testdb::Exec(QString::fromUtf8(c.ajuste));
        Open();
        EXPECT_EQ(t->DBText4->text(), QString::fromUtf8(c.mostrado));
        // Each case opens its own screen, so the previous one is deleted here. The QPointer then
        // lets TearDown skip it.
        delete t.data();
    }
}

TEST_F(DetRotaScreen, ARouteWithoutStockOrCardsShowsEmptyListsAndNoValues)
{
    Open();
    EXPECT_EQ(t->DBGrid1->GridModel()->rowCount(), 0);
    EXPECT_EQ(t->DBGrid2->GridModel()->rowCount(), 0);
    // With no rows, the labels stay blank instead of showing 0,00.
    EXPECT_EQ(QStringList({t->Label7->text(), t->Label10->text(), t->Label12->text()}), QStringList({"", "", ""}));
    ui::ScriptedModal modal;
    // There is no product row under the click, so no dialog may open.
    QTest::mouseDClick(t->DBGrid2->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(modal.Count(), 0);
}

TEST_F(DetRotaScreen, ADoubleClickShowsEverySaleLineOfTheProductOnTheRoute)
{
    ArrangeSales();
    Open();
    ui::ScriptedModal modal;
    QStringList pedidos, vendas, devolucoes;
    QString titulo;
    bool saiu = false;
    // The driver runs this while the dialog is open, so the grid's values are captured before
    // Escape closes it.
    modal.Drive([&](QDialog* d) {
        auto* h = static_cast<TfrmProdRota*>(d);
        titulo = h->windowTitle();
        pedidos = GridColumn(h->DBGrid1, 1);
        vendas = GridColumn(h->DBGrid1, 6);
        devolucoes = GridColumn(h->DBGrid1, 7);
        Grab(h, QStringLiteral("prodrota"));
        QTest::keyClick(h->DBGrid1, Qt::Key_Escape);
        saiu = !h->isVisible();
    });
    ClickRow(t->DBGrid2, 1, QStringLiteral("PRODUTO A"));
    // The row is looked up by name instead of being assumed, and the double click lands at the
    // centre of its description cell.
    const int row = int(GridColumn(t->DBGrid2, 1).indexOf(QStringLiteral("PRODUTO A")));
    QTest::mouseDClick(t->DBGrid2->viewport(), Qt::LeftButton, {},
                       t->DBGrid2->visualRect(t->DBGrid2->GridModel()->index(row, 1)).center());
    ASSERT_EQ(modal.Opened(), std::vector<QString>({"frmProdRota"}));
    EXPECT_EQ(titulo, QStringLiteral("HISTÓRICO DO PRODUTO"));
    EXPECT_EQ(pedidos, QStringList({"100", "101"}));  // not the other route's card
    EXPECT_EQ(vendas, QStringList({"2,00", "2,00"}));
    EXPECT_EQ(devolucoes, QStringList({"1,00", "0,00"}));
    EXPECT_TRUE(saiu);  // Sair [ESC]
    // Closing the history dialog also leaves the global frmProdRota pointer null.
    EXPECT_EQ(frmProdRota, nullptr);
}

TEST_F(DetRotaScreen, TheProductHistoryListsOneRowPerSaleLine)
{
    ArrangeSales();
    TfrmProdRota h(nullptr, kRota, 2);
    QStringList titulos;
    for (int c = 0; c < h.DBGrid1->ColumnCount(); ++c) titulos << h.DBGrid1->ColumnTitle(c);
    EXPECT_EQ(titulos, QStringList({"ID", "PEDIDO", "PROD.", "DESCRIÇÃO", "PREÇO", "QTDE", "VENDAS", "DEVOLUÇÕES"}));
    ASSERT_EQ(h.DBGrid1->GridModel()->rowCount(), 1);
    EXPECT_EQ(Row(h.DBGrid1, 0), QStringList({"1001", "100", "2", "PRODUTO B", "2,50", "2,00", "", ""}));
}

} // namespace
