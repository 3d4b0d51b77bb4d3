// The kit register: the list and its active-only filter, the header on the register pattern, and
// the items written straight to the database (sub-total in fixed point, the refusals of Inserir,
// the Delete key, names read from the products while prices stay as stored).
#include <QPointer>
#include <QScopeGuard>
#include <functional>
#include "core/userformats.h"
#include "frame/session.h"
#include "registers/tfrmcadkits.h"
#include "registers/tfrmprocprod.h"
#include "tests/registers/productsdriver.h"

namespace {

// Each test starts with three products, two active kits and an inactive one, and two items, both
// in KIT BANHO; the stored SABONETE item sells at 12 while the product sells at 12,5, which lets
// tests tell stored prices from current ones.
class KitsScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // USUARIO is global; a new kit takes its user from it, and TearDown clears it so no later
        // test inherits it.
        USUARIO = QStringLiteral("ANA PAULA");
        ArrangeProducts({{1, "CANETA AZUL", 1.2, 2.5, 1}, {2, "SUCO UVA", 2, 4.5, 1}, {3, "SABONETE", 0.8, 12.5, 1}});
        testdb::Exec(QStringLiteral(
            "insert into cadKits (id, descricao, dtCadastro, hrCadastro, usuario, ativo) values "
            "(1, 'KIT ESCOLAR', '2024-02-01', '08:30:00', 'ANA PAULA', 'S'),"
            "(2, 'KIT BANHO', '2024-02-02', '09:15:00', 'CARLOS', 'S'),"
            "(3, 'KIT ANTIGO', '2023-05-10', '17:00:00', 'CARLOS', 'N')"));
        testdb::Exec(QStringLiteral(
            "insert into cadKitsItens (id, idKits, codprod, descricao, qt, preco, precocusto) values "
            "(100, 2, 3, 'SABONETE', 2, 12, 0.8), (101, 2, 1, 'CANETA AZUL', 1, 2.5, 1.2)"));
        t = new TfrmCadKits(nullptr);
        ShowActive(t);
    }
    void TearDown() override
    {
        delete t.data();
        USUARIO.clear();
    }

    // As the k-constants below show, Enabled gives the names of the enabled widgets in argument
    // order, separated by spaces.
    QString Toolbar() const
    {
        return Enabled(t->btnNovo, t->btnAlterar, t->btnSalvar, t->btnCancelar, t->btnExcluir, t->btnSair);
    }
    QString Entry() const { return Enabled(t->edtDescricao, t->cbAtivo, t->edtCodProd, t->btnInserir); }
    QStringList Kits() const { return GridColumn(t->DBGrid2, 1); }
    QStringList Items() const { return GridColumn(t->DBGrid1, 1); }
    // Counts the stored rows directly, apart from what any grid shows.
    int StoredItems(int kit) const
    {
        return testdb::Scalar(QStringLiteral("select count(*) from cadKitsItens where idKits=?"), {kit}).toInt();
    }

    // The row is selected on the list page, Return loads it and the record page, index 0, must
    // follow; the ASSERT leaves only this helper, not the test.
    void OpenKit(const QString& descricao)
    {
        t->PageControl1->setCurrentIndex(1);
        ClickRow(t->DBGrid2, 1, descricao);
        QTest::keyClick(t->DBGrid2, Qt::Key_Return);
        ASSERT_EQ(t->PageControl1->currentIndex(), 0);
    }
    void LoadProduct(const QString& code)
    {
        t->edtCodProd->setFocus();
        t->edtCodProd->selectAll();
        QTest::keyClicks(t->edtCodProd, code);
        QTest::keyClick(t->edtCodProd, Qt::Key_Return);
    }
    // Typing replaces the selected text; an empty text sends no key and leaves the old text in
    // place, selected, which is why one test follows it with Backspace.
    static void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    QPointer<TfrmCadKits> t;
};

