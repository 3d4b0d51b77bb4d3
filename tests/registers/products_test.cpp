// The product register on the register pattern (toolbar states, search, opening a row, exit guard),
// its refusals and deletion, and the product search that hands its pick to the kit register.
#include <QClipboard>
#include <QLineEdit>
#include <cstring>
#include <QPointer>
#include <functional>
#include "core/userformats.h"
#include "registers/tfrmcadkits.h"
#include "registers/tfrmcadproduto.h"
#include "registers/tfrmprocprod.h"
#include "tests/registers/productsdriver.h"

namespace {

// Four products. From the grid checks: SUSANA CREME's prices display as 1.234,50 and 2.000,00, and
// it is the only one whose last field is 0, listed as NÃO.
void ArrangeCatalogue()
{
    ArrangeProducts({{10, "CANETA AZUL", 1.2, 2.5, 1},
                     {20, "ANA MARIA BOLO", 3, 6.9, 1},
                     {30, "SUSANA CREME", 1234.5, 2000, 0},
                     {40, "PEDRA SABAO", 4, 7, 1}});
}

// Each test starts with the catalogue reset and a new product form shown and active.
class ProductsScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ArrangeCatalogue();
        Open();
    }
    void TearDown() override { delete t.data(); }
    // Any previous form is deleted first, so cases can call Open repeatedly. A null QPointer makes
    // the delete a no-op.
    void Open()
    {
        delete t.data();
        t = new TfrmCadProduto(nullptr);
        ShowActive(t);
    }

    // Compared with the k constants below, which list enabled names in this argument order
    // separated by single spaces.
    QString Toolbar() const
    {
        return Enabled(t->btnNovo, t->btnAlterar, t->btnSalvar, t->btnCancelar, t->btnExcluir, t->btnSair);
    }
    QString Boxes() const { return Enabled(t->edtNome, t->edtPrecoC, t->edtPrecoV, t->dblFornecedor); }
    QStringList Names() const { return GridColumn(t->DBGrid1, 1); }

    // Double-click is one way in; Enter in the grid the other.
    void OpenRow(const QString& nome)
    {
        // The list is page 1 and the record is page 0. The switch comes first, so OpenRow also
        // works from the record page.
        t->PageControl1->setCurrentIndex(1);
        ClickRow(t->DBGrid1, 1, nome);
        QTest::keyClick(t->DBGrid1, Qt::Key_Return);
    }
    void Search(const QString& text)
    {
        // Select-all and delete empty the box, so the new text does not append to the last search.
        t->MaskEdit1->setFocus();
        t->MaskEdit1->selectAll();
        t->MaskEdit1->del();
        QTest::keyClicks(t->MaskEdit1, text);
        QTest::keyClick(t->MaskEdit1, Qt::Key_Return);
    }
    // Typing replaces the selected text. An empty value instead presses Backspace once to delete
    // the selection, leaving the box empty.
    static void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        else QTest::keyClicks(box, text);
    }

    QPointer<TfrmCadProduto> t;
};

// The toolbar with a row shown or saved.
const QString kAll = QStringLiteral("btnNovo btnAlterar btnExcluir btnSair");
// The toolbar with no row open: a fresh screen, after a cancelled insert, or after a delete.
const QString kNone = QStringLiteral("btnNovo btnSair");
// The toolbar while inserting or editing, when only Salvar and Cancelar are live.
const QString kEditing = QStringLiteral("btnSalvar btnCancelar");
// The edit boxes, which are enabled only while inserting or editing.
const QString kBoxes = QStringLiteral("edtNome edtPrecoC edtPrecoV dblFornecedor");

