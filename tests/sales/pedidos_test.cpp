// The orders browser driven like a user: what opening lists, the period bounds, the customer
// search, orders the joins leave out, order values, the 500 limit, every route or one, Nova Venda,
// and the order view with its settlement records and items.
#include <QPointer>
#include "sales/tfrmnovavenda.h"
#include "sales/tfrmpedidoitens.h"
#include "sales/tfrmpedidos.h"
#include "tests/sales/salesdata.h"
#include "tests/support/screendriver.h"

namespace {

using namespace salesdata;

// Taken once when the test program starts, so every date the tests build from it in one run agrees
// with the others.
const QDate kHoje = QDate::currentDate();
// Gives the moment diasAtras days before kHoje at hora, 10:00 unless told; a negative count is in
// the future, so Dia(-1, QTime(8, 0)) is tomorrow at 08:00.
QDateTime Dia(int diasAtras, QTime hora = QTime(10, 0)) { return QDateTime(kHoje.addDays(-diasAtras), hora); }

// Each test starts from the rows Arrange writes; t is a QPointer, so it turns null once the form
// is destroyed and the delete in TearDown then does nothing.
class Orders : public ::testing::Test {
protected:
    void SetUp() override { Arrange(); }
    void TearDown() override
    {
        delete t.data();
        DisposeClosed();
    }
    void Open()
    {
        // Made with no parent, so nothing but the fixture's TearDown deletes it.
        t = new TfrmPedidos(nullptr);
        ShowActive(t);
    }
    // The texts of grid column col, one per listed row, in the order shown, so tests compare both
    // content and order.
    QStringList Column(int col) const { return GridColumn(t->DBGrid1, col); }
    // Column 0 is PEDIDO, so this is the listed order ids; the trailing underscore is needed
    // because a member may not share the class's name Orders.
    QStringList Orders_() const { return Column(0); }
    static QString Id(qint64 id) { return QString::number(id); }
    // selectAll and then typing replaces the old text; typing an empty string types nothing, so
    // Backspace clears the selection first, and Return runs the search.
    void Search(const QString& text)
    {
        t->Edit1->setFocus();
        t->Edit1->selectAll();
        if (text.isEmpty()) QTest::keyClick(t->Edit1, Qt::Key_Backspace);
        QTest::keyClicks(t->Edit1, text);
        QTest::keyClick(t->Edit1, Qt::Key_Return);
    }