// Expected enabled sets per state: a list with kits and none being edited, no kit left, a header
// being edited, and the item entry or header boxes that go with browsing and editing.
const QString kBrowsing = QStringLiteral("btnNovo btnAlterar btnExcluir btnSair");
const QString kEmpty = QStringLiteral("btnNovo btnSair");
const QString kEditing = QStringLiteral("btnSalvar btnCancelar");
const QString kItemEntry = QStringLiteral("edtCodProd btnInserir");
const QString kHeaderBoxes = QStringLiteral("edtDescricao cbAtivo");

TEST_F(KitsScreen, TheListShowsActiveKitsUntilSomenteAtivosIsUnchecked)
{
    // The form opens on the list page with active kits only, sorted by description, the Pesquisar
    // button hidden and dates shown as day/month/year.
    EXPECT_EQ(t->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(t->CheckBox1->isChecked());
    EXPECT_FALSE(t->btnPesquisar->isVisible());
    EXPECT_EQ(Kits(), QStringList({"KIT BANHO", "KIT ESCOLAR"}));
    EXPECT_EQ(GridColumn(t->DBGrid2, 2).at(0), QStringLiteral("02/02/2024"));
    EXPECT_EQ(GridColumn(t->DBGrid2, 3).at(0), QStringLiteral("09:15:00"));
    // fed by the list: Editar and Excluir on with no kit open, the item entry follows Sair
    EXPECT_EQ(Toolbar(), kBrowsing);
    EXPECT_EQ(Entry(), kItemEntry);

    t->CheckBox1->click();
    EXPECT_EQ(Kits(), QStringList({"KIT ANTIGO", "KIT BANHO", "KIT ESCOLAR"}));
    EXPECT_EQ(GridColumn(t->DBGrid2, 5), QStringList({"NÃO", "SIM", "SIM"}));

    // The search box turns what is typed to capitals.
    Type(t->Edit1, QStringLiteral("banho"));
    EXPECT_EQ(t->Edit1->text(), QStringLiteral("BANHO"));
    QTest::keyClick(t->Edit1, Qt::Key_Return);  // part of the description, as every register searches
    EXPECT_EQ(Kits(), QStringList({"KIT BANHO"}));
    Type(t->Edit1, QStringLiteral("ANTIGO"));
    // Typed without Return, ANTIGO still filters once the box is toggled, so a toggle reruns the
    // search with the current text.
    t->CheckBox1->click();  // the two together: an inactive kit is not among the active ones
    EXPECT_EQ(Kits(), QStringList());
    t->CheckBox1->click();
    EXPECT_EQ(Kits(), QStringList({"KIT ANTIGO"}));
    Type(t->Edit1, QString());
    // Backspace deletes the text Type left selected, so Return searches with nothing and, the box
    // being unchecked, lists all three.
    QTest::keyClick(t->Edit1, Qt::Key_Backspace);
    QTest::keyClick(t->Edit1, Qt::Key_Return);
    EXPECT_EQ(Kits().size(), 3);
    t->Edit1->setFocus();
    // Down in the search box hands focus to the list.
    QTest::keyClick(t->Edit1, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), t->DBGrid2);
    Grab(t, QStringLiteral("kits-lista"));

    ui::ScriptedMessages msgs;  // with no kit open, Editar and Excluir act on the kit selected
    ClickRow(t->DBGrid2, 1, QStringLiteral("KIT BANHO"));
    t->btnAlterar->click();
    EXPECT_EQ(t->tblKits->State(), DataSetState::Edit);
    EXPECT_EQ(t->edtDescricao->text(), QStringLiteral("KIT BANHO"));
    t->btnCancelar->click();
    // Closing tblKits after Cancelar leaves no kit open again, so Excluir also takes the selected
    // kit; answering No loads it but deletes nothing.
    t->tblKits->Close();
    msgs.Answer(ui::MsgAnswer::No);
    t->btnExcluir->click();
    EXPECT_EQ(msgs.Count(), 1);
    EXPECT_EQ(t->edtDescricao->text(), QStringLiteral("KIT BANHO"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from cadKits where descricao='KIT BANHO'")).toInt(), 1);

    // Escape in the list closes the form; after DisposeClosed the form is gone and the QPointer
    // reads null.
    QTest::keyClick(t->DBGrid2, Qt::Key_Escape);
    DisposeClosed();
    EXPECT_FALSE(t);
}

TEST_F(KitsScreen, ANewHeaderIsSavedWithoutChecksStaysOpenAndCanBeDeactivated)
{
    ui::ScriptedMessages msgs;
    t->btnNovo->click();
    EXPECT_EQ(t->PageControl1->currentIndex(), 0);
    EXPECT_EQ(Toolbar(), kEditing);
    EXPECT_EQ(Entry(), kHeaderBoxes);
    // The header is prefilled with the logged user, today's date and Ativo checked.
    EXPECT_EQ(t->DBEdit5->text(), QStringLiteral("ANA PAULA"));
    EXPECT_EQ(t->DBEdit2->text(), FormatShortDate(QDate::currentDate()));
    EXPECT_TRUE(t->cbAtivo->isChecked());

    t->btnSalvar->click();  // no description: stored all the same
    EXPECT_EQ(msgs.Count(), 0);
    // Ids 1 to 3 are taken in SetUp, so the new kit's id read from the header must be above them.
    const int id = t->DBEdit1->text().toInt();
    ASSERT_GT(id, 3);
    // coalesce shows the description stored as NULL as '-', followed by the ISO date, the user and
    // 'S'.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat_ws('|', coalesce(descricao, '-'), dtCadastro, usuario, ativo) "
                                            "from cadKits where id=?"),
                             {id})
                  .toString(),
              QStringLiteral("-|%1|ANA PAULA|S").arg(QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_EQ(Toolbar(), kBrowsing);
    EXPECT_EQ(Entry(), kItemEntry);
    EXPECT_TRUE(t->qryItens->Active());  // the new kit's (empty) items
    EXPECT_EQ(t->qryItens->RecordCount(), 0);
    EXPECT_EQ(t->PageControl1->currentIndex(), 0);

    t->btnAlterar->click();
    Type(t->edtDescricao, QStringLiteral("kit praia"));
    t->cbAtivo->click();
    // Cancelar drops both the typed description and the unchecked Ativo; the table still holds
    // 'S'.
    t->btnCancelar->click();
    EXPECT_EQ(t->PageControl1->currentIndex(), 0);  // Cancelar stays on the record page
    EXPECT_TRUE(t->cbAtivo->isChecked());
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select ativo from cadKits where id=?"), {id}).toString(), QStringLiteral("S"));

    t->btnAlterar->click();
    Type(t->edtDescricao, QStringLiteral("kit praia"));
    t->cbAtivo->click();
    t->btnSalvar->click();
    // Saved, the description is stored in capitals and the unchecked box as 'N'.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat(descricao, '|', ativo) from cadKits where id=?"), {id}).toString(),
              QStringLiteral("KIT PRAIA|N"));
    EXPECT_EQ(msgs.Count(), 0);
}