TEST_F(ProductsScreen, TheToolbarFollowsTheRecordSet)
{
    struct Case {
        const char* state;
        std::function<void()> reach;
        QString toolbar;
        QString boxes;
    };
    const Case cases[] = {
        {"fresh screen", [] {}, kNone, QString()},
        {"a row opened", [&] { OpenRow(QStringLiteral("CANETA AZUL")); }, kAll, QString()},
        {"a new row", [&] { t->btnNovo->click(); }, kEditing, kBoxes},
        {"a row being edited", [&] { OpenRow(QStringLiteral("CANETA AZUL")); t->btnAlterar->click(); }, kEditing, kBoxes},
        {"ATIVO clicked on a shown row",
         [&] { OpenRow(QStringLiteral("CANETA AZUL")); t->DBCheckBox1->click(); }, kEditing, kBoxes},
        {"a new row cancelled, no product stored",
         [&] {
             testdb::Exec(QStringLiteral("delete from produtos"));
             t->btnNovo->click();
             t->btnCancelar->click();
         },
         kNone, QString()},
        {"saved (as the post left it)",
         [&] { OpenRow(QStringLiteral("CANETA AZUL")); t->btnAlterar->click(); t->btnSalvar->click(); }, kAll, QString()},
        {"deleted",
         [&] {
             ui::ScriptedMessages yes;
             yes.Answer(ui::MsgAnswer::Yes);
             OpenRow(QStringLiteral("CANETA AZUL"));
             t->btnExcluir->click();
         },
         kNone, QString()},
    };
    // Every case rebuilds the catalogue and reopens the form, because earlier cases delete rows or
    // leave the form in edit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ArrangeCatalogue();
        Open();
        ui::ScriptedMessages msgs;
        c.reach();
        EXPECT_EQ(Toolbar(), c.toolbar);
        EXPECT_EQ(Boxes(), c.boxes);
        // The ATIVO check box is not governed by the toolbar rule. Clicking it on a shown row is
        // itself what puts the form into editing.
        EXPECT_TRUE(t->DBCheckBox1->isEnabled());  // outside the rule
        EXPECT_TRUE(t->btnInserir->isEnabled());   // "Cadastro de Kits" always
        EXPECT_EQ(msgs.Count(), 0);
    }
}

TEST_F(ProductsScreen, TheListSearchesAnywhereInTheNameAndShowsPricesWithTwoDecimals)
{
    EXPECT_EQ(t->PageControl1->currentIndex(), 1);
    // The list comes sorted by name, so index 3 below is SUSANA CREME.
    EXPECT_EQ(Names(), QStringList({"ANA MARIA BOLO", "CANETA AZUL", "PEDRA SABAO", "SUSANA CREME"}));
    EXPECT_EQ(GridColumn(t->DBGrid1, 2).at(3), QStringLiteral("1.234,50"));
    EXPECT_EQ(GridColumn(t->DBGrid1, 3).at(3), QStringLiteral("2.000,00"));
    EXPECT_EQ(GridColumn(t->DBGrid1, 5).at(3), QStringLiteral("NÃO"));  // inactive products are listed
    EXPECT_EQ(GridColumn(t->DBGrid1, 5).at(0), QStringLiteral("SIM"));

    // The box shows the text in upper case, and the search matches inside the name, which is why
    // SUSANA CREME is found for "ana".
    Search(QStringLiteral("ana"));
    EXPECT_EQ(t->MaskEdit1->text(), QStringLiteral("ANA"));
    EXPECT_EQ(Names(), QStringList({"ANA MARIA BOLO", "SUSANA CREME"}));
    // An embedded quote simply finds nothing.
    Search(QStringLiteral("X'Y"));
    EXPECT_TRUE(Names().isEmpty());
    // Down in the search box moves focus into the grid.
    QTest::keyClick(t->MaskEdit1, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), t->DBGrid1);
    // Return on an empty grid stays on the list and leaves the record query closed.
    QTest::keyClick(t->DBGrid1, Qt::Key_Return);  // an empty list opens nothing
    EXPECT_EQ(t->PageControl1->currentIndex(), 1);
    EXPECT_FALSE(t->qryProduto->Active());
    Search(QString());
    EXPECT_EQ(Names().size(), 4);
    Grab(t, QStringLiteral("produtos-lista"));
}

