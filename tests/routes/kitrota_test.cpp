// Kits loaded onto a route: the stock they build and merge, taking them off again, the refusals,
// the totals over every kit, and loadings that fail half-way leaving nothing behind.
#include <QPointer>
#include "routes/tfrmkitrota.h"
#include "widgets/errorboundary.h"
#include "tests/routes/routesdriver.h"

namespace {

constexpr int kRota = 10;

// Kits are arranged as id, name and items, and each item is product, name, pieces per kit, sale
// price and cost. KIT UM is 3 of A at 5,00 costing 2,00. KIT DOIS is 4 of A at 6,00 costing 3,00,
// plus 2 of B at 2,50 costing 1,00. KIT VELHO is inactive, and kit 4 has no name.
class KitRotaScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearRoutes();
        ArrangeSellersAndVehicles();
        ArrangeRoute(kRota, "ROTA TESTE", 4);
        ArrangeProducts({{1, "PRODUTO A", 5}, {2, "PRODUTO B", 2.5}});
        ArrangeKit(1, "KIT UM", {{1, "PRODUTO A", 3, 5, 2}});
        ArrangeKit(2, "KIT DOIS", {{1, "PRODUTO A", 4, 6, 3}, {2, "PRODUTO B", 2, 2.5, 1}});
        ArrangeKit(3, "KIT VELHO", {{2, "PRODUTO B", 1, 2.5, 1}}, "N");
        ArrangeKit(4, "", {{2, "PRODUTO B", 1, 2.5, 1}});
        // Tests below create these triggers and drop them when they finish. Dropping them here as
        // well stops a trigger left by a test that stopped early from refusing rows in the next
        // test.
        for (const char* gatilho : {"recusa_b", "recusa_baixa"})
            testdb::Exec(QStringLiteral("drop trigger if exists %1").arg(QLatin1String(gatilho)));
    }
    void TearDown() override { delete t.data(); }

    // The route can be chosen, but every test here opens route 10.
    void Open(int rota = kRota)
    {
        t = new TfrmKitRota(nullptr, rota);
        ShowActive(t);
    }
    void Load(const QString& kit, const QString& quantidade) { LoadKit(t, kit, quantidade); }
    void Remove(const QString& kit) { RemoveKit(t, kit); }
    QString Totals() const
    {
        // Lines, pieces, cost and sale value over every loaded kit, joined as displayed.
        return QStringList{t->lblItens->text(), t->lblVolumes->text(), t->lblCusto->text(), t->lblPreco->text()}.join(
            QLatin1Char(' '));
    }
    QStringList KitsShown() const { return GridColumn(t->DBGrid1, 0); }
    // Everything a loading writes, to compare before and after.
    static QString Written()
    {
        // Three parts split by ' | '. Links appear as id:kit x count. Item copies appear as
        // link:product x pieces * kits. Stock appears as product:quantity. Each part is in id
        // order, and with nothing written the result reads ' |  | '.
        return testdb::Scalar(QStringLiteral(
                   "select concat_ws(' | ',"
                   " (select coalesce(group_concat(concat(id, ':', idKit, 'x', qt) order by id), '') from cadKitsRota),"
                   " (select coalesce(group_concat(concat(idKitRota, ':', codprod, 'x', qt, '*', qtKitsRota) order by id), '')"
                   "  from cadKitsRotaItens),"
                   " (select coalesce(group_concat(concat(idproduto, ':', qnt) order by id), '') from estoquerota))"))
            .toString();
    }

    QPointer<TfrmKitRota> t;
};

