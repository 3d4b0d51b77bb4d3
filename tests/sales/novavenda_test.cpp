// The new-sale screen driven like a user, on its own with a stand-in for the opener's search:
// card numbers, the new card's values, the toolbar, lines added and removed with the card's total,
// refused quantities, saving, the correction of a card, Cancelar with both answers, the customer
// list, the blinking header, two workstations creating cards for the same route at once, a closed
// route refusing every change, a failed Novo leaving no card, and the line look-up under the
// route's lock.
#include <QPointer>
#include <QScopeGuard>
#include "frame/openscreen.h"
#include "sales/tfrmnovavenda.h"
#include "tests/sales/salesdata.h"
#include "tests/support/outraestacao.h"
#include "tests/support/screendriver.h"

namespace {

using namespace salesdata;

// Taken when the tests run; a new card's due date is expected 60 days after it.
const QDate kHoje = QDate::currentDate();
// Enabled lists the names of the enabled widgets, in the order given and separated by spaces, as
// these expected strings show.
const QString kNovo = QStringLiteral("btnNovo btnSair");
const QString kEditando = QStringLiteral("btnSalvar btnCancelar");
const QString kSalvo = QStringLiteral("btnNovo btnAlterar btnSair");

class NewSale : public ::testing::Test {
protected:
    void SetUp() override
    {
        Arrange();
        // A trigger left behind by a run that stopped between creating and dropping it would
        // refuse every new card, so it is dropped before each test.
        testdb::Exec(QStringLiteral("drop trigger if exists recusa_ficha"));
    }
    void TearDown() override
    {
        delete t.data();
        DisposeClosed();
    }
    void Open(int rota, qint64 card = 0)
    {
        // The first callback counts how often the screen asks its opener to search again; the
        // second records the owner the customer register was opened over.
        t = new TfrmNovaVenda(nullptr, rota, card, [this] { ++buscas; }, [this](QWidget* owner) { clientesAbertos << owner; });
        ShowActive(t);
    }
    QString Toolbar() const
    {
        // Excluir is never shown, whatever the rule gives it
        return Enabled(t->btnNovo, t->btnAlterar, t->btnSalvar, t->btnCancelar, t->btnSair);
    }
    QString Boxes() const
    {
        return Enabled(t->DBLookupComboBox2, t->DBEdit1, t->DBEdit2, t->DBLookupComboBox1, t->edtQt, t->btnInserir);
    }
    // Typing over a selection replaces it, so a Backspace is needed only when the box is to be
    // left empty.
    static void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    void Insert(const QString& produto, const QString& qt)
    {
        ASSERT_TRUE(t->DBLookupComboBox1->PickText(produto)) << qPrintable(produto);
        Type(t->edtQt, qt);
        t->btnInserir->click();
    }
    // The columns are joined with '|' for the card the screen is on (NumID), read back from the
    // database.
    QString Stored(const QString& columns) const
    {
        return testdb::Scalar(QStringLiteral("select concat_ws('|', ") + columns +
                                  QStringLiteral(") from pedidocliente where id=?"),
                              {t->NumID})
            .toString();
    }
    QStringList Column(int col) const { return GridColumn(t->DBGrid1, col); }
    // Every card, every line and the audit, to compare before and after.
    static QString Written()
    {
        // One string with every card, every line and the audit count; comparing it before and
        // after shows whether anything at all was written.
        return testdb::Scalar(QStringLiteral(
                   "select concat_ws(' | ',"
                   " (select coalesce(group_concat(concat(id, ':', ficha, ':', idCliente, ':', ativo) order by id), '')"
                   "  from pedidocliente),"
                   " (select coalesce(group_concat(concat(idPedido, ':', idProduto, 'x', qnt) order by id), '')"
                   "  from estoqueficha),"
                   " (select count(*) from auditoria))"))
            .toString();
    }