TEST_F(ProductsScreen, OpeningAnotherRowWhileEditingDropsTheChanges)
{
    OpenRow(QStringLiteral("CANETA AZUL"));
    EXPECT_EQ(t->PageControl1->currentIndex(), 0);
    // DBText1 shows the product id, 10 for CANETA AZUL.
    EXPECT_EQ(t->DBText1->text(), QStringLiteral("10"));
    EXPECT_EQ(t->dblFornecedor->Text(), QStringLiteral("DISTRIBUIDORA SUL"));
    t->btnAlterar->click();
    Type(t->edtNome, QStringLiteral("CANETA VERDE"));
    Grab(t, QStringLiteral("produtos-registro"));

    // The rename has not been saved yet, and opening another row discards it.
    OpenRow(QStringLiteral("PEDRA SABAO"));
    EXPECT_EQ(t->edtNome->text(), QStringLiteral("PEDRA SABAO"));
    EXPECT_EQ(Toolbar(), kAll);
    OpenRow(QStringLiteral("CANETA AZUL"));
    EXPECT_EQ(t->edtNome->text(), QStringLiteral("CANETA AZUL"));
    // The database still holds the original name, so nothing was written.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select nome from produtos where id=10")).toString(), QStringLiteral("CANETA AZUL"));
}

TEST_F(ProductsScreen, SairAndEscapeAreDeadWhileInsertingOrEditing)
{
    struct Case { const char* state; std::function<void()> start; };
    const Case cases[] = {
        {"insert", [&] { t->btnNovo->click(); }},
        {"edit", [&] { OpenRow(QStringLiteral("CANETA AZUL")); t->btnAlterar->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // A fresh form per case, because a passing case ends with the form closed and deleted.
        Open();
        ui::ScriptedMessages msgs;
        c.start();
        t->edtNome->setFocus();
        // Escape while inserting or editing must not close the form.
        QTest::keyClick(t->edtNome, Qt::Key_Escape);
        // Processes the pending disposal of closed forms. If the form had closed, the QPointer
        // would now be null.
        DisposeClosed();
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->isVisible());
        EXPECT_FALSE(t->btnSair->isEnabled());
        // The slot is called directly, bypassing the disabled button, to show that the guard is
        // inside Sair itself.
        t->btnSairClick();  // reached however it is called, Sair refuses while Cancelar is on
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QStringLiteral("Termine a operação antes de Sair"));
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
        DisposeClosed();
        ASSERT_TRUE(t);

        t->btnCancelar->click();
        EXPECT_EQ(t->PageControl1->currentIndex(), 1);
        // With the edit cancelled, Escape in the grid closes the form and the QPointer goes null.
        QTest::keyClick(t->DBGrid1, Qt::Key_Escape);
        DisposeClosed();
        EXPECT_FALSE(t);
        // Leaving the form adds no second message.
        EXPECT_EQ(msgs.Count(), 1);
    }
}