TEST_F(KitsScreen, MovingInTheListWhileAHeaderIsOpenForEditingKeepsTheScreenInTheEdit)
{
    // Each move is made from the list page while KIT BANHO is open in Edit: picking another row or
    // toggling Somente ativos; neither leaves the edit, and Escape in the list then does not close
    // the form either.
    const std::function<void()> moves[] = {
        [&] { ClickRow(t->DBGrid2, 1, QStringLiteral("KIT ESCOLAR")); },
        [&] { t->CheckBox1->click(); },
    };
    OpenKit(QStringLiteral("KIT BANHO"));
    t->btnAlterar->click();
    for (const auto& move : moves) {
        t->PageControl1->setCurrentIndex(1);
        move();
        EXPECT_EQ(Toolbar(), kEditing);
        EXPECT_EQ(Entry(), kHeaderBoxes);
        QTest::keyClick(t->DBGrid2, Qt::Key_Escape);
        DisposeClosed();
        ASSERT_TRUE(t);
    }
    t->btnCancelar->click();
    EXPECT_EQ(Toolbar(), kBrowsing);
}

TEST_F(KitsScreen, SubTotalIsTheFixedPointProductOfTheRoundedQuantityAndPrice)
{
    OpenKit(QStringLiteral("KIT ESCOLAR"));
    LoadProduct(QStringLiteral("3"));
    EXPECT_EQ(t->DBText1->text(), QStringLiteral("SABONETE"));
    // Loading product 3 fills in its name and its current price, which the subtotal already shows.
    EXPECT_EQ(t->edtSubTotal->text(), QStringLiteral("12,50"));

    struct Case { const char* qt; const char* preco; const char* subTotal; };
    // Each subtotal is quantity times price, rounded to two decimals: 3 × 12,5 = 37,50; 10000 ×
    // 0,0002 = 2,00 where the unrounded price would give 1,50; 0,00005 rounds to zero under ties
    // to even; 1,5 × 0,333 = 0,4995 shows as 0,50; a negative quantity gives a negative subtotal.
    const Case cases[] = {
        {"3", "12,5", "37,50"},
        {"10000", "0,00015", "2,00"},  // the price is 0,0002 after rounding, ties to even
        {"10000", "0,00005", "0,00"},
        {"-2", "10", "-20,00"},
        {"1,5", "0,333", "0,50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qt + std::string(" x ") + c.preco);
        Type(t->edtQt, QString::fromUtf8(c.qt));
        Type(t->edtPunit, QString::fromUtf8(c.preco));
        EXPECT_EQ(t->edtSubTotal->text(), QString::fromUtf8(c.subTotal));
    }
    Type(t->edtQt, QStringLiteral("3"));
    Type(t->edtPunit, QStringLiteral("12,5"));
    // Leaving the boxes formats them with two decimals; the subtotal keeps 37,50.
    t->edtCodProd->setFocus();  // the boxes show their format once left
    EXPECT_EQ(t->edtQt->text(), QStringLiteral("3,00"));
    EXPECT_EQ(t->edtPunit->text(), QStringLiteral("12,50"));
    EXPECT_EQ(t->edtSubTotal->text(), QStringLiteral("37,50"));
}

TEST_F(KitsScreen, InserirStoresQuantityAndPriceOnlyAndRefusesTheSameProductTwice)
{
    ui::ScriptedMessages msgs;
    OpenKit(QStringLiteral("KIT ESCOLAR"));
    EXPECT_TRUE(Items().isEmpty());
    // A kit with no items leaves its grid disabled and the total at zero.
    EXPECT_FALSE(t->DBGrid1->isEnabled());
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("0,00"));
    LoadProduct(QStringLiteral("3"));  // already in KIT BANHO: other kits may hold it too
    Type(t->edtQt, QStringLiteral("3"));
    Type(t->edtPunit, QStringLiteral("12,50"));
    t->btnInserir->click();
    EXPECT_EQ(msgs.Count(), 0);
    // Only quantity and price come from the boxes; code and name come from the product, and the
    // cost is the product's 0,8.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat_ws('|', codprod, descricao, qt, preco, precocusto) "
                                            "from cadKitsItens where idKits=1"))
                  .toString(),
              QStringLiteral("3|SABONETE|3|12.5|0.8"));
    EXPECT_EQ(Items(), QStringList{"SABONETE"});
    EXPECT_EQ(GridColumn(t->DBGrid1, 2), QStringList{"3,00"});
    EXPECT_EQ(GridColumn(t->DBGrid1, 4), QStringList{"12,50"});
    EXPECT_TRUE(t->DBGrid1->isEnabled());
    EXPECT_EQ(t->edtSubTotal->text(), QStringLiteral("37,50"));  // the entry row keeps its values
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("37,50"));
    // The cost total is 3 × 0,80 = 2,40, beside the sale total 3 × 12,50 = 37,50.
    EXPECT_EQ(t->lblTotalCusto->text(), QStringLiteral("2,40"));

    t->btnInserir->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Item já lançado no Kit"));
    EXPECT_EQ(StoredItems(1), 1);
    // One SABONETE row in each kit: the refusal is per kit.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from cadKitsItens where codprod=3")).toInt(), 2);
    Grab(t, QStringLiteral("kits-registro"));
}