TEST_F(KitRotaScreen, OpensOnTheRouteWithTheActiveNamedKitsAndEmptyTotals)
{
    Open();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("KITS POR ROTA"));
    EXPECT_EQ(t->DBText1->text(), QStringLiteral("ROTA TESTE"));
    QStringList kits;
    for (int i = 0; i < t->DBLookupComboBox1->count(); ++i) kits << t->DBLookupComboBox1->itemText(i);
    EXPECT_EQ(kits, QStringList({"KIT DOIS", "KIT UM"}));  // inactive and nameless kits are not offered
    // KIT DOIS is selected first because it comes first by name.
    EXPECT_EQ(t->DBLookupComboBox1->Text(), QStringLiteral("KIT DOIS"));
    // Both the count box and the insert button accept input while a kit can be picked.
    EXPECT_EQ(Enabled(t->edtQt, t->btnInserir), QStringLiteral("edtQt btnInserir"));
    // The kit count starts at 1,00 and is shown with decimals, because fractions of a kit are
    // accepted.
    EXPECT_EQ(t->edtQt->text(), QStringLiteral("1,00"));
    // Line and piece totals show two digits, and the money totals show two decimals.
    EXPECT_EQ(Totals(), QStringLiteral("00 00 0,00 0,00"));
    EXPECT_EQ(t->DBGrid1->GridModel()->rowCount(), 0);
    EXPECT_EQ(t->DBGrid2->GridModel()->rowCount(), 0);
    Grab(t, QStringLiteral("kitrota-vazia"));

    QTest::keyClick(t->DBGrid1, Qt::Key_Escape);  // Sair [ESC]
    DisposeClosed();
    EXPECT_FALSE(t);
}

TEST_F(KitRotaScreen, WithoutAnActiveKitNothingCanBeLoaded)
{
    testdb::Exec(QStringLiteral("update cadKits set ativo='N'"));
    Open();
    EXPECT_EQ(t->DBLookupComboBox1->count(), 0);
    // With no kit to pick, neither the count box nor the insert button is enabled.
    EXPECT_EQ(Enabled(t->edtQt, t->btnInserir), QString());
}

// Two of a kit with three of A at 5,00 make six of A at 5,00; one more kit with four of A at 6,00
// raises A to ten and keeps its price; taking the kits off brings A down to four, then removes it.
TEST_F(KitRotaScreen, LoadedKitsMergeIntoTheStockAndComeOffAgain)
{
    Open();
    ui::ScriptedMessages msgs;
    Load(QStringLiteral("KIT UM"), QStringLiteral("2"));
    // 2 kits × 3 pieces = 6 of A, at the kit item's sale price of 5,00.
    EXPECT_EQ(Stock(kRota), QStringLiteral("1:6@5"));
    // The stock row takes seller 4, the seller the route was arranged with, along with store 1,
    // brindes 0 and the active flag.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat(idVendedor, '/', idloja, '/', brindes, '/', ativo) from estoquerota")),
              QStringLiteral("4/1/0/1"));
    Load(QStringLiteral("KIT DOIS"), QStringLiteral("1"));
    // KIT DOIS adds 4 of A, making 10, while A keeps its first price of 5,00. It also brings a new
    // row of 2 of B at 2,50.
    EXPECT_EQ(Stock(kRota), QStringLiteral("1:10@5 2:2@2.5"));
    EXPECT_EQ(msgs.Count(), 0);

    EXPECT_EQ(KitsShown(), QStringList({"KIT DOIS", "KIT UM"}));
    // The second column holds the number of kits loaded on each link.
    EXPECT_EQ(GridColumn(t->DBGrid1, 1), QStringList({"1", "2"}));
    // each link is its own insert, and its copied items carry it
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select group_concat(concat(l.idKit, ':', i.codprod, 'x', i.qt, '*', i.qtKitsRota) "
                                            "order by i.id) from cadKitsRotaItens i join cadKitsRota l on l.id = i.idKitRota "
                                            "where i.idRota = l.idRota")),
              QStringLiteral("1:1x3*2,2:1x4*1,2:2x2*1"));

    // the copies stay as loaded when the kit changes afterwards
    testdb::Exec(QStringLiteral("update cadKitsItens set preco = 99, qt = 50"));
    ClickRow(t->DBGrid1, 0, QStringLiteral("KIT DOIS"));
    // The item grid shows the copies taken at loading: 4 and 2 pieces, costs 3,00 and 1,00, and
    // prices 6,00 and 2,50. The 50 and 99 just written into the kit do not appear.
    EXPECT_EQ(GridColumn(t->DBGrid2, 1), QStringList({"PRODUTO A", "PRODUTO B"}));
    EXPECT_EQ(GridColumn(t->DBGrid2, 2), QStringList({"4", "2"}));
    EXPECT_EQ(GridColumn(t->DBGrid2, 3), QStringList({"3,00", "1,00"}));
    EXPECT_EQ(GridColumn(t->DBGrid2, 4), QStringList({"6,00", "2,50"}));
    Grab(t, QStringLiteral("kitrota-carregada"));

    Remove(QStringLiteral("KIT UM"));
    // Removing KIT UM takes its 6 of A back, so 10 − 6 = 4, and B is untouched.
    EXPECT_EQ(Stock(kRota), QStringLiteral("1:4@5 2:2@2.5"));
    EXPECT_EQ(KitsShown(), QStringList({"KIT DOIS"}));
    Remove(QStringLiteral("KIT DOIS"));
    // KIT DOIS's 4 of A and 2 of B bring both rows to zero, and rows at zero are deleted instead
    // of kept.
    EXPECT_EQ(Stock(kRota), QString());
    // Links and copies go along with the stock, so all three parts are empty.
    EXPECT_EQ(Written(), QStringLiteral(" |  | "));
    EXPECT_EQ(Totals(), QStringLiteral("00 00 0,00 0,00"));
    EXPECT_EQ(t->DBGrid2->GridModel()->rowCount(), 0);
    EXPECT_EQ(msgs.Count(), 0);
}