TEST_F(ProductsScreen, ANewProductIsRefusedBoxByBoxThenStoredWithItsDefaults)
{
    ui::ScriptedMessages msgs;
    t->btnNovo->click();
    // A new row starts both prices at 0,00. They are cleared below so that they count as empty.
    EXPECT_EQ(t->edtPrecoC->text(), QStringLiteral("0,00"));  // both prices start at 0
    EXPECT_EQ(t->edtPrecoV->text(), QStringLiteral("0,00"));

    // Every box empty, then filled one at a time: each Salvar names the first box still empty.
    Type(t->edtPrecoC, QString());
    Type(t->edtPrecoV, QString());
    struct Step { std::function<void()> before; const char* message; QWidget* focus; };
    const Step steps[] = {
        {[] {}, "Preencha o NOME do PRODUTO antes de Salvar!", t->edtNome},
        {[&] { Type(t->edtNome, QStringLiteral("vela aromatica")); },
         "Preencha o PREÇO DE CUSTO do PRODUTO antes de Salvar!", t->edtPrecoC},
        {[&] { Type(t->edtPrecoC, QStringLiteral("3,25")); }, "Preencha o PREÇO DE VENDA do PRODUTO antes de Salvar!",
         t->edtPrecoV},
        {[&] { Type(t->edtPrecoV, QStringLiteral("8,9")); }, "Preencha o FORNECEDOR do PRODUTO antes de Salvar!",
         t->dblFornecedor},
    };
    // Each step fills one more box, and Salvar then names the next empty one in the order nome,
    // custo, venda, fornecedor. Focus moves to that box, the query stays in Insert, and the table
    // keeps its four rows.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        msgs.Clear();
        s.before();
        t->btnSalvar->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QString::fromUtf8(s.message));
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        // The refusal uses the Question icon with a single OK button.
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
        EXPECT_EQ(msgs.Last().buttons, ui::MsgButtons::Ok);
        EXPECT_EQ(QApplication::focusWidget(), s.focus);
        EXPECT_EQ(t->qryProduto->State(), DataSetState::Insert);
        EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from produtos")).toInt(), 4);
    }

    msgs.Clear();
    // PickText fails if the supplier is not in the lookup, and the ASSERT stops the test there.
    ASSERT_TRUE(t->dblFornecedor->PickText(QStringLiteral("ATACADO NORTE")));
    t->btnSalvar->click();
    EXPECT_EQ(msgs.Count(), 0);
    // After a successful save the record query is closed, so the record page is blank.
    EXPECT_FALSE(t->qryProduto->Active());
    EXPECT_TRUE(t->edtNome->text().isEmpty());  // the record page shows no row
    const QVariant id = testdb::Scalar(QStringLiteral("select id from produtos where nome='VELA AROMATICA'"));
    ASSERT_TRUE(id.isValid());
    // The saved row must read 3.25 and 8.9 (from "8,9"), supplier id 2, ativo 1, today's date in
    // the FormatShortDate form and rota 1. MySQL's concat_ws skips NULLs, so the trailing "||"
    // shows that codigo and descricao were stored as empty text, not null.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat_ws('|', precoCusto, preco, idFornecedor, ativo, dataCadastro, "
                                            "rota, codigo, descricao) from produtos where id=?"),
                             {id})
                  .toString(),
              QStringLiteral("3.25|8.9|2|1|%1|1||").arg(FormatShortDate(QDate::currentDate())));
}

