// The route stock editor: the stock and its totals, adding a product once per route, the quantity
// it takes, and taking rows out.
#include <QPointer>
#include "routes/tfrmestoque.h"
#include "tests/routes/routesdriver.h"

namespace {

constexpr int kRota = 10;

// Each test starts from emptied route tables, with route 10 for seller 4, three products offered
// for stock and PRODUTO PARADO, which the product list leaves out.
class EstoqueScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearRoutes();
        ArrangeSellersAndVehicles();
        ArrangeRoute(kRota, "ROTA TESTE", 4);
        ArrangeProducts({{1, "PRODUTO A", 5}, {2, "PRODUTO B", 2.5}, {3, "PRODUTO PARADO", 9, 0}, {4, "ABACAXI", 1.2}});
    }
    void TearDown() override { delete t.data(); }
    void Open()
    {
        // The caller hands in the seller's id and name. The name appears in lblVendedor, and the
        // id is written into the stock rows.
        t = new TfrmEstoque(nullptr, kRota, 4, QStringLiteral("JOAO PEREIRA"));
        ShowActive(t);
    }
    void Add(const QString& produto, const QString& quantidade) { AddStock(t, produto, quantidade); }
    // Joins the quantity total and the value total as displayed, so both can be checked in one
    // comparison.
    QString Totals() const { return t->lblQt->text() + QLatin1Char(' ') + t->lblValor->text(); }
    QStringList Row(int r) const
    {
        QStringList out;
        for (int c = 0; c < t->DBGrid1->ColumnCount(); ++c) out << t->DBGrid1->CellText(r, c);
        return out;
    }

    QPointer<TfrmEstoque> t;
};

TEST_F(EstoqueScreen, ARouteWithoutStockShowsNothingAndZeroTotals)
{
    Open();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Estoque Rota"));
    EXPECT_EQ(t->Label7->text(), QStringLiteral("10"));
    EXPECT_EQ(t->lblVendedor->text(), QStringLiteral("JOAO PEREIRA"));
    QStringList produtos;
    for (int i = 0; i < t->dblProduto->count(); ++i) produtos << t->dblProduto->itemText(i);
    EXPECT_EQ(produtos, QStringList({"ABACAXI", "PRODUTO A", "PRODUTO B"}));  // active ones, by name
    // The first product by name is selected on opening, with its price and a quantity of one.
    EXPECT_EQ(t->dblProduto->Text(), QStringLiteral("ABACAXI"));
    EXPECT_EQ(t->edtPreco->text(), QStringLiteral("1,20"));
    EXPECT_EQ(t->edtQtde->text(), QStringLiteral("1"));
    EXPECT_EQ(t->DBGrid1->GridModel()->rowCount(), 0);
    // The quantity total is shown with at least two digits, hence 00.
    EXPECT_EQ(Totals(), QStringLiteral("00 0,00"));

    ui::ScriptedMessages msgs;
    // With an empty grid there is no row to delete, and no message appears either.
    t->Excluir1->trigger();  // nothing to take out
    EXPECT_EQ(msgs.Count(), 0);
    QTest::keyClick(t->DBGrid1, Qt::Key_Escape);
    DisposeClosed();
    EXPECT_FALSE(t);
}