TEST_F(KitRotaScreen, TheSameKitTwiceIsRefusedWhateverTheQuantity)
{
    Open();
    Load(QStringLiteral("KIT UM"), QStringLiteral("2"));
    // This is the snapshot after the first loading, and every refused attempt must leave it
    // unchanged.
    const QString antes = Written();
    // A different count does not make a new loading: the same kit is refused whatever the count.
    for (const char* quantidade : {"2", "5", "0,5"}) {
        ui::ScriptedMessages msgs;
        Load(QStringLiteral("KIT UM"), QString::fromLatin1(quantidade));
        ASSERT_EQ(msgs.Count(), 1) << quantidade;
        EXPECT_EQ(msgs.Last().text, QStringLiteral("Kit já está presente neste carregamento"));
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
        EXPECT_EQ(Written(), antes) << quantidade;
    }
}

TEST_F(KitRotaScreen, TheNumberOfKitsMustBeGreaterThanZeroFractionsAllowed)
{
    Open();
    // Half a kit is accepted: 0,5 × 3 = 1,5 of A at 5,00.
    struct { const char* typed; bool refused; const char* stock; } cases[] = {
        {"0", true, ""}, {"-2", true, ""}, {"", true, ""}, {"0,5", false, "1:1.5@5"},
    };
    for (const auto& c : cases) {
        // Every case starts from empty tables, and AbreLista then reloads the screen's lists so
        // they match those tables before loading.
        testdb::Clear({QStringLiteral("cadKitsRota"), QStringLiteral("cadKitsRotaItens"), QStringLiteral("estoquerota")});
        t->AbreLista();
        ui::ScriptedMessages msgs;
        Load(QStringLiteral("KIT UM"), QString::fromLatin1(c.typed));
        EXPECT_EQ(msgs.Count(), c.refused ? 1 : 0) << c.typed;
        if (c.refused) {
            EXPECT_EQ(msgs.Last().text, QStringLiteral("Quantidade inválida")) << c.typed;
            EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
            // A refused count leaves the focus in the count box.
            EXPECT_EQ(QApplication::focusWidget(), t->edtQt);
            EXPECT_EQ(Written(), QStringLiteral(" |  | ")) << c.typed;
        }
        EXPECT_EQ(Stock(kRota), QString::fromLatin1(c.stock)) << c.typed;
    }
}