TEST_F(ProductsScreen, AfterSalvarTheListShowsTheStoredRowSelectedAndEditarOpensIt)
{
    ui::ScriptedMessages msgs;
    OpenRow(QStringLiteral("CANETA AZUL"));
    t->btnAlterar->click();
    Type(t->edtNome, QStringLiteral("CANETA PRETA"));
    Type(t->edtPrecoV, QStringLiteral("3"));
    t->btnSalvar->click();
    // "3" typed in the sale price is stored as 3.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat(nome, '|', preco) from produtos where id=10")).toString(),
              QStringLiteral("CANETA PRETA|3"));
    EXPECT_FALSE(t->qryProduto->Active());  // the record page shows no row
    EXPECT_EQ(t->PageControl1->currentIndex(), 1);
    EXPECT_EQ(t->lblSituacao->text(), QStringLiteral("Registro salvo."));
    EXPECT_EQ(QApplication::focusWidget(), t->DBGrid1);
    // the list shows what is stored, with the saved row selected
    EXPECT_FALSE(Names().contains(QStringLiteral("CANETA AZUL")));
    // The list cursor sits on the saved row, not on the first row.
    EXPECT_EQ(t->qryLista->FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("CANETA PRETA"));
    // The saved row's price is displayed with two decimals, "3,00".
    EXPECT_EQ(GridColumn(t->DBGrid1, 3).at(Names().indexOf(QStringLiteral("CANETA PRETA"))), QStringLiteral("3,00"));
    EXPECT_EQ(Toolbar(), kAll);
    Grab(t, QStringLiteral("produtos-salvo"));

    // Editar and Excluir act on the selected row: it is opened first.
    t->btnAlterar->click();
    EXPECT_EQ(t->qryProduto->State(), DataSetState::Edit);
    EXPECT_EQ(t->edtNome->text(), QStringLiteral("CANETA PRETA"));
    EXPECT_TRUE(t->lblSituacao->text().isEmpty());
    t->btnCancelar->click();
    // The record query is closed again, so Excluir has to open the newly selected row itself.
    t->qryProduto->Close();
    ClickRow(t->DBGrid1, 1, QStringLiteral("PEDRA SABAO"));
    // Answered No, so nothing is deleted. The check afterwards only looks at which row was shown
    // for the question.
    msgs.Answer(ui::MsgAnswer::No);
    t->btnExcluir->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(t->edtNome->text(), QStringLiteral("PEDRA SABAO"));  // the row asked about is the one shown

    // a new product is read into the list and selected too
    t->btnNovo->click();
    Type(t->edtNome, QStringLiteral("VELA"));
    Type(t->edtPrecoC, QStringLiteral("1"));
    Type(t->edtPrecoV, QStringLiteral("2"));
    ASSERT_TRUE(t->dblFornecedor->PickText(QStringLiteral("ATACADO NORTE")));
    t->btnSalvar->click();
    EXPECT_EQ(t->qryLista->FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("VELA"));
    EXPECT_EQ(t->lblSituacao->text(), QStringLiteral("Registro salvo."));
}

TEST_F(ProductsScreen, ExcluirAsksThenDeletesAndTheListForgetsTheRow)
{
    ui::ScriptedMessages msgs;
    OpenRow(QStringLiteral("PEDRA SABAO"));
    msgs.Answer(ui::MsgAnswer::No);
    // A No leaves the row in the table and keeps the record page (0) showing.
    t->btnExcluir->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Deseja excluir este produto?"));
    EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
    EXPECT_EQ(msgs.Last().buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from produtos where id=40")).toInt(), 1);
    EXPECT_EQ(t->PageControl1->currentIndex(), 0);

    msgs.Answer(ui::MsgAnswer::Yes);
    // A Yes deletes row 40 and returns to the list without it.
    t->btnExcluir->click();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from produtos where id=40")).toInt(), 0);
    EXPECT_EQ(t->PageControl1->currentIndex(), 1);
    EXPECT_FALSE(Names().contains(QStringLiteral("PEDRA SABAO")));
    EXPECT_EQ(Names().size(), 3);
    EXPECT_EQ(Toolbar(), kNone);
    // The record query is reopened on the deleted id and comes back empty.
    EXPECT_TRUE(t->qryProduto->Active() && t->qryProduto->IsEmpty());  // reopened: the row is gone
}

TEST_F(ProductsScreen, CadastroDeKitsOpensTheKitRegisterInEveryState)
{
    // Two kit dialogs are scripted. While each is shown, look records the global frmCadKits and
    // checks the title.
    ui::ScriptedModal modal;
    TfrmCadKits* shown = nullptr;
    auto look = [&](QDialog* d) { shown = frmCadKits; EXPECT_EQ(d->windowTitle(), QStringLiteral("CADASTRO DE KITS")); };
    modal.Drive(look).Drive(look);
    t->btnInserir->click();
    EXPECT_TRUE(shown);
    // The global is cleared once the kit register closes.
    EXPECT_EQ(frmCadKits, nullptr);
    t->btnNovo->click();  // also while a product is being created
    shown = nullptr;
    t->btnInserir->click();
    EXPECT_TRUE(shown);
    // Both clicks opened the kit register, including the one made while inserting.
    EXPECT_EQ(modal.Opened(), (std::vector<QString>{"frmCadKits", "frmCadKits"}));
    // Opening the kit register leaves the product insert in progress.
    EXPECT_EQ(t->qryProduto->State(), DataSetState::Insert);
}

// The product search --------------------------------------------------------------------------

class ProductSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // COPO D'AGUA carries a quote for the literal search, and SUSANA CREME has 0 in its last
        // field, the inactive product.
        ArrangeProducts({{1, "COPO D'AGUA", 1, 2, 1}, {2, "SUCO UVA", 2, 4.5, 1}, {3, "SUSANA CREME", 5, 12.5, 0},
                         {4, "PEDRA LIXA", 3, 7, 1}});
    }
    QStringList Names(TfrmProcProd* p) const { return GridColumn(p->DBGrid1, 1); }
};