    QPointer<TfrmNovaVenda> t;
    int buscas = 0;
    QList<QWidget*> clientesAbertos;  // the owners the customer register was opened over
};

TEST_F(NewSale, BeforeNovoOnlyNovoAndSairAndNoLineCanBeEntered)
{
    Open(3);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Nova Venda"));
    EXPECT_EQ(t->DBText1->text(), QStringLiteral("ROTA LESTE - MARIA APARECIDA"));
    EXPECT_EQ(t->DBText3->text(), QStringLiteral("MARIA APARECIDA"));
    EXPECT_EQ(Toolbar(), kNovo);
    EXPECT_TRUE(t->btnExcluir->isHidden());
    // An empty list means that no box can be used before Novo.
    EXPECT_EQ(Boxes(), QString());
    EXPECT_EQ(t->edtQt->text(), QStringLiteral("1"));
    EXPECT_EQ(t->lblSubTotal->text(), QStringLiteral("0,00"));
    // the seller's customers; only active products, by name, the box on the first
    QStringList clientes, produtos;
    for (int i = 0; i < t->DBLookupComboBox2->count(); ++i) clientes << t->DBLookupComboBox2->itemText(i);
    for (int i = 0; i < t->DBLookupComboBox1->count(); ++i) produtos << t->DBLookupComboBox1->itemText(i);
    EXPECT_EQ(clientes, QStringList({"ANA SOUZA", "SUSANA LIMA"}));
    EXPECT_EQ(produtos, QStringList({"CADERNO", "CANETA"}));
    // The product box starts on the first product, and its price shows at once.
    EXPECT_EQ(t->DBLookupComboBox1->Text(), QStringLiteral("CADERNO"));
    EXPECT_EQ(t->DBEdit4->text(), QStringLiteral("5,50"));

    ui::ScriptedMessages msgs;
    t->btnInserir->click();  // disabled: nothing happens
    EXPECT_EQ(Count(QStringLiteral("estoqueficha")), 0);
    // Escape closes the screen before any Novo, so no card is made.
    QTest::keyClick(t, Qt::Key_Escape);
    DisposeClosed();
    EXPECT_FALSE(t);
    EXPECT_EQ(Count(QStringLiteral("pedidocliente")), 0);
    EXPECT_EQ(msgs.Count(), 0);
}

TEST_F(NewSale, CardNumbersFollowTheHighestNumberOfTheRoutesSellerCards)
{
    struct Existing { int rota; int idRef; const char* ficha; };
    struct Case { const char* what; std::vector<Existing> cards; const char* next; };
    // The next number is the highest numeric ficha of the same route and seller plus one. It is
    // shown with two digits at least ("00", "01", "10") and grows wider when needed ("099" gives
    // "100"). Cards of other routes or sellers, and fichas with letters, a sign or more than 18
    // significant digits, are skipped.
    const Case cases[] = {
        {"first card", {}, "00"},
        {"after 00", {{3, 2, "00"}}, "01"},
        {"numeric order", {{3, 2, "9"}, {3, 2, "10"}, {3, 2, "08"}}, "11"},
        {"other routes and sellers", {{1, 2, "05"}, {3, 3, "07"}}, "00"},
        {"three digits", {{3, 2, "099"}}, "100"},
        {"after 09", {{3, 2, "09"}}, "10"},
        // only numbers made of digits that fit in 18 count; the others are as if absent
        {"letters, empty", {{3, 2, "ABC"}, {3, 2, "12A"}, {3, 2, ""}}, "00"},
        {"negative", {{3, 2, "-5"}}, "00"},
        {"negative beside a number", {{3, 2, "-5"}, {3, 2, "03"}}, "04"},
        {"18 digits", {{3, 2, "999999999999999999"}}, "1000000000000000000"},
        {"19 digits", {{3, 2, "9223372036854775807"}, {3, 2, "07"}}, "08"},
        {"20 digits", {{3, 2, "12345678901234567890"}, {3, 2, "07"}}, "08"},
        {"leading zeros do not count", {{3, 2, "0000000000000000000000012"}}, "13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Arrange runs again for each case, so the cards of one case are not counted in the next.
        Arrange();
        for (const Existing& e : c.cards) Card(e.rota, e.idRef, 10, QString::fromLatin1(e.ficha), QDateTime::currentDateTime());
        Open(3);
        t->btnNovo->click();
        EXPECT_EQ(t->DBEdit1->text(), QString::fromLatin1(c.next));
        EXPECT_EQ(Stored(QStringLiteral("ficha")), QString::fromLatin1(c.next));
        // The screen is closed and disposed of before the next case opens a new one.
        t->Close();
        DisposeClosed();
    }
}

TEST_F(NewSale, NovoCreatesTheCardAtOnceAndTheNextOneIsNumberedOn)
{
    Open(3);
    t->btnNovo->click();
    ASSERT_GT(t->NumID, 0);
    // Novo posts the card at once: no customer (0), number 00, due 60 days from today, issued
    // today, for seller 2 and route 3, with ativo 0.
    EXPECT_EQ(Stored(QStringLiteral("idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, "
                                    "date(dataCadastro), ativo")),
              QStringLiteral("0|00|%1|%2|0|0|0|2|3|%2|0")
                  .arg(kHoje.addDays(60).toString(Qt::ISODate), kHoje.toString(Qt::ISODate)));
    EXPECT_EQ(t->DBEdit2->text(), kHoje.addDays(60).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(Toolbar(), kEditando);
    EXPECT_EQ(Boxes(), QStringLiteral("DBLookupComboBox2 DBEdit1 DBEdit2 DBLookupComboBox1 edtQt btnInserir"));
    // with no line: total 0,00 and no items
    EXPECT_EQ(t->DBText2->text(), QStringLiteral("0,00"));
    // The item count is shown with two digits.
    EXPECT_EQ(t->lblItens->text(), QStringLiteral("00"));
    // only Salvar or Cancelar lead out
    QTest::keyClick(t->DBGrid1, Qt::Key_Escape);
    DisposeClosed();
    ASSERT_TRUE(t);

    const qint64 primeiro = t->NumID;
    // Salvar also asks the opener to search again, once.
    t->btnSalvar->click();  // no customer chosen: stored with none
    EXPECT_EQ(buscas, 1);
    EXPECT_EQ(Toolbar(), kSalvo);
    // After Salvar only the product boxes stay enabled, so lines can still be added to the saved
    // card.
    EXPECT_EQ(Boxes(), QStringLiteral("DBLookupComboBox1 edtQt btnInserir"));
    t->btnNovo->click();
    EXPECT_NE(t->NumID, primeiro);
    EXPECT_EQ(t->DBEdit1->text(), QStringLiteral("01"));
    EXPECT_EQ(Count(QStringLiteral("pedidocliente"), QStringLiteral("rota=3 and idCliente=0")), 2);
}

TEST_F(NewSale, InsertingAProductTwiceGrowsItsOneLineAtTheFirstPrice)
{
    const qint64 card = Card(3, 2, 10, QStringLiteral("04"), QDateTime::currentDateTime());
    Line(card, 1, 9, 2);  // written when the pen cost 9,00
    Open(3, card);
    EXPECT_EQ(t->lblItens->text(), QStringLiteral("01"));
    EXPECT_EQ(t->DBText2->text(), QStringLiteral("18,00"));

    ASSERT_TRUE(t->DBLookupComboBox1->PickText(QStringLiteral("CANETA")));
    EXPECT_EQ(t->DBEdit4->text(), QStringLiteral("10,00"));
    // the sub-total follows the quantity typed, in fixed point
    struct Preview { const char* typed; const char* shown; const char* box; };
    // Non-digits are dropped from the box ("12x" leaves "12"), an empty box shows 0,00, and the
    // sub-total uses thousands separators (1500 × 10,00 = 15.000,00).
    const Preview previews[] = {{"3", "30,00", "3"}, {"", "0,00", ""}, {"12x", "120,00", "12"}, {"1500", "15.000,00", "1500"}};
    for (const Preview& p : previews) {
        SCOPED_TRACE(p.typed);
        Type(t->edtQt, QString::fromLatin1(p.typed));
        EXPECT_EQ(t->edtQt->text(), QString::fromLatin1(p.box));
        EXPECT_EQ(t->lblSubTotal->text(), QString::fromLatin1(p.shown));
    }
    Type(t->edtQt, QStringLiteral("3"));
    t->btnInserir->click();
    // The 3 new units join the line at its first price: 2 + 3 = 5 at 9,00, which makes 45,00
    // although CANETA now costs 10,00.
    EXPECT_EQ(Lines(card), QStringLiteral("1x5@9"));
    EXPECT_EQ(t->lblItens->text(), QStringLiteral("01"));
    EXPECT_EQ(Column(3), QStringList({"5,00"}));
    EXPECT_EQ(t->DBText2->text(), QStringLiteral("45,00"));

    Insert(QStringLiteral("CADERNO"), QStringLiteral("2"));
    // CADERNO is added as its own line: 2 × 5,50 = 11,00, and the total is 45,00 + 11,00 = 56,00.
    EXPECT_EQ(Lines(card), QStringLiteral("1x5@9 2x2@5.5"));
    EXPECT_EQ(Column(1), QStringList({"CADERNO", "CANETA"}));
    EXPECT_EQ(Column(2), QStringList({"5,50", "9,00"}));
    EXPECT_EQ(Column(4), QStringList({"11,00", "45,00"}));
    EXPECT_EQ(t->lblItens->text(), QStringLiteral("02"));
    EXPECT_EQ(t->DBText2->text(), QStringLiteral("56,00"));
    EXPECT_EQ(t->DBText2->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(t->DBGrid1->GridModel()->index(0, 4).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    Grab(t, QStringLiteral("nova-venda-correcao"));

    // the pop-up's Excluir removes the current line at once
    ClickRow(t->DBGrid1, 1, QStringLiteral("CANETA"));
    ui::ScriptedMessages msgs;
    t->Excluir1->trigger();
    EXPECT_EQ(Lines(card), QStringLiteral("2x2@5.5"));
    // Once CANETA is gone the remaining CADERNO line is current, so the second trigger removes it.
    t->Excluir1->trigger();
    EXPECT_EQ(Lines(card), QString());
    EXPECT_EQ(t->lblItens->text(), QStringLiteral("00"));
    EXPECT_EQ(t->DBText2->text(), QStringLiteral("0,00"));
    t->Excluir1->trigger();  // no line left: nothing
    EXPECT_EQ(msgs.Count(), 0);
}

TEST_F(NewSale, AZeroQuantityOrALineBeyondTheCeilingIsRefusedAndNothingIsWritten)
{
    Open(3);
    t->btnNovo->click();
    // CANETA costs 10,00: 100000 of them are exactly the ceiling of one entry
    const char* const acima = "Valor acima do permitido (máximo 1.000.000,00).";
    // "0", "00" and an empty box are refused as quantities; 100001 × 10,00 = 1.000.010,00, which
    // is over the ceiling.
    struct { const char* qt; const char* mensagem; } casos[] = {
        {"0", "Quantidade inválida"}, {"00", "Quantidade inválida"}, {"", "Quantidade inválida"},
        {"100001", acima}, {"999999999", acima},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.qt);
        ui::ScriptedMessages msgs;
        Insert(QStringLiteral("CANETA"), QString::fromLatin1(c.qt));
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
        EXPECT_EQ(Count(QStringLiteral("estoqueficha")), 0);
        // Focus goes back to the quantity box only for an invalid quantity, not for a value over
        // the ceiling.
        if (c.mensagem != acima) EXPECT_EQ(QApplication::focusWidget(), t->edtQt);
    }
    EXPECT_EQ(t->lblItens->text(), QStringLiteral("00"));
    // a line grown past the ceiling keeps what it had
    ui::ScriptedMessages msgs;
    Insert(QStringLiteral("CANETA"), QStringLiteral("100000"));
    EXPECT_EQ(msgs.Count(), 0);
    Insert(QStringLiteral("CANETA"), QStringLiteral("1"));
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QString::fromUtf8(acima));
    EXPECT_EQ(Lines(t->NumID), QStringLiteral("1x100000@10"));
}

// A screen that cannot read its look-ups does not open half-filled: the one message says why,
// and no screen is left.
TEST_F(NewSale, ALookUpThatFailsClosesTheScreenWithOneMessage)
{
    // With the products table renamed, the screen's product look-up fails; the scope guard renames
    // it back even when an ASSERT ends the test early.
    testdb::Exec(QStringLiteral("rename table produtos to produtos_fora"));
    auto volta = qScopeGuard([] { testdb::Exec(QStringLiteral("rename table produtos_fora to produtos")); });
    ui::ScriptedMessages msgs;
    // ScriptedModal counts the modal screens shown, so a count of 0 means the screen was never
    // shown.
    ui::ScriptedModal modal;
    QWidget dono;
    TfrmNovaVenda* tela = nullptr;
    // OpenScreen leaves tela as nullptr when the screen cannot open.
    OpenScreen(tela, &dono, 3, qint64(0), std::function<void()>([] {}));
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("O banco de dados precisa ser atualizado: peça ao responsável para rodar "
                                               "retaguarda-admin atualizar."));
    // The details of the message name the table that could not be read.
    EXPECT_TRUE(msgs.Last().details.contains(QStringLiteral("produtos")));
    EXPECT_EQ(modal.Count(), 0);
    EXPECT_EQ(tela, nullptr);
    EXPECT_TRUE(dono.findChildren<TfrmNovaVenda*>().isEmpty());
}

TEST_F(NewSale, SalvarKeepsCustomerNumberAndDueDateAndSearchesAgain)
{
    Open(3);
    t->btnNovo->click();
    Insert(QStringLiteral("CANETA"), QStringLiteral("2"));
    // The customer's nickname, address, city and contacts stay empty until a customer is picked,
    // and are filled as soon as one is.
    EXPECT_EQ(t->lblApelido->text(), QString());  // no customer chosen yet
    ASSERT_TRUE(t->DBLookupComboBox2->PickText(QStringLiteral("ANA SOUZA")));
    EXPECT_EQ(t->lblApelido->text(), QStringLiteral("ANINHA"));
    EXPECT_EQ(t->lblEndereco->text(), QStringLiteral("RUA DAS FLORES, 10"));
    EXPECT_EQ(t->lblCidade->text(), QStringLiteral("CAMPINAS - SP"));
    EXPECT_EQ(t->lblContato1->text(), QStringLiteral("(19)98765-4321"));
    EXPECT_EQ(t->lblContato2->text(), QStringLiteral("(19)3232-1010"));
    Type(t->DBEdit1, QStringLiteral("15"));
    // The due date is typed as digits only, and the stored value is 2027-02-01; the Tab leaves the
    // box so that the value is taken before Salvar.
    Type(t->DBEdit2, QStringLiteral("01022027"));
    QTest::keyClick(t->DBEdit2, Qt::Key_Tab);
    Grab(t, QStringLiteral("nova-venda"));
    EXPECT_EQ(buscas, 0);
    t->btnSalvar->click();
    EXPECT_EQ(buscas, 1);
    EXPECT_EQ(Stored(QStringLiteral("idCliente, ficha, vencimento, ativo")), QStringLiteral("10|15|2027-02-01|0"));
    EXPECT_EQ(Toolbar(), kSalvo);

    // a required value left empty is refused by the data layer; the card stays in edit
    t->btnAlterar->click();
    EXPECT_EQ(Toolbar(), kEditando);
    ui::ScriptedMessages msgs;
    Type(t->DBEdit1, QString());
    t->btnSalvar->click();
    ASSERT_EQ(msgs.Count(), 1);
    // This text comes from the data layer, not from the screen.
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Field 'ficha' must have a value"));
    EXPECT_EQ(t->tblPedido->State(), DataSetState::Edit);
    EXPECT_EQ(buscas, 1);
    // The database still holds the number saved before.
    EXPECT_EQ(Stored(QStringLiteral("ficha")), QStringLiteral("15"));
}

TEST_F(NewSale, ACorrectionOpensTheCardForEditingWithSairAtHand)
{
    const qint64 card = Card(3, 2, 11, QStringLiteral("03"), QDateTime::currentDateTime(), 1);
    Line(card, 2, 5.5, 4);
    Open(3, card);
    EXPECT_EQ(t->NumID, card);
    // Just opening the card for correction already writes ativo 0 to it in the database.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select ativo from pedidocliente where id=?"), {card}).toInt(), 0);
    EXPECT_EQ(t->DBLookupComboBox2->Text(), QStringLiteral("SUSANA LIMA"));
    EXPECT_EQ(t->lblApelido->text(), QStringLiteral("SU"));
    EXPECT_EQ(t->DBEdit1->text(), QStringLiteral("03"));
    EXPECT_EQ(Column(1), QStringList({"CADERNO"}));
    EXPECT_EQ(t->DBText2->text(), QStringLiteral("22,00"));
    // A correction can also be left with Sair, which a new card cannot.
    EXPECT_EQ(Toolbar(), kEditando + QStringLiteral(" btnSair"));
    // Escape closes the correction without Salvar: its lines stay as they were and no search is
    // asked for.
    QTest::keyClick(t->DBGrid1, Qt::Key_Escape);
    DisposeClosed();
    EXPECT_FALSE(t);
    EXPECT_EQ(Lines(card), QStringLiteral("2x4@5.5"));
    EXPECT_EQ(buscas, 0);
}

TEST_F(NewSale, ACardDeletedElsewhereBeforeItsCorrectionOpensIsNotWrittenAgain)
{
    const qint64 card = Card(3, 2, 11, QStringLiteral("03"), QDateTime::currentDateTime(), 1);
    // The card is deleted before the screen opens it; the screen then behaves as before a Novo and
    // writes the card back nowhere.
    testdb::Exec(QStringLiteral("delete from pedidocliente where id=?"), {card});
    ui::ScriptedMessages msgs;
    Open(3, card);
    EXPECT_EQ(msgs.Count(), 0);
    EXPECT_EQ(t->NumID, 0);
    EXPECT_EQ(Toolbar(), kNovo);
    EXPECT_EQ(Boxes(), QString());
    EXPECT_EQ(t->lblItens->text(), QStringLiteral("00"));
    QTest::keyClick(t, Qt::Key_Escape);
    DisposeClosed();
    EXPECT_FALSE(t);
    EXPECT_EQ(Count(QStringLiteral("pedidocliente")), 0);
    EXPECT_EQ(Count(QStringLiteral("estoqueficha")), 0);
}

TEST_F(NewSale, ALineForACardDeletedAtAnotherWorkstationIsRefusedAndNothingIsWritten)
{
    const qint64 card = Card(3, 2, 10, QStringLiteral("02"), QDateTime::currentDateTime());
    Line(card, 2, 5.5, 1);
    Open(3, card);
    // the other workstation's Cancelar, after this screen opened the card
    testdb::Exec(QStringLiteral("delete from pedidocliente where id=?"), {card});
    testdb::Exec(QStringLiteral("delete from estoqueficha where idPedido=?"), {card});
    // Snapshot taken after the other workstation's deletes, so only what the Inserir below might
    // write would change it.
    const QString antes = Written();
    ui::ScriptedMessages msgs;
    Insert(QStringLiteral("CANETA"), QStringLiteral("2"));
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Esta ficha foi excluída em outra estação."));
    EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
    EXPECT_EQ(Written(), antes);  // no orphan line, no audit row
    // the screen keeps no card to act on
    EXPECT_EQ(t->NumID, 0);
    EXPECT_EQ(Toolbar(), kNovo);
    EXPECT_EQ(Boxes(), QString());
}

TEST_F(NewSale, CancelarYesDeletesTheCardWithAllItsLinesAndNoKeepsWhatWasWritten)
{
    struct Case { const char* what; bool correcao; ui::MsgAnswer resposta; bool apagado; };
    const Case cases[] = {
        {"correction, Yes", true, ui::MsgAnswer::Yes, true},
        {"new card, Yes", false, ui::MsgAnswer::Yes, true},
        {"correction, No", true, ui::MsgAnswer::No, false},
        {"new card, No", false, ui::MsgAnswer::No, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange();
        buscas = 0;
        // A second card of the same route, with its own line, shows that Cancelar touches only the
        // card on screen.
        const qint64 outro = Card(3, 2, 10, QStringLiteral("01"), QDateTime::currentDateTime());
        Line(outro, 1, 10, 1);
        qint64 card = 0;
        if (c.correcao) {
            card = Card(3, 2, 10, QStringLiteral("02"), QDateTime::currentDateTime());
            Line(card, 1, 10, 3);
            Open(3, card);
        } else {
            Open(3);
            t->btnNovo->click();
            card = t->NumID;
        }
        Insert(QStringLiteral("CADERNO"), QStringLiteral("1"));
        ASSERT_TRUE(t->DBLookupComboBox2->PickText(QStringLiteral("SUSANA LIMA")));
        // The lines after this screen's Inserir, to compare with what is left when the answer is
        // No.
        const QString linhas = Lines(card);

        ui::ScriptedMessages msgs;
        msgs.Answer(c.resposta);
        t->btnCancelar->click();
        // Whichever the answer, Cancelar closes the screen.
        DisposeClosed();
        EXPECT_FALSE(t);
        ASSERT_GE(msgs.Count(), 1);
        EXPECT_EQ(msgs.Shown()[0].title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Shown()[0].text, QStringLiteral("Apagar esta ficha?"));
        EXPECT_EQ(msgs.Shown()[0].icon, ui::MsgIcon::Question);
        EXPECT_EQ(msgs.Shown()[0].buttons, ui::MsgButtons::YesNo);
        // The opener's search runs once, with Yes and with No alike.
        EXPECT_EQ(buscas, 1);
        if (c.apagado) {
            ASSERT_EQ(msgs.Count(), 2);
            EXPECT_EQ(msgs.Shown()[1].text, QStringLiteral("Apagado com sucesso"));
            EXPECT_EQ(msgs.Shown()[1].icon, ui::MsgIcon::Warning);
            EXPECT_EQ(Count(QStringLiteral("pedidocliente"), QStringLiteral("id=") + QString::number(card)), 0);
            EXPECT_EQ(Lines(card), QString());
        } else {
            EXPECT_EQ(msgs.Count(), 1);
            // the lines stay as written; the customer chosen was not saved
            EXPECT_EQ(Lines(card), linhas);
            // With No, the customer stays as stored before this screen: 10 for the correction and
            // 0 for the new card, so SUSANA LIMA was never saved.
            EXPECT_EQ(testdb::Scalar(QStringLiteral("select idCliente from pedidocliente where id=?"), {card}).toInt(),
                      c.correcao ? 10 : 0);
        }
        EXPECT_EQ(Lines(outro), QStringLiteral("1x1@10"));
    }
}

TEST_F(NewSale, TheCustomerRegisterOpensAndTheListIsReadAgainOnRequest)
{
    Open(3);
    t->btnNovo->click();
    // This button opens the customer register with this screen as its owner.
    t->AdvGlowButton1->click();
    EXPECT_EQ(clientesAbertos, QList<QWidget*>({t.data()}));

    testdb::Exec(QStringLiteral(
        "insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, contato2, obs, idRef, "
        "dataCadastro, ativo) values (13, 'BEATRIZ NOVA', 'RUA C', '1', 'CENTRO', 'ITU', 'SP', '0', '(11)90000-0000', '', "
        "'0', 2, now(), 1)"));
    // A customer added after the screen opened is not in the list until Atualizar reads it again.
    EXPECT_FALSE(t->DBLookupComboBox2->PickText(QStringLiteral("BEATRIZ NOVA")));
    EXPECT_EQ(t->btnAtualizar->toolTip(), QStringLiteral("Atualizar Lista de Clientes"));
    t->btnAtualizar->click();
    ASSERT_TRUE(t->DBLookupComboBox2->PickText(QStringLiteral("BEATRIZ NOVA")));
    // Salvar stores the newly listed customer, id 13.
    t->btnSalvar->click();
    EXPECT_EQ(Stored(QStringLiteral("idCliente")), QStringLiteral("13"));
}

TEST_F(NewSale, TheRouteAndSellerBlinkTogetherEveryHalfSecond)
{
    Open(3);
    EXPECT_EQ(t->Timer1->interval(), 500);
    EXPECT_TRUE(t->Timer1->isActive());
    // The wait allows up to 5 s for a 500 ms timer to hide the route, then to show it again; the
    // seller label must follow at each step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->DBText1->isHidden(); }, 5000));
    EXPECT_TRUE(t->DBText3->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->DBText1->isHidden(); }, 5000));
    EXPECT_FALSE(t->DBText3->isHidden());
}

TEST_F(NewSale, TwoWorkstationsCreatingACardForTheRouteAtOnceEachKeepTheirOwn)
{
    Open(3);
    // the other workstation read the same next number and stores its card right after ours
    qint64 outro = 0;
    // AfterPost fires as soon as this screen posts its card; the handler then writes another card
    // with the same number 00, plus a line, as another workstation would. The guard on outro makes
    // sure this happens only once, even when Salvar posts again.
    QObject::connect(t->tblPedido, &DataSet::AfterPost, t, [&] {
        if (outro) return;
        outro = Card(3, 2, 0, QStringLiteral("00"), QDateTime::currentDateTime(), 0);
        Line(outro, 2, 5.5, 7);
    });
    t->btnNovo->click();
    ASSERT_GT(outro, 0);
    const qint64 meu = t->NumID;
    // This screen posted first, so its card has the lower id.
    EXPECT_LT(meu, outro);
    EXPECT_EQ(Stored(QStringLiteral("ficha")), QStringLiteral("00"));
    // The grid shows only the lines of this screen's card, not the line written on the other card.
    EXPECT_EQ(Column(1), QStringList());  // not the other card's line

    Insert(QStringLiteral("CANETA"), QStringLiteral("2"));
    ASSERT_TRUE(t->DBLookupComboBox2->PickText(QStringLiteral("ANA SOUZA")));
    t->btnSalvar->click();
    EXPECT_EQ(Lines(meu), QStringLiteral("1x2@10"));
    EXPECT_EQ(Lines(outro), QStringLiteral("2x7@5.5"));
    // Both cards keep the number 00; only this screen's card gets customer 10.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select group_concat(concat(id, ':', ficha, ':', idCliente) order by id) "
                                            "from pedidocliente"))
                  .toString(),
              QStringLiteral("%1:00:10,%2:00:0").arg(meu).arg(outro));
}