TEST_F(KitsScreen, InserirRefusalsInTheirOrder)
{
    ui::ScriptedMessages msgs;
    ui::ScriptedModal modal;  // the product search, left without a pick
    OpenKit(QStringLiteral("KIT BANHO"));
    LoadProduct(QStringLiteral("2"));

    struct Step { const char* message; std::function<void()> arrange; };
    // Each step keeps the corrections of the steps before it, so each check is reached only once
    // the earlier ones pass: quantity, then price, then product, then a product already in the
    // kit.
    const Step steps[] = {
        {"Por favor, corrigir a quantidade", [&] { Type(t->edtQt, QStringLiteral("0")); }},
        {"Por favor, corrigir o preço", [&] { Type(t->edtQt, QStringLiteral("2")); Type(t->edtPunit, QStringLiteral("0")); }},
        {"Por favor, selecione um produto",
         [&] {
             Type(t->edtPunit, QStringLiteral("3"));
             LoadProduct(QStringLiteral("abc"));  // no digits: no product, the search opens
             EXPECT_EQ(modal.Count(), 1);
             EXPECT_FALSE(t->btnInserir->isEnabled());
             // Clicking another kit in the list does not change the kit open for items: the last
             // step's product 3 is refused as already in KIT BANHO, since KIT ESCOLAR holds none.
             ClickRow(t->DBGrid2, 1, QStringLiteral("KIT ESCOLAR"));  // a move in the list turns Inserir on again
             EXPECT_TRUE(t->btnInserir->isEnabled());
         }},
        {"Item já lançado no Kit", [&] { LoadProduct(QStringLiteral("3")); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        msgs.Clear();
        s.arrange();
        t->btnInserir->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QString::fromUtf8(s.message));
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
        EXPECT_EQ(msgs.Last().buttons, ui::MsgButtons::Ok);
        // Every refusal leaves KIT BANHO with its two stored items.
        EXPECT_EQ(StoredItems(2), 2);
    }
}

TEST_F(KitsScreen, TheDeleteKeyRemovesAnItemWithoutAsking)
{
    ui::ScriptedMessages msgs;
    OpenKit(QStringLiteral("KIT BANHO"));
    EXPECT_EQ(Items(), QStringList({"CANETA AZUL", "SABONETE"}));  // by product code
    EXPECT_TRUE(t->DBGrid1->isEnabled());
    EXPECT_EQ(t->DBGrid1->toolTip(), QStringLiteral("Para excluir o item basta pressionar a tecla DELETE"));

    ClickRow(t->DBGrid1, 1, QStringLiteral("SABONETE"));
    QTest::keyClick(t->DBGrid1, Qt::Key_Delete);
    EXPECT_EQ(Items(), QStringList{"CANETA AZUL"});
    // The SABONETE row, id 100, is gone from the table, not just from the grid.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select group_concat(id) from cadKitsItens")).toString(), QStringLiteral("101"));
    QTest::keyClick(t->DBGrid1, Qt::Key_Delete);
    EXPECT_TRUE(Items().isEmpty());
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("0,00"));
    EXPECT_EQ(StoredItems(2), 0);
    // With the last item gone the total returns to 0,00 and the grid is disabled, as for a kit
    // that never had items.
    EXPECT_FALSE(t->DBGrid1->isEnabled());
    EXPECT_EQ(msgs.Count(), 0);
}