TEST_F(KitRotaScreen, TotalsCoverEveryKitWhicheverIsCurrent)
{
    Open();
    Load(QStringLiteral("KIT UM"), QStringLiteral("2"));
    Load(QStringLiteral("KIT DOIS"), QStringLiteral("1"));
    // lines 3; pieces 6 + 4 + 2; cost 12 + 12 + 2; sale 30 + 24 + 5
    const QString totais = QStringLiteral("03 12 26,00 59,00");
    for (const char* kit : {"KIT UM", "KIT DOIS", "KIT UM"}) {
        // Whichever kit row is selected, the totals stay the same, and only the item grid follows
        // the selection.
        ClickRow(t->DBGrid1, 0, QString::fromLatin1(kit));
        EXPECT_EQ(Totals(), totais) << kit;
        EXPECT_EQ(GridColumn(t->DBGrid2, 1),
                  QString::fromLatin1(kit) == QLatin1String("KIT UM") ? QStringList({"PRODUTO A"})
                                                                      : QStringList({"PRODUTO A", "PRODUTO B"}))
            << kit;
    }
}

TEST_F(KitRotaScreen, TotalsShowInBrazilianFormat)
{
    // Each KIT FRACAO item is 0,1 piece per kit, priced 0,07 and costing 0,035.
    ArrangeKit(5, "KIT FRACAO", {{1, "PRODUTO A", 0.1, 0.07, 0.035}, {2, "PRODUTO B", 0.1, 0.07, 0.035}});
    Open();
    Load(QStringLiteral("KIT FRACAO"), QStringLiteral("3"));
    // Three kits give 2 lines, and 0,3 + 0,3 = 0,6 pieces shown as 01. Cost is 0,6 × 0,035 =
    // 0,021, shown as 0,02. Sale is 0,6 × 0,07 = 0,042, shown as 0,04.
    EXPECT_EQ(Totals(), QStringLiteral("02 01 0,02 0,04"));
    Load(QStringLiteral("KIT UM"), QStringLiteral("1234"));
    // There are 3 lines because lines count copies and A is in both kits. Pieces come to 0,6 +
    // 3702 = 3702,6, shown as 3703. Cost is 0,021 + 2 × 3702 = 7.404,02, and sale is 0,042 + 5 ×
    // 3702 = 18.510,04.
    EXPECT_EQ(Totals(), QStringLiteral("03 3703 7.404,02 18.510,04"));
}

TEST_F(KitRotaScreen, ARouteThatLeftForSaleKeepsItsKits)
{
    Open();
    Load(QStringLiteral("KIT UM"), QStringLiteral("2"));
    // the sellers' application marks the departure while the screen is open
    testdb::Exec(QStringLiteral("update rotas set DtSaida='2026-09-01' where id=?"), {kRota});
    ui::ScriptedMessages msgs;
    // The departure date is checked when the removal is asked for, so the refusal comes even
    // though the screen opened before the date was set.
    Remove(QStringLiteral("KIT UM"));
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Esta Rota saiu para venda"));
    EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
    // The stock and the link stay exactly as loaded.
    EXPECT_EQ(Stock(kRota), QStringLiteral("1:6@5"));
    EXPECT_EQ(KitsShown(), QStringList({"KIT UM"}));

    // A departed route still takes new kits: 6 + 4 of A and 2 of B, with no new message.
    Load(QStringLiteral("KIT DOIS"), QStringLiteral("1"));  // adding still works
    EXPECT_EQ(Stock(kRota), QStringLiteral("1:10@5 2:2@2.5"));
    EXPECT_EQ(msgs.Count(), 1);
}