// A route closed at another workstation takes no change of its cards from this screen, even one
// opened before the closing: each is refused with who closed it and when, and nothing is written.
TEST_F(NewSale, AClosedRouteTakesNoChangeOfItsCardsAndNothingIsWritten)
{
    qint64 card = 0;
    // In each case, prepara runs while the route is still open, the route is then closed, and acao
    // is the step that must be refused.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;  // with the route still open
        std::function<void(ui::ScriptedMessages&)> acao;
    };
    const Caso casos[] = {
        {"Novo", [&] { Open(3); }, [&](ui::ScriptedMessages&) { t->btnNovo->click(); }},
        {"Inserir", [&] { Open(3, card); },
         [&](ui::ScriptedMessages&) { Insert(QStringLiteral("CADERNO"), QStringLiteral("1")); }},
        {"Excluir a line", [&] { Open(3, card); },
         [&](ui::ScriptedMessages&) {
             ClickRow(t->DBGrid1, 1, QStringLiteral("CANETA"));
             t->Excluir1->trigger();
         }},
        {"Salvar",
         [&] {
             Open(3, card);
             ASSERT_TRUE(t->DBLookupComboBox2->PickText(QStringLiteral("SUSANA LIMA")));
         },
         [&](ui::ScriptedMessages&) { t->btnSalvar->click(); }},
        {"Cancelar, Sim", [&] { Open(3, card); },
         [&](ui::ScriptedMessages& msgs) {
             msgs.Answer(ui::MsgAnswer::Yes);
             t->btnCancelar->click();
         }},
        {"opening the card to correct it", [] {}, [&](ui::ScriptedMessages&) { Open(3, card); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Arrange();
        card = Card(3, 2, 10, QStringLiteral("02"), QDateTime::currentDateTime());
        Line(card, 1, 10, 3);
        c.prepara();
        // The route is closed after the screen has opened, so the check is made when acao runs and
        // not only when the screen opens.
        FechaRotaEmOutraEstacao(3);
        const QString antes = Written();
        ui::ScriptedMessages msgs;
        c.acao(msgs);
        ASSERT_GE(msgs.Count(), 1);
        // kRotaFechada, from the sales data, names who closed the route and when.
        EXPECT_EQ(msgs.Last().text, kRotaFechada);
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
        // An unchanged snapshot means no card, no line and no audit row was written.
        EXPECT_EQ(Written(), antes);
        EXPECT_EQ(buscas, 0);
        // Each case opens its own screen, so this one is disposed of before the next.
        delete t.data();
        DisposeClosed();
    }
}

// Novo forgets the card it was on before it makes the next: when making it fails, Inserir and
// Cancelar have no card to act on, and the card saved before keeps its lines.
TEST_F(NewSale, AFailedNovoLeavesNoCardForInserirOrCancelarToReach)
{
    Open(3);
    t->btnNovo->click();
    Insert(QStringLiteral("CANETA"), QStringLiteral("2"));
    ASSERT_TRUE(t->DBLookupComboBox2->PickText(QStringLiteral("ANA SOUZA")));
    t->btnSalvar->click();
    const qint64 anterior = t->NumID;
    const QString antes = Written();

    // The trigger refuses every insert into pedidocliente, so Novo's post fails with this text.
    testdb::Exec(QStringLiteral("create trigger recusa_ficha before insert on pedidocliente for each row "
                                "signal sqlstate '45000' set message_text = 'ficha recusada'"));
    ui::ScriptedMessages msgs;
    t->btnNovo->click();
    // Dropped as soon as the click returns, so the later Novo in this test can make its card.
    testdb::Exec(QStringLiteral("drop trigger recusa_ficha"));
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("ficha recusada"));
    // NumID is 0 and the toolbar and boxes are back as before any Novo, so no card is left for the
    // screen to act on.
    EXPECT_EQ(t->NumID, 0);
    EXPECT_EQ(Toolbar(), kNovo);
    EXPECT_EQ(Boxes(), QString());
    EXPECT_EQ(Column(1), QStringList());

    // Yes is scripted so that any question Cancelar asked would be answered and carried out; a
    // count that stays at 1 shows that nothing was asked.
    msgs.Answer(ui::MsgAnswer::Yes);
    t->btnInserir->click();
    t->btnCancelar->click();
    EXPECT_EQ(msgs.Count(), 1);  // nothing asked, nothing done
    EXPECT_EQ(Written(), antes);
    EXPECT_EQ(Lines(anterior), QStringLiteral("1x2@10"));

    // The card saved before is 00, so the next card is 01.
    t->btnNovo->click();  // the next try makes the card
    EXPECT_EQ(t->DBEdit1->text(), QStringLiteral("01"));
    EXPECT_NE(t->NumID, anterior);
}