TEST_F(KitsScreen, ItemsShowTheProductsCurrentNameAndTheirStoredPrices)
{
    testdb::Exec(QStringLiteral("update produtos set nome='SABONETE ERVA DOCE', preco=99, precoCusto=50 where id=3"));
    OpenKit(QStringLiteral("KIT BANHO"));
    // The name comes from the product as it is now; quantities and both prices come from the
    // stored item, and the stored description keeps the old name.
    EXPECT_EQ(Items(), QStringList({"CANETA AZUL", "SABONETE ERVA DOCE"}));
    // the kit's totals at its stored prices: 2 × 12,00 + 1 × 2,50 and 2 × 0,80 + 1 × 1,20
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("26,50"));
    EXPECT_EQ(t->lblTotalCusto->text(), QStringLiteral("2,80"));
    // Row index 1 is SABONETE, code 3; column 3 is the stored cost and column 4 the stored price,
    // not the product's 50 and 99.
    EXPECT_EQ(GridColumn(t->DBGrid1, 3).at(1), QStringLiteral("0,80"));
    EXPECT_EQ(GridColumn(t->DBGrid1, 4).at(1), QStringLiteral("12,00"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select descricao from cadKitsItens where id=100")).toString(),
              QStringLiteral("SABONETE"));

    testdb::Exec(QStringLiteral("delete from produtos where id=1"));  // an item without its product is not listed
    // The kit is opened again so its items are read afresh.
    OpenKit(QStringLiteral("KIT BANHO"));
    EXPECT_EQ(Items(), QStringList{"SABONETE ERVA DOCE"});
}