TEST_F(EstoqueScreen, AProductAddedShowsItsTotalAndTheTotalsGrow)
{
    Open();
    ui::ScriptedMessages msgs;
    Add(QStringLiteral("PRODUTO B"), QStringLiteral("3"));
    EXPECT_EQ(t->edtPreco->text(), QStringLiteral("2,50"));
    // 3 × 2,50 = 7,50, and the price box shows B's price as soon as B is picked.
    EXPECT_EQ(Row(0), QStringList({"2", "PRODUTO B", "3,00", "2,50", "7,50"}));
    EXPECT_EQ(Totals(), QStringLiteral("03 7,50"));
    // The stored row holds route 10, store 1, brindes 0, seller 4 from the constructor, the active
    // flag and today's date.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat_ws('/', idRota, idproduto, idloja, preco, qnt, brindes, idVendedor, "
                                            "ativo, date(datacadastro) = current_date) from estoquerota"))
                  .toString(),
              QStringLiteral("10/2/1/2.5/3/0/4/1/1"));

    // Enter in the quantity box adds as well
    ASSERT_TRUE(t->dblProduto->PickText(QStringLiteral("PRODUTO A")));
    Type(t->edtQtde, QStringLiteral("1234"));
    QTest::keyClick(t->edtQtde, Qt::Key_Return);
    EXPECT_EQ(GridColumn(t->DBGrid1, 1), QStringList({"PRODUTO A", "PRODUTO B"}));
    // 1234 × 5,00 = 6.170,00, with a dot for thousands. The grid lists rows by name, so A now
    // comes first.
    EXPECT_EQ(Row(0), QStringList({"1", "PRODUTO A", "1.234,00", "5,00", "6.170,00"}));
    // 1234 + 3 = 1237 units, and 6.170,00 + 7,50 = 6.177,50.
    EXPECT_EQ(Totals(), QStringLiteral("1237 6.177,50"));
    EXPECT_EQ(msgs.Count(), 0);
    Grab(t, QStringLiteral("estoque"));
}

TEST_F(EstoqueScreen, AProductAlreadyOnTheRouteIsRefused)
{
    // A came with a kit, B sits in another store's row: both count as on the route
    testdb::Exec(QStringLiteral("insert into estoquerota (idRota, idproduto, idloja, preco, qnt, brindes, idVendedor, ativo) "
                                "values (10, 1, 1, 5, 6, 0, 4, 1), (10, 2, 2, 2.5, 1, 0, 4, 1), (11, 4, 1, 1.2, 1, 0, 5, 1)"));
    Open();
    // Each product gets its own message scope, so each attempt is checked for exactly one refusal.
    for (const char* produto : {"PRODUTO A", "PRODUTO B"}) {
        ui::ScriptedMessages msgs;
        Add(QString::fromLatin1(produto), QStringLiteral("2"));
        ASSERT_EQ(msgs.Count(), 1) << produto;
        EXPECT_EQ(msgs.Last().text, QStringLiteral("Item já lançado"));
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
    }
    EXPECT_EQ(Stock(kRota), QStringLiteral("1:6@5 2:1@2.5"));
    Add(QStringLiteral("ABACAXI"), QStringLiteral("2"));  // on another route only
    EXPECT_EQ(Stock(kRota), QStringLiteral("1:6@5 2:1@2.5 4:2@1.2"));
}

// The price a row is stored at is the product's when the row is added, not when the screen opened.
TEST_F(EstoqueScreen, ARowTakesThePriceTheProductHasWhenItIsAdded)
{
    Open();
    testdb::Exec(QStringLiteral("update produtos set preco = 3.75 where id = 2"));  // changed at another workstation
    Add(QStringLiteral("PRODUTO B"), QStringLiteral("2"));
    // 2 × 3,75 = 7,50, where the price at opening would have given 2 × 2,50.
    EXPECT_EQ(Stock(kRota), QStringLiteral("2:2@3.75"));
    EXPECT_EQ(Row(0), QStringList({"2", "PRODUTO B", "2,00", "3,75", "7,50"}));
    EXPECT_EQ(Totals(), QStringLiteral("02 7,50"));
}