// The line of a product is looked for under the route's lock: a line of the same product that
// another workstation wrote while holding the lock grows, instead of a second line being made.
TEST_F(NewSale, TheSameProductAddedToTheCardAtAnotherWorkstationMeanwhileStaysOneLine)
{
    const qint64 card = Card(3, 2, 10, QStringLiteral("04"), QDateTime::currentDateTime());
    Open(3, card);
    {
        // Per the test's comment, this other workstation writes a CANETA line (2 at 9,00) on its
        // own connection for this card while it holds route 3's lock.
        OutraEstacao estacao(3, [card](Connection& conexao) {
            conexao.run(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt, brindes, dataCadastro, "
                                       "ativo) values (?, 1, 9, 2, 0, now(), 1)"),
                        {card});
        });
        Insert(QStringLiteral("CANETA"), QStringLiteral("3"));
        // Termina reports that the other workstation finished, and the click had to wait for its
        // lock before looking for the line.
        EXPECT_TRUE(estacao.Termina());  // the click waited for the lock
    }
    // The other workstation's line grows: 2 + 3 = 5 at its price 9,00, and no second line is made.
    EXPECT_EQ(Lines(card), QStringLiteral("1x5@9"));
    EXPECT_EQ(Column(3), QStringList({"5,00"}));
}

} // namespace