    QPointer<TfrmPedidos> t;
};

TEST_F(Orders, OpeningListsTheNewestRoutesOrdersOfTheLastThirtyDaysWholeDays)
{
    // Each case is one card on route rota created at quando; listed says whether the opening list
    // must show it.
    struct Case { const char* what; int rota; QDateTime quando; bool listed; };
    const Case cases[] = {
        {"start of the day 30 days ago", 3, Dia(30, QTime(0, 0)), true},
        {"end of today", 3, Dia(0, QTime(23, 59, 59)), true},
        {"a week ago", 3, Dia(7), true},
        {"last minute of 31 days ago", 3, Dia(31, QTime(23, 59)), false},
        {"tomorrow", 3, Dia(-1, QTime(8, 0)), false},
        {"another route, today", 1, Dia(0), false},
    };
    QStringList expected;
    for (const Case& c : cases) {
        const qint64 card = Card(c.rota, 2, 10, QStringLiteral("01"), c.quando);
        // Every card gets a line, because cards without lines are left out of the list.
        Line(card, 1, 10, 1);
        // Cards are inserted in order, so their ids rise and expected is in ascending id order.
        if (c.listed) expected << Id(card);
    }
    Open();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("PEDIDOS"));
    EXPECT_EQ(t->DBLookupComboBox1->itemText(0), QStringLiteral("<< TODAS >>"));
    EXPECT_EQ(t->DBLookupComboBox1->itemText(1), QStringLiteral("ROTA LESTE - MARIA APARECIDA"));
    // The route list plus the << TODAS >> entry: three routes in Arrange give four items.
    EXPECT_EQ(t->DBLookupComboBox1->count(), 4);
    // Opening picks ROTA LESTE, route 3, which is the newest route; route 1 and 2 cases are
    // therefore not listed.
    EXPECT_EQ(t->DBLookupComboBox1->Text(), QStringLiteral("ROTA LESTE - MARIA APARECIDA"));
    EXPECT_EQ(t->dt1->date(), kHoje.addDays(-30));
    EXPECT_EQ(t->dt2->date(), kHoje);
    EXPECT_EQ(Orders_(), expected);
    // The count of listed orders, shown with at least two digits: three listed cases give "03".
    EXPECT_EQ(t->Label4->text(), QStringLiteral("03"));
    EXPECT_EQ(t->Label4->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // the columns as named
    QStringList titles;
    for (int c = 0; c < t->DBGrid1->ColumnCount(); ++c) titles << t->DBGrid1->ColumnTitle(c);
    EXPECT_EQ(titles, QStringList({"PEDIDO", "FICHA", "DATA", "VALOR", "CODIGO", "CLIENTE", "VENDEDOR"}));
    EXPECT_EQ(t->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
}

// The whole last day is in, and nothing of the day after, whatever day ends the month.
TEST_F(Orders, APeriodListsTheCardsOfItsLastDayWhicheverDayEndsTheMonth)
{
    Open();
    struct Periodo { QDate de, ate; };
    const Periodo periodos[] = {
        {QDate(2026, 12, 1), QDate(2026, 12, 31)},
        {QDate(2026, 11, 1), QDate(2026, 11, 30)},
        {QDate(2026, 2, 1), QDate(2026, 2, 28)},
    };
    for (const Periodo& p : periodos) {
        SCOPED_TRACE(qPrintable(p.ate.toString(Qt::ISODate)));
        // Cards and lines are cleared per period, so each pass lists only its own five cards.
        testdb::Clear({QStringLiteral("pedidocliente"), QStringLiteral("estoqueficha")});
        struct Ficha { QDateTime quando; bool listada; };
        const Ficha fichas[] = {
            {QDateTime(p.de.addDays(-1), QTime(23, 59, 59)), false},
            {QDateTime(p.de, QTime(0, 0)), true},
            {QDateTime(p.ate, QTime(12, 0)), true},
            {QDateTime(p.ate, QTime(23, 59, 59)), true},
            {QDateTime(p.ate.addDays(1), QTime(0, 0)), false},
        };
        QStringList esperadas;
        // Of the five cards, the one a second before the first day and the one at midnight after
        // the last day fall outside.
        for (const Ficha& f : fichas) {
            const qint64 card = Card(3, 2, 10, QStringLiteral("01"), f.quando);
            Line(card, 1, 10, 1);
            if (f.listada) esperadas << Id(card);
        }
        t->dt1->setDate(p.de);
        t->dt2->setDate(p.ate);
        t->btnPesquisar->click();
        EXPECT_EQ(Orders_(), esperadas);
        // Three of the five cards are inside each period, whether it ends on the 31st, 30th or
        // 28th.
        EXPECT_EQ(t->Label4->text(), QStringLiteral("03"));
    }
}

TEST_F(Orders, ValueIsTheSumOfPriceTimesQuantityInTheOfficesFormat)
{
    // Each case is one card; linhas holds its lines as (price, quantity) pairs and valor the value
    // the grid must show.
    struct Case { std::initializer_list<std::pair<double, double>> linhas; const char* valor; };
    const Case cases[] = {
        {{{10, 2}, {5.5, 1}}, "25,50"},
        {{{1234.5, 2}}, "2.469,00"},
        {{{0.1, 3}}, "0,30"},
        {{{19.99, 0}}, "0,00"},
    };
    for (const Case& c : cases) {
        const qint64 card = Card(3, 2, 10, QStringLiteral("01"), Dia(1));
        int produto = 1;
        // Products are numbered 1, 2, ... per line; the price given here is used, not the
        // product's own price.
        for (const auto& [preco, qnt] : c.linhas) Line(card, produto++, preco, qnt);
    }
    Open();
    QStringList valores;
    for (const Case& c : cases) valores << QString::fromLatin1(c.valor);
    EXPECT_EQ(Column(3), valores);
    // The sum of the four card values: 25,50 + 2.469,00 + 0,30 + 0,00 = 2.494,80.
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("2.494,80"));  // under the list, what it adds up to
    // Every card here is for customer 10 and seller 2, so row 0 shows ANA SOUZA and MARIA
    // APARECIDA.
    EXPECT_EQ(Column(5).at(0), QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(Column(6).at(0), QStringLiteral("MARIA APARECIDA"));
    const QModelIndex valor = t->DBGrid1->GridModel()->index(0, 3);
    EXPECT_EQ(valor.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(Orders, OrdersWithoutLinesOrWithAMissingCustomerSellerOrRouteAreLeftOut)
{
    // idRef is the seller, idCliente the customer; ids 99, 98 and 97 exist in no table Arrange
    // fills, and 0 stands for no customer.
    struct Case { const char* what; int rota; int idRef; int idCliente; bool linhas; bool listed; };
    const Case cases[] = {
        {"complete", 3, 2, 10, true, true},
        {"no lines", 3, 2, 10, false, false},
        {"customer gone", 3, 2, 99, true, false},
        {"customer not chosen yet", 3, 2, 0, true, false},
        {"seller gone", 3, 98, 10, true, false},
        {"route gone", 97, 2, 10, true, false},
    };
    QStringList expected;
    for (const Case& c : cases) {
        const qint64 card = Card(c.rota, c.idRef, c.idCliente, QStringLiteral("01"), Dia(2));
        if (c.linhas) Line(card, 1, 10, 1);
        if (c.listed) expected << Id(card);
    }
    Open();
    // The route 97 case lies outside ROTA LESTE, so all routes must be listed for every case to be
    // judged by the joins alone.
    ASSERT_TRUE(t->DBLookupComboBox1->PickText(QStringLiteral("<< TODAS >>")));  // closing the list searches
    EXPECT_EQ(Orders_(), expected);
    // Only the complete case is listed, hence "01".
    EXPECT_EQ(t->Label4->text(), QStringLiteral("01"));
}

TEST_F(Orders, SearchTextMatchesAnywhereInTheNameAndEnterKeepsTheFocus)
{
    // Ana and Susana are customers of Maria on route 3; Joao is Jose's customer on route 2, so he
    // appears only with all routes.
    const qint64 ana = Card(3, 2, 10, QStringLiteral("01"), Dia(1));
    const qint64 susana = Card(3, 2, 11, QStringLiteral("02"), Dia(1));
    const qint64 joao = Card(2, 3, 12, QStringLiteral("01"), Dia(1));
    for (qint64 c : {ana, susana, joao}) Line(c, 2, 5.5, 1);
    Open();
    ASSERT_TRUE(t->DBLookupComboBox1->PickText(QStringLiteral("<< TODAS >>")));
    EXPECT_EQ(Orders_(), QStringList({Id(ana), Id(susana), Id(joao)}));

    struct Case { const char* typed; QStringList listed; };
    // "ana" also matches SUSANA, and in either case of letters; "o p" spans the space in JOAO
    // PEDRO; the quote and percent sign match as plain characters, and no name holds them.
    const Case cases[] = {
        {"ana", {Id(ana), Id(susana)}},
        {"LIMA", {Id(susana)}},
        {"o p", {Id(joao)}},
        {"'%", {}},
        {"", {Id(ana), Id(susana), Id(joao)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Search(QString::fromUtf8(c.typed));
        EXPECT_EQ(Orders_(), c.listed);
        EXPECT_EQ(QApplication::focusWidget(), t->Edit1);
    }
    // The last case typed an empty string, so the box ends empty.
    EXPECT_EQ(t->Edit1->text(), QString());
    Search(QStringLiteral("susana"));
    // The box shows what was typed in capitals.
    EXPECT_EQ(t->Edit1->text(), QStringLiteral("SUSANA"));
    QTest::keyClick(t->Edit1, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), t->DBGrid1);

    // a route chosen in the drop-down is searched when it closes
    Search(QString());
    ASSERT_TRUE(t->DBLookupComboBox1->PickText(QStringLiteral("ROTA SUL - JOSE CARLOS")));
    EXPECT_EQ(Orders_(), QStringList({Id(joao)}));
}

TEST_F(Orders, AtMostTheFiveHundredLowestOrdersAreListed)
{
    // Writes 501 cards, ids 1001 to 1501, each on route 3 for seller 2 and customer 10, created an
    // hour ago so they fall inside the opening period.
    testdb::Exec(QStringLiteral(
        "insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, "
        "dataCadastro, ativo) select 1000 + i, 10, i, current_date, current_date, 0, 0, 0, 2, 3, "
        "now() - interval 1 hour, 1 from (with recursive n(i) as (select 1 union all select i + 1 from n where i < 501) "
        "select i from n) numeros"));
    // One line per card; Arrange emptied pedidocliente, so only the 501 cards above get lines.
    testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt) "
                                "select id, 1, 10, 1 from pedidocliente"));
    Open();
    EXPECT_EQ(t->qryPedidos->RecordCount(), 500);
    EXPECT_EQ(t->Label4->text(), QStringLiteral("500"));
    const QStringList ids = Orders_();
    // The limit keeps the lowest ids: 1001 to 1500 are listed and 1501 is dropped.
    EXPECT_EQ(ids.first(), QStringLiteral("1001"));
    EXPECT_EQ(ids.last(), QStringLiteral("1500"));
}

TEST_F(Orders, DoubleClickShowsTheOrderWithItsSettlementRecordsAndItems)
{
    const qint64 card = Card(3, 2, 10, QStringLiteral("07"), Dia(3));
    // Its id ties the settlement record below to this line; the second line gets none.
    const qint64 settled = Line(card, 1, 10, 2);
    Line(card, 2, 5.5, 1);
    // The settlement record of the first line: 1,5 sold and 0,5 returned.
    testdb::Exec(QStringLiteral("insert into recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, data, "
                                "idRotaCobranca) values (?, ?, 1.5, 0.5, current_date, 3)"),
                 {card, settled});
    // Settlement record 55 fills the order's situation grid: amount settled, remaining, total and
    // commission.
    testdb::Exec(QStringLiteral("insert into prestacaoconta (id, idPedido, codForma, prestouconta, repasse, data, resta, "
                                "valorTotal, comissao) values (55, ?, 0, 1234.5, 'N', '2026-01-15', 10.25, 1244.75, 3)"),
                 {card});
    Open();
    ui::ScriptedModal modal;
    modal.Drive([&](QDialog* d) {
        auto* v = qobject_cast<TfrmPedidoItens*>(d);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->windowTitle(), QStringLiteral("ITENS DO PEDIDO"));
        EXPECT_EQ(v->dbtNome->text(), QStringLiteral("ANA SOUZA"));
        EXPECT_EQ(v->dbtCpf->text(), QStringLiteral("123.456.789-09"));
        EXPECT_EQ(v->dbtPedido->text(), Id(card));
        EXPECT_EQ(v->dbtFicha->text(), QStringLiteral("07"));
        EXPECT_EQ(v->dbtVendedor->text(), QStringLiteral("MARIA APARECIDA"));
        QStringList situacao;
        for (int c = 0; c < 6; ++c) situacao << v->DBGrid1->CellText(0, c);
        // Its id, date, amount settled, remaining, total and commission, in the office's number
        // and date formats.
        EXPECT_EQ(situacao, QStringList({"55", "15/01/2026", "1.234,50", "10,25", "1.244,75", "3,00"}));
        EXPECT_EQ(GridColumn(v->DBGrid2, 1), QStringList({"CANETA", "CADERNO"}));
        EXPECT_EQ(GridColumn(v->DBGrid2, 2), QStringList({"10,00", "5,50"}));
        // a line not yet settled shows nothing sold or returned
        EXPECT_EQ(GridColumn(v->DBGrid2, 3), QStringList({"1,50", ""}));
        EXPECT_EQ(GridColumn(v->DBGrid2, 4), QStringList({"0,50", ""}));
        EXPECT_EQ(GridColumn(v->DBGrid2, 5), QStringList({"2,00", "1,00"}));
        // Price times quantity over both lines: 10 x 2 + 5,50 x 1 = 25,50.
        EXPECT_EQ(v->lblTotal->text(), QStringLiteral("25,50"));
        Grab(v, QStringLiteral("pedido-itens"));
        QTest::keyClick(v, Qt::Key_Escape);
        EXPECT_FALSE(v->isVisible());
    });
    // Selects row 0, which must hold this card's id, before the double click opens it.
    ClickRow(t->DBGrid1, 0, Id(card));
    QTest::mouseDClick(t->DBGrid1->viewport(), Qt::LeftButton, {},
                       t->DBGrid1->visualRect(t->DBGrid1->GridModel()->index(0, 0)).center());
    EXPECT_EQ(modal.Opened(), std::vector<QString>({QStringLiteral("frmPedidoItens")}));
    EXPECT_EQ(frmPedidoItens, nullptr);
}

// A line returned on two trips shows twice in the items; the card's total counts it once.
TEST_F(Orders, TheCardsTotalCountsALineReturnedTwiceOnce)
{
    const qint64 card = Card(3, 2, 10, QStringLiteral("08"), Dia(3));
    const qint64 linha = Line(card, 1, 10, 3);
    for (int i = 0; i < 2; ++i)
        testdb::Exec(QStringLiteral("insert into recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, data, "
                                    "idRotaCobranca) values (?, ?, 1, 1, current_date, 3)"),
                     {card, linha});
    QPointer<TfrmPedidoItens> v = new TfrmPedidoItens(nullptr, Id(card));
    EXPECT_EQ(v->DBGrid2->GridModel()->rowCount(), 2);
    // The line counts once: 3 x 10 = 30,00, not 60,00.
    EXPECT_EQ(v->lblTotal->text(), QStringLiteral("30,00"));
    delete v.data();
}

TEST_F(Orders, AnOrderThatNoLongerExistsShowsAnEmptyView)
{
    // No card has id 4242, so the view opens with nothing in it.
    QPointer<TfrmPedidoItens> v = new TfrmPedidoItens(nullptr, QStringLiteral("4242"));
    EXPECT_EQ(v->dbtNome->text(), QString());
    EXPECT_EQ(v->dbtPedido->text(), QString());
    EXPECT_EQ(v->DBGrid1->GridModel()->rowCount(), 0);
    EXPECT_EQ(v->DBGrid2->GridModel()->rowCount(), 0);
    EXPECT_EQ(v->lblTotal->text(), QStringLiteral("0,00"));
    delete v.data();
}

TEST_F(Orders, NovaVendaAsksForARouteThenOpensTheNewSaleWhoseCardIsListedOnceSaved)
{
    Open();
    ui::ScriptedModal modal;
    {
        ui::ScriptedMessages msgs;
        ASSERT_TRUE(t->DBLookupComboBox1->PickText(QStringLiteral("<< TODAS >>")));
        // With all routes chosen, Nova Venda must warn and open no sale.
        t->AdvGlowButton1->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().text, QStringLiteral("Escolha uma rota"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
        EXPECT_EQ(modal.Count(), 0);
    }
    ASSERT_TRUE(t->DBLookupComboBox1->PickText(QStringLiteral("ROTA NORTE - MARIA APARECIDA")));
    // Route 1 has no cards, so the count reads "00".
    EXPECT_EQ(t->Label4->text(), QStringLiteral("00"));
    modal.Drive([&](QDialog* d) {
        auto* v = qobject_cast<TfrmNovaVenda*>(d);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->DBText1->text(), QStringLiteral("ROTA NORTE - MARIA APARECIDA"));
        // Starts a sale for SUSANA LIMA, inserts a line, saves and leaves, so the list has a card
        // to show once the sale closes.
        v->btnNovo->click();
        ASSERT_TRUE(v->DBLookupComboBox2->PickText(QStringLiteral("SUSANA LIMA")));
        v->btnInserir->click();
        v->btnSalvar->click();
        v->btnSair->click();
    });
    t->AdvGlowButton1->click();
    EXPECT_EQ(modal.Opened(), std::vector<QString>({QStringLiteral("frmNovaVenda")}));
    EXPECT_EQ(Column(5), QStringList({"SUSANA LIMA"}));
    // The new card's ficha as the new-sale form writes it.
    EXPECT_EQ(Column(1), QStringList({"00"}));
    EXPECT_EQ(t->Label4->text(), QStringLiteral("01"));

    QTest::keyClick(t->DBGrid1, Qt::Key_Escape);
    DisposeClosed();
    // The QPointer is null, so Escape closed the form and DisposeClosed destroyed it.
    EXPECT_FALSE(t);
}

} // namespace