TEST_F(KitsScreen, ExcluirTakesTheKitsItemsWithItAndTheListForgetsIt)
{
    ui::ScriptedMessages msgs;
    OpenKit(QStringLiteral("KIT BANHO"));
    msgs.Answer(ui::MsgAnswer::Yes);
    t->btnExcluir->click();
    ASSERT_EQ(msgs.Count(), 1);
    // The confirmation asks with a question icon and Yes/No; answering Yes deletes the header and
    // its items.
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Deseja excluir esse registro?"));
    EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
    EXPECT_EQ(msgs.Last().buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from cadKits where id=2")).toInt(), 0);
    EXPECT_EQ(StoredItems(2), 0);  // no item is left without its kit
    EXPECT_TRUE(Items().isEmpty());
    EXPECT_FALSE(Kits().contains(QStringLiteral("KIT BANHO")));
    // With the open kit deleted only Novo and Sair are left on.
    EXPECT_EQ(Toolbar(), kEmpty);

    // With no header left an item has nowhere to go, and the user is told why.
    msgs.Clear();
    t->PageControl1->setCurrentIndex(0);
    LoadProduct(QStringLiteral("2"));
    t->btnInserir->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Salve o kit antes de inserir itens."));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from cadKitsItens")).toInt(), 0);
}

// The kit and its items go in one write: when its items cannot go (here the server refuses their
// delete), the kit stays with every item, and the user is told.
TEST_F(KitsScreen, AKitWhoseItemsCannotGoStaysWhole)
{
    // The trigger makes the server refuse every delete on the item table with its own message, so
    // the kit's delete must fail whole.
    testdb::Exec(QStringLiteral("create trigger itens_presos before delete on cadKitsItens for each row "
                                "signal sqlstate '45000' set message_text = 'itens presos'"));
    // The guard drops the trigger however the test ends, even on a failed ASSERT, so later tests
    // can delete items again.
    const auto semGatilho = qScopeGuard([] { testdb::Exec(QStringLiteral("drop trigger if exists itens_presos")); });
    ui::ScriptedMessages msgs;
    OpenKit(QStringLiteral("KIT BANHO"));
    msgs.Answer(ui::MsgAnswer::Yes);
    t->btnExcluir->click();
    // Two messages: the confirmation, then the server's text; the kit and both its items are still
    // stored.
    ASSERT_EQ(msgs.Count(), 2);
    EXPECT_TRUE(msgs.Last().text.contains(QStringLiteral("itens presos"))) << msgs.Last().text.toStdString();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from cadKits where id=2")).toInt(), 1);
    EXPECT_EQ(StoredItems(2), 2);
}

TEST_F(KitsScreen, TheItemsShownAlwaysBelongToTheHeaderShown)
{
    ui::ScriptedMessages msgs;
    OpenKit(QStringLiteral("KIT BANHO"));
    ASSERT_EQ(Items().size(), 2);
    t->btnNovo->click();
    // Novo empties the item grid; after Cancelar, opening KIT ESCOLAR shows that kit's empty list.
    EXPECT_TRUE(Items().isEmpty());  // a new kit has no items yet
    t->btnCancelar->click();
    OpenKit(QStringLiteral("KIT ESCOLAR"));
    EXPECT_TRUE(Items().isEmpty());
    LoadProduct(QStringLiteral("2"));
    t->btnInserir->click();
    EXPECT_EQ(StoredItems(1), 1);  // into the kit shown, not the one opened before
    EXPECT_EQ(StoredItems(2), 2);
    EXPECT_EQ(Items(), QStringList{"SUCO UVA"});
}

} // namespace