// Taking a kit off asks first, from the Delete key and from "Retirar kit" in the list's menu alike;
// "Não" (also the answer of Enter) keeps it.
TEST_F(KitRotaScreen, TakingAKitOffAsksFirst)
{
    struct Caso { const char* como; ui::MsgAnswer resposta; QStringList ficam; const char* estoque; };
    // Each case reopens the screen on emptied tables with both kits loaded and KIT DOIS selected.
    // A No answer keeps 10 of A and 2 of B, and a Yes answer leaves only KIT UM's 6 of A.
    const Caso casos[] = {
        {"Delete", ui::MsgAnswer::No, {"KIT DOIS", "KIT UM"}, "1:10@5 2:2@2.5"},
        {"menu", ui::MsgAnswer::No, {"KIT DOIS", "KIT UM"}, "1:10@5 2:2@2.5"},
        {"Delete", ui::MsgAnswer::Yes, {"KIT UM"}, "1:6@5"},
        {"menu", ui::MsgAnswer::Yes, {"KIT UM"}, "1:6@5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        testdb::Clear({QStringLiteral("cadKitsRota"), QStringLiteral("cadKitsRotaItens"), QStringLiteral("estoquerota")});
        Open();
        Load(QStringLiteral("KIT UM"), QStringLiteral("2"));
        Load(QStringLiteral("KIT DOIS"), QStringLiteral("1"));
        ClickRow(t->DBGrid1, 0, QStringLiteral("KIT DOIS"));
        ui::ScriptedMessages msgs;
        msgs.Answer(c.resposta);
        if (QLatin1String(c.como) == QLatin1String("menu")) {
            // The action must be in the grid's own context menu, not only reachable from code.
            ASSERT_TRUE(t->DBGrid1->Menu()->actions().contains(t->RetirarKit1));
            EXPECT_EQ(t->RetirarKit1->text(), QStringLiteral("Retirar kit"));
            t->RetirarKit1->trigger();
        } else {
            QTest::keyClick(t->DBGrid1, Qt::Key_Delete);
        }
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QStringLiteral("Retirar o kit KIT DOIS desta rota?"));
        EXPECT_EQ(msgs.Last().buttons, ui::MsgButtons::YesNo);
        // The question offers Yes and No, with No as the default button.
        EXPECT_TRUE(msgs.Last().defaultNo);
        EXPECT_EQ(KitsShown(), c.ficam);
        EXPECT_EQ(Stock(kRota), QString::fromLatin1(c.estoque));
        delete t.data();
    }
}

TEST_F(KitRotaScreen, RemovingWithNoKitOnTheRouteDoesNothing)
{
    Open();
    ui::ScriptedMessages msgs;
    t->DBGrid1->setFocus();
    QTest::keyClick(t->DBGrid1, Qt::Key_Delete);
    // With no link on the route, Delete neither asks nor shows anything.
    EXPECT_EQ(msgs.Count(), 0);
}

// Floating quantities that several loadings added up and their removals took back leave a
// remainder far below any real quantity: the row goes all the same.
TEST_F(KitRotaScreen, TakingEveryKitOffLeavesNoRemainder)
{
    ArrangeKit(5, "KIT DECIMO", {{1, "PRODUTO A", 0.1, 5, 2}});
    ArrangeKit(6, "KIT QUINTO", {{1, "PRODUTO A", 0.2, 5, 2}});
    Open();
    Load(QStringLiteral("KIT DECIMO"), QStringLiteral("1"));
    Load(QStringLiteral("KIT QUINTO"), QStringLiteral("1"));
    Remove(QStringLiteral("KIT DECIMO"));
    Remove(QStringLiteral("KIT QUINTO"));
    // As doubles, 0,1 + 0,2 is 0,30000000000000004, so taking back 0,1 and then 0,2 leaves about
    // 2,8e-17 instead of zero. The stock row must still be gone.
    EXPECT_EQ(Count(QStringLiteral("estoquerota"), kRota), 0);
}

TEST_F(KitRotaScreen, ALongProductNameIsCutToWhatTheCopyHolds)
{
    const QString longo = QStringLiteral("PRODUTO COM UM NOME MUITO COMPRIDO ").repeated(4);  // 140 characters
    testdb::Exec(QStringLiteral("update cadKitsItens set descricao=? where idKits=1"), {longo});
    Open();
    ui::ScriptedMessages msgs;
    Load(QStringLiteral("KIT UM"), QStringLiteral("1"));
    EXPECT_EQ(msgs.Count(), 0);
    // The copy keeps the first 80 characters, and the loading raises no message about the cut.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select descricao from cadKitsRotaItens")).toString(), longo.left(80));
    // The stock row still gets its 3 of A.
    EXPECT_EQ(Stock(kRota), QStringLiteral("1:3@5"));
}