TEST_F(ProductSearch, EveryKeystrokeSearchesAgainListingInactiveProductsAndQuotesLiterally)
{
    // This form is built without a pick callback.
    QPointer<TfrmProcProd> p = new TfrmProcProd(nullptr);
    ShowActive(p);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Procura Produtos"));
    const QStringList all{"COPO D'AGUA", "PEDRA LIXA", "SUCO UVA", "SUSANA CREME"};
    EXPECT_EQ(Names(p), all);

    struct Key { const char* typed; QStringList listed; };
    // Each entry is the key typed and the list expected after it. The text builds up as s, su,
    // sus, then three Backspaces empty it, and D, D', D'A follow.
    const Key keys[] = {
        {"s", {"SUCO UVA", "SUSANA CREME"}},  // typed as is, matched without regard to case
        {"u", {"SUCO UVA", "SUSANA CREME"}},
        {"s", {"SUSANA CREME"}},              // an inactive product too
        {"\b", {"SUCO UVA", "SUSANA CREME"}},
        {"\b", {"SUCO UVA", "SUSANA CREME"}},
        {"\b", all},
        {"D", {"COPO D'AGUA", "PEDRA LIXA"}},
        {"'", {"COPO D'AGUA"}},               // a quote is searched as a quote
        {"A", {"COPO D'AGUA"}},
    };
    p->edtDescricao->setFocus();
    for (const Key& k : keys) {
        // "\b" in the table stands for a Backspace keypress rather than typed text.
        if (k.typed[0] == '\b') QTest::keyClick(p->edtDescricao, Qt::Key_Backspace);
        else QTest::keyClicks(p->edtDescricao, QString::fromUtf8(k.typed));
        SCOPED_TRACE(p->edtDescricao->text().toStdString());
        EXPECT_EQ(Names(p), k.listed);
    }
    // The box keeps exactly what was typed, including the quote.
    EXPECT_EQ(p->edtDescricao->text(), QStringLiteral("D'A"));
    Grab(p, QStringLiteral("procprod"));
    delete p.data();
}