TEST_F(EstoqueScreen, TheQuantityMustBeANumberGreaterThanZeroAndTheRowWithinTheCeiling)
{
    Open();
    // typed: what the keys leave in the box; pasted: text put there whole. PRODUTO A costs 5,00,
    // so 200000,01 of it is beyond the ceiling of one entry.
    const char* const invalida = "Quantidade inválida";
    const char* const acima = "Valor acima do permitido (máximo 1.000.000,00).";
    // 200000 × 5,00 is exactly 1.000.000,00 and passes, while 200000,01 × 5,00 = 1.000.000,05 does
    // not. A typed comma and a typed dot both end as the decimal separator. A pasted 1.5 is read
    // as one and a half, not as fifteen hundred.
    struct { const char* texto; bool colado; const char* gravado; const char* mensagem; } casos[] = {
        {"0", false, nullptr, invalida},  {"", false, nullptr, invalida},     {"-1", false, nullptr, invalida},
        {"1x", true, nullptr, invalida},  {"2,5", false, "2.5", nullptr},     {"2.5", false, "2.5", nullptr},
        {"1.5", true, "1.5", nullptr},    {"0,25", true, "0.25", nullptr},    {"200000", true, "200000", nullptr},
        {"200000,01", true, nullptr, acima}, {"999999999999", true, nullptr, acima},
    };
    for (const auto& c : casos) {
        // Clearing the stock first keeps an accepted case from turning the next case into a
        // refusal of A as already on the route.
        testdb::Clear({QStringLiteral("estoquerota")});
        ASSERT_TRUE(t->dblProduto->PickText(QStringLiteral("PRODUTO A")));
        if (c.colado) {
            t->edtQtde->setFocus();
            t->edtQtde->setText(QString::fromLatin1(c.texto));
        }
        else Type(t->edtQtde, QString::fromLatin1(c.texto));
        ui::ScriptedMessages msgs;
        QTest::keyClick(t->edtQtde, Qt::Key_Return);
        if (c.gravado) {
            EXPECT_EQ(msgs.Count(), 0) << c.texto;
            EXPECT_EQ(Stock(kRota), QStringLiteral("1:%1@5").arg(QLatin1String(c.gravado))) << c.texto;
        } else {
            ASSERT_EQ(msgs.Count(), 1) << c.texto;
            EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
            // A refusal returns the focus to the quantity box and writes no row.
            EXPECT_EQ(QApplication::focusWidget(), t->edtQtde) << c.texto;
            EXPECT_EQ(Stock(kRota), QString()) << c.texto;
        }
    }
}

TEST_F(EstoqueScreen, ExcluirTakesTheRowOutAndTheTotalsFollow)
{
    // Quantities 1,5 and 2,5 are fractional, and product 99 has no entry in produtos.
    testdb::Exec(QStringLiteral("insert into estoquerota (idRota, idproduto, idloja, preco, qnt, brindes, idVendedor, ativo) "
                                "values (10, 1, 1, 5, 1.5, 0, 4, 1), (10, 2, 1, 2.5, 2.5, 0, 4, 1), (10, 99, 1, 7, 1, 0, 4, 1)"));
    Open();
    // a row whose product is gone is not listed
    EXPECT_EQ(GridColumn(t->DBGrid1, 1), QStringList({"PRODUTO A", "PRODUTO B"}));
    // 1,5 + 2,5 = 4 units, and 1,5 × 5,00 + 2,5 × 2,50 = 7,50 + 6,25 = 13,75. The row of product
    // 99 counts in neither total.
    EXPECT_EQ(Totals(), QStringLiteral("04 13,75"));
    ClickRow(t->DBGrid1, 1, QStringLiteral("PRODUTO A"));
    ui::ScriptedMessages msgs;
    t->Excluir1->trigger();
    EXPECT_EQ(msgs.Count(), 0);  // no question asked
    EXPECT_EQ(GridColumn(t->DBGrid1, 1), QStringList({"PRODUTO B"}));
    // The 2,5 units left show as 03 in the quantity total.
    EXPECT_EQ(Totals(), QStringLiteral("03 6,25"));
    // Only the selected row is deleted, so the row of product 99 stays in the table.
    EXPECT_EQ(Stock(kRota), QStringLiteral("2:2.5@2.5 99:1@7"));
}

} // namespace