// A loading that fails on its way (the server refuses a row, or a quantity no column can hold)
// leaves the route's links, copies and stock exactly as they were, and the next loading works.
TEST_F(KitRotaScreen, ALoadingThatFailsHalfWayLeavesNothingBehind)
{
    struct Caso { const char* nome; std::function<void()> arranja; std::function<void()> desfaz; };
    // The second case asks for 10 kits × 1e308 pieces of B, which is beyond the largest double, so
    // no numeric column can take B's quantity.
    const Caso casos[] = {
        {"server refuses the stock row of B",
         [] {
             testdb::Exec(QStringLiteral("create trigger recusa_b before insert on estoquerota for each row "
                                         "begin if new.idproduto = 2 then signal sqlstate '45000' "
                                         "set message_text = 'produto recusado'; end if; end"));
         },
         [] { testdb::Exec(QStringLiteral("drop trigger recusa_b")); }},
        {"a quantity beyond any number",
         [] { testdb::Exec(QStringLiteral("update cadKitsItens set qt = 1e308 where idKits = 2 and codprod = 2")); },
         [] { testdb::Exec(QStringLiteral("update cadKitsItens set qt = 2 where idKits = 2 and codprod = 2")); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from empty tables and a fresh screen, so the first case's failure
        // cannot shape the second.
        testdb::Clear({QStringLiteral("cadKitsRota"), QStringLiteral("cadKitsRotaItens"), QStringLiteral("estoquerota")});
        Open();
        Load(QStringLiteral("KIT UM"), QStringLiteral("2"));
        const QString antes = Written();
        // Link 1 holds kit 1 twice, its copy holds 3 of A per kit, and the stock holds 6 of A.
        ASSERT_EQ(antes, QStringLiteral("1:1x2 | 1:1x3*2 | 1:6"));
        c.arranja();
        {
            ui::ScriptedMessages msgs;
            Load(QStringLiteral("KIT DOIS"), QStringLiteral("10"));  // A is raised, then B fails
            ASSERT_EQ(msgs.Count(), 1);
            // Either failure reaches the user as a single message under the common error title.
            EXPECT_EQ(msgs.Last().title, ui::kErrorTitle);
        }
        // The raise of A by 40 is rolled back together with the link and the copies.
        EXPECT_EQ(Written(), antes);
        // The link grid is refreshed to the rolled-back state as well.
        EXPECT_EQ(KitsShown(), QStringList({"KIT UM"}));
        c.desfaz();
        ui::ScriptedMessages msgs;
        Load(QStringLiteral("KIT DOIS"), QStringLiteral("1"));
        EXPECT_EQ(msgs.Count(), 0);
        // 1:10 shows the failed raise left nothing behind, since a kept raise would have given 6 +
        // 40 + 4 = 50.
        EXPECT_EQ(Stock(kRota), QStringLiteral("1:10@5 2:2@2.5"));
        delete t.data();
    }
}

// A removal that fails on its way puts back the link, its copies and the stock.
TEST_F(KitRotaScreen, ARemovalThatFailsHalfWayLeavesNothingChanged)
{
    Open();
    Load(QStringLiteral("KIT UM"), QStringLiteral("2"));
    Load(QStringLiteral("KIT DOIS"), QStringLiteral("1"));
    const QString antes = Written();
    // This trigger makes every delete of a copy fail with 'copia presa', and that text is what the
    // screen shows as the message.
    testdb::Exec(QStringLiteral("create trigger recusa_baixa before delete on cadKitsRotaItens for each row "
                                "signal sqlstate '45000' set message_text = 'copia presa'"));
    {
        ui::ScriptedMessages msgs;
        Remove(QStringLiteral("KIT DOIS"));  // link deleted, stock lowered, then the copies refuse
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QStringLiteral("copia presa"));
    }
    testdb::Exec(QStringLiteral("drop trigger recusa_baixa"));
    // Matching the snapshot means the deleted link, the lowered stock and the copies are all back
    // as they were.
    EXPECT_EQ(Written(), antes);
    EXPECT_EQ(KitsShown(), QStringList({"KIT DOIS", "KIT UM"}));
}

} // namespace