TEST_F(ProductSearch, APickGoesToTheOpenerAndClosesNothingElseDoes)
{
    struct Case { const char* how; QString typed; std::function<void(TfrmProcProd*)> act; QString picked; bool closed; };
    // Moves focus from the box into the grid, then presses Return there.
    const auto enter = [](TfrmProcProd* p) {
        QTest::keyClick(p->edtDescricao, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), p->DBGrid1);
        QTest::keyClick(p->DBGrid1, Qt::Key_Return);
    };
    const Case cases[] = {
        {"Enter in the grid", QStringLiteral("SUCO"), enter, QStringLiteral("2"), true},
        {"double-click", QStringLiteral("LIXA"),
         [](TfrmProcProd* p) {
             // Double-clicks the centre of the first row's name cell; the expected pick is LIXA's
             // code, 4.
             QTest::mouseDClick(p->DBGrid1->viewport(), Qt::LeftButton, {},
                                p->DBGrid1->visualRect(p->DBGrid1->GridModel()->index(0, 1)).center());
         },
         QStringLiteral("4"), true},
        {"Enter on an empty list", QStringLiteral("NADA"), enter, QString(), false},
        {"Escape", QStringLiteral("SUCO"), [](TfrmProcProd* p) { QTest::keyClick(p->edtDescricao, Qt::Key_Escape); },
         QString(), true},
        {"Sair", QStringLiteral("SUCO"), [](TfrmProcProd* p) { p->btnSair->click(); }, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QStringList picks;
        // The callback collects every code handed to the opener, so the test can tell one pick
        // from none or several.
        QPointer<TfrmProcProd> p = new TfrmProcProd(nullptr, [&](const QString& codigo) { picks << codigo; });
        ShowActive(p);
        p->edtDescricao->setFocus();
        QTest::keyClicks(p->edtDescricao, c.typed);
        c.act(p);
        // Processes the pending disposal of closed forms, so a closed search nulls p before the
        // check.
        DisposeClosed();
        // A pick delivers exactly one code. Escape, Sair and an empty list deliver none.
        EXPECT_EQ(picks, c.picked.isEmpty() ? QStringList() : QStringList{c.picked});
        // Only Return on an empty list leaves the search open.
        EXPECT_EQ(p.isNull(), c.closed);
        // Cleans up the search if it is still open; a null QPointer makes the delete a no-op.
        delete p.data();
    }
}

TEST_F(ProductSearch, AnUnknownCodeInTheKitScreenOpensTheSearchAndThePickFillsTheEntryRow)
{
    QPointer<TfrmCadKits> k = new TfrmCadKits(nullptr);
    ShowActive(k);
    ui::ScriptedModal modal;
    // The kit screen opens the search modally. While it is open, the global frmProcProd points to
    // it, and the driver picks SUSANA CREME with Down and Return.
    modal.Drive([&](QDialog* d) {
        auto* p = qobject_cast<TfrmProcProd*>(d);
        ASSERT_TRUE(p);
        EXPECT_EQ(frmProcProd, p);
        ShowActive(p);
        p->edtDescricao->setFocus();
        QTest::keyClicks(p->edtDescricao, QStringLiteral("SUS"));
        QTest::keyClick(p->edtDescricao, Qt::Key_Down);
        QTest::keyClick(p->DBGrid1, Qt::Key_Return);
    });
    k->edtCodProd->setFocus();
    k->edtCodProd->selectAll();
    // No product has code 77, so Return opens the search.
    QTest::keyClicks(k->edtCodProd, QStringLiteral("77"));
    QTest::keyClick(k->edtCodProd, Qt::Key_Return);

    EXPECT_EQ(modal.Opened(), std::vector<QString>{"frmProcProd"});
    EXPECT_EQ(frmProcProd, nullptr);
    // The pick replaces 77 with SUSANA CREME's code, 3.
    EXPECT_EQ(k->edtCodProd->text(), QStringLiteral("3"));
    EXPECT_EQ(k->DBText1->text(), QStringLiteral("SUSANA CREME"));
    EXPECT_EQ(k->edtQt->Value(), 1);
    // The unit price is SUSANA CREME's 12.5 from SetUp, and the subtotal is 1 × 12,50.
    EXPECT_EQ(k->edtPunit->Value(), 12.5);
    EXPECT_EQ(k->edtPunit->text(), QStringLiteral("12,50"));
    EXPECT_EQ(k->edtSubTotal->text(), QStringLiteral("12,50"));
    EXPECT_TRUE(k->edtQt->isEnabled() && k->edtPunit->isEnabled() && k->btnInserir->isEnabled());
    EXPECT_FALSE(k->edtSubTotal->isEnabled());
    delete k.data();
}

} // namespace

namespace {

// What a price box stores for what the user typed or pasted, and what it said meanwhile.
TEST_F(ProductsScreen, APriceIsStoredAsTheOfficeMeansItWhateverWayItIsTyped)
{
    // input is what is typed or pasted; stored is precoCusto as text afterwards; beeps counts
    // rejected keystrokes; refused marks a paste answered with "Valor inválido".
    struct Case { const char* input; bool paste; const char* stored; int beeps; bool refused; };
    // Typed "1,2,3" beeps once at the second comma and keeps 1,23. Typed "abc" beeps three times
    // and leaves the box empty. A pasted "1.234,56" reads the dot as a thousands separator. Pastes
    // that cannot be read are refused outright.
    const Case cases[] = {
        {"12,50", false, "12.5", 0, false},     {"12.50", false, "12.5", 0, false},
        {"7.5", false, "7.5", 0, false},        {",5", false, "0.5", 0, false},
        {"1,2,3", false, "1.23", 1, false},     // the second comma cannot make a number
        {"abc", false, "1.2", 3, false},        {"", false, "1.2", 0, false},  // empty: Salvar refuses
        {"-3,5", false, "-3.5", 0, false},      {"1.234,56", true, "1234.56", 0, false},
        {"12.50", true, "12.5", 0, false},      {"abc", true, "", 0, true},
        {"1,2,3", true, "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + (c.paste ? " pasted" : " typed"));
        ArrangeCatalogue();
        Open();
        ui::ScriptedMessages msgs;
        int beeps = 0;
        // The beep handler is swapped in for this case and restored before the checks, so later
        // code is not counted.
        const ui::BeepHandler previous = ui::SetBeepHandler([&] { ++beeps; });
        OpenRow(QStringLiteral("CANETA AZUL"));
        t->btnAlterar->click();
        t->edtPrecoC->setFocus();
        t->edtPrecoC->selectAll();
        // The existing price is selected and cleared before the new input goes in.
        QTest::keyClick(t->edtPrecoC, Qt::Key_Backspace);
        if (c.paste) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.input));
            QTest::keyClick(t->edtPrecoC, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(t->edtPrecoC, QString::fromUtf8(c.input));
        }
        // Leaving the box is what triggers the price check.
        QTest::keyClick(t->edtPrecoC, Qt::Key_Tab);  // leaving the box
        // Delivers any queued events, such as a deferred refusal, before the checks.
        QCoreApplication::processEvents();
        ui::SetBeepHandler(previous);
        EXPECT_EQ(beeps, c.beeps);
        if (c.refused) {
            ASSERT_EQ(msgs.Count(), 1);
            EXPECT_EQ(msgs.Last().text, QStringLiteral("Valor inválido"));
            EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
            EXPECT_EQ(QApplication::focusWidget(), t->edtPrecoC);  // kept in the box to correct it
            t->btnCancelar->click();
            // After Cancelar the stored cost is still the catalogue's 1.2.
            EXPECT_EQ(testdb::Scalar(QStringLiteral("select precoCusto from produtos where id=10")).toDouble(), 1.2);
            continue;
        }
        EXPECT_EQ(msgs.Count(), 0);
        t->btnSalvar->click();
        // The only message expected here is the empty-cost refusal. Cancelar then keeps 1.2
        // stored.
        if (msgs.Count() > 0) {
            EXPECT_EQ(msgs.Last().text, QStringLiteral("Preencha o PREÇO DE CUSTO do PRODUTO antes de Salvar!"));
            t->btnCancelar->click();
        }
        // Only the empty and the typed "abc" inputs reach Salvar with an empty box; the pasted
        // "abc" was refused above.
        EXPECT_EQ(msgs.Count(), QByteArray(c.input).isEmpty() || !strcmp(c.input, "abc") ? 1 : 0);
        // coalesce turns a NULL cost into the text NULL, so a null cannot match an expected value
        // by accident.
        EXPECT_EQ(testdb::Scalar(QStringLiteral("select coalesce(cast(precoCusto as char), 'NULL') from produtos where id=10"))
                      .toString(),
                  QString::fromLatin1(c.stored));
    }
}

} // namespace
