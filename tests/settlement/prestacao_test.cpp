// The settlement screen over the real server: opening on the newest route, every tab filled by the
// search with the settlement's figures in Brazilian form, choosing another route, sorting by column
// title, the ways into the new-sale screen and the report buttons, and a database without routes.
#include <QTimer>
#include "tests/settlement/prestacaodriver.h"

namespace {

// Fixture for most tests here: SetUp clears the database and builds the sample routes, keeping
// their ids in r so expectations can name cards, customers and returns by id; the base class's
// TearDown deletes the screen.
class Prestacao : public TelaPrestacao {
protected:
    void SetUp() override { r = CriaRotasDeExemplo(); }
    RotasDeExemplo r;
};

// Builds an expected column from UTF-8 literals in the order given, so lists with accented text
// can be written inline.
QStringList Q(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items) out << QString::fromUtf8(i);
    return out;
}

TEST_F(Prestacao, OpeningSearchesTheNewestRouteAndFillsEveryTab)
{
    // No new-sale callback is given; the screen searches route 4, the newest, as soon as it is
    // shown.
    Abre();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("PRESTAÇÃO DE CONTAS"));
    EXPECT_EQ(t->PageControl1->currentIndex(), 0);
    QStringList abas;
    for (int i = 0; i < t->PageControl1->count(); ++i) abas << t->PageControl1->tabText(i);
    EXPECT_EQ(abas, Q({"VENDAS", "VENDA A VISTA", "COBRANÇAS", "NÃO COBRADAS", "REPASSES", "ESTOQUE", "DESPESAS",
                       "RESULTADO DA ROTA", "FECHAMENTO", "DIÁRIO"}));
    // DBText1 shows the route number, and the combo shows the route name joined to the seller's
    // name.
    EXPECT_EQ(t->DBText1->text(), QStringLiteral("4"));
    EXPECT_EQ(t->DBLookupComboBox1->Text(), QStringLiteral("SP NOVEMBRO - CARLOS"));
    EXPECT_EQ(t->CalendarView1->selectedDate(), QDate::currentDate());
    EXPECT_EQ(t->dt1->date(), QDate::currentDate());

    // VENDAS: card 9 before 10; values, total, commission, liquid and count
    EXPECT_EQ(Titulos(t->DBGrid1), Q({"PEDIDO", "FICHA", "DATA", "VALOR", "CODIGO", "CLIENTE", "VENDEDOR"}));
    // Card ids come from the fixture, so PEDIDO is compared against r rather than fixed numbers.
    EXPECT_EQ(Coluna(t->DBGrid1, "PEDIDO"), QStringList({QString::number(r.ficha9), QString::number(r.ficha10)}));
    EXPECT_EQ(Coluna(t->DBGrid1, "FICHA"), Q({"9", "10"}));
    EXPECT_EQ(Coluna(t->DBGrid1, "DATA"), Q({"02/03/2024 09:00:00", "05/03/2024 09:00:00"}));
    // Card 9 is 1 AGUA at 2,50 plus 6 BOLSA at 333,33, so 2.5 + 1999.98 = 2002.48; card 10 is 2
    // AGUA at 2,50, which is 5.00.
    EXPECT_EQ(Coluna(t->DBGrid1, "VALOR"), Q({"2.002,48", "5,00"}));
    EXPECT_EQ(Coluna(t->DBGrid1, "CODIGO"), QStringList({QString::number(r.bia), QString::number(r.ana)}));
    EXPECT_EQ(Coluna(t->DBGrid1, "CLIENTE"), Q({"BIA", "ANA"}));
    EXPECT_EQ(Coluna(t->DBGrid1, "VENDEDOR"), Q({"CARLOS", "CARLOS"}));
    // 2002.48 + 5.00 = 2007.48; the commission is 30 % of that, 602.244 shown as 602,24, and the
    // liquid is 2007.48 − 602.24 = 1405.24.
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("2.007,48"));
    EXPECT_EQ(t->lblComissao->text(), QStringLiteral("602,24"));
    EXPECT_EQ(t->lblLiquido->text(), QStringLiteral("1.405,24"));
    EXPECT_EQ(t->lblQtFichas->text(), QStringLiteral("02"));
    EXPECT_FALSE(t->Gauge1->isVisible());

    // VENDA A VISTA: by customer name; the payment, the customer's code and the seller
    EXPECT_EQ(Titulos(t->DBGrid17), Q({"PEDIDO", "FICHA", "DATA", "VALOR", "CODIGO", "CLIENTE", "VENDEDOR"}));
    // ANA's card 10 comes before BIA's card 9 because this tab orders by customer name.
    EXPECT_EQ(Coluna(t->DBGrid17, "FICHA"), Q({"10", "9"}));
    EXPECT_EQ(Coluna(t->DBGrid17, "VALOR"), Q({"50,00", "100,00"}));
    EXPECT_EQ(Coluna(t->DBGrid17, "CODIGO"), QStringList({QString::number(r.ana), QString::number(r.bia)}));
    EXPECT_EQ(Coluna(t->DBGrid17, "VENDEDOR"), Q({"CARLOS", "CARLOS"}));
    // The two 'A' payments of 50 and 100 add to 150; 30 % of that is 45, leaving a liquid of 105.
    EXPECT_EQ(t->lblTotalAv->text(), QStringLiteral("150,00"));
    EXPECT_EQ(t->lblComissaoAv->text(), QStringLiteral("45,00"));
    EXPECT_EQ(t->lblLiquidoAv->text(), QStringLiteral("105,00"));
    EXPECT_EQ(t->lblQtAv->text(), QStringLiteral("02"));

    // COBRANÇAS: by card number; PIX into its row, form 7 into the total only
    EXPECT_EQ(Titulos(t->DBGrid6), Q({"FICHA", "VALOR", "FORMA", "PEDIDO", "DATA", "CLIENTE", "CIDADE", "ENDEREÇO",
                                      "BAIRRO", "CONTATO 1", "CONTATO 2"}));
    // Only route 4's 'N' payments are listed: card 8's 40 in form 2 and 10 in form 7, and card
    // 12's 1000 in form 0.
    EXPECT_EQ(Coluna(t->DBGrid6, "FICHA"), Q({"8", "8", "12"}));
    EXPECT_EQ(Coluna(t->DBGrid6, "VALOR"), Q({"40,00", "10,00", "1.000,00"}));
    // Form 7 has no name, so its cell is empty.
    EXPECT_EQ(Coluna(t->DBGrid6, "FORMA"), Q({"PIX", "", "DINHEIRO"}));
    EXPECT_EQ(Coluna(t->DBGrid6, "CIDADE"), Q({"RIBEIRÃO PRETO, SP", "RIBEIRÃO PRETO, SP", "FRANCA, SP"}));
    EXPECT_EQ(Coluna(t->DBGrid6, "ENDEREÇO").at(0), QStringLiteral("RUA DAS FLORES, 10"));
    // The summary keeps five rows in this order: form 0 is DINHEIRO, 1 is CARTÃO and 2 is PIX, so
    // the form-7 10,00 sits in none of them but still counts in Label32's 1050.
    EXPECT_EQ(Coluna(t->DBGrid16, "DESCRIÇÃO"), Q({"DINHEIRO", "CARTÃO", "PIX", "TRANFERÊNCIA", "DEPÓSITO"}));
    EXPECT_EQ(Coluna(t->DBGrid16, "VALOR"), Q({"1.000,00", "0,00", "40,00", "0,00", "0,00"}));
    EXPECT_EQ(t->Label32->text(), QStringLiteral("1.050,00"));

    // NÃO COBRADAS: the sale route's card without a collection here, at 70 %
    EXPECT_EQ(Coluna(t->DBGrid18, "FICHA"), Q({"7"}));
    // Card 007's only line is 1 DOCE at 1,00, and 70 % of it is 0,70; cards 8 and 12 have
    // collections on route 4 and are left out.
    EXPECT_EQ(Coluna(t->DBGrid18, "VALOR"), Q({"0,70"}));
    EXPECT_EQ(Coluna(t->DBGrid18, "PEDIDO"), QStringList({QString::number(r.ficha007)}));
    EXPECT_EQ(t->lblNaoCobrada->text(), QStringLiteral("0,70"));

    // REPASSES
    EXPECT_EQ(Titulos(t->DBGrid7), Titulos(t->DBGrid6));
    // These are the 'S' payments: 5,50 in form 0 and 20,00 in form 1, totalling 25,50.
    EXPECT_EQ(Coluna(t->DBGrid7, "VALOR"), Q({"5,50", "20,00"}));
    EXPECT_EQ(Coluna(t->DBGrid7, "FORMA"), Q({"DINHEIRO", "CARTÃO"}));
    EXPECT_EQ(t->Label33->text(), QStringLiteral("25,50"));

    // ESTOQUE
    EXPECT_EQ(Coluna(t->DBGrid2, "DESCRIÇÃO"), Q({"AGUA", "BOLSA", "CANETA"}));
    // Quantity times price: 10 × 2.5 = 25, 5 × 333.33 = 1666.65, 3 × 1.2 = 3.60.
    EXPECT_EQ(Coluna(t->DBGrid2, "QTDE"), Q({"10,00", "5,00", "3,00"}));
    EXPECT_EQ(Coluna(t->DBGrid2, "PREÇO"), Q({"2,50", "333,33", "1,20"}));
    EXPECT_EQ(Coluna(t->DBGrid2, "TOTAL"), Q({"25,00", "1.666,65", "3,60"}));
    EXPECT_EQ(Titulos(t->DBGrid3), Q({"CÓDIGO", "DESCRIÇÃO", "PREÇO", "QTDE.", "VENDIDO", "DEVOLVIDA", "SALDO"}));
    EXPECT_EQ(Coluna(t->DBGrid3, "DESCRIÇÃO"), Q({"AGUA", "BOLSA", "CANETA"}));
    EXPECT_EQ(Coluna(t->DBGrid3, "PREÇO"), Q({"2,50", "333,33", "1,20"}));
    EXPECT_EQ(Coluna(t->DBGrid3, "QTDE."), Q({"10", "5", "3"}));
    EXPECT_EQ(Coluna(t->DBGrid3, "VENDIDO"), Q({"3", "6", "0"}));
    EXPECT_EQ(Coluna(t->DBGrid3, "DEVOLVIDA"), Q({"2", "", ""}));
    // SALDO is QTDE − VENDIDO + DEVOLVIDA: AGUA 10 − 3 + 2 = 9, BOLSA 5 − 6 = −1, CANETA 3; DOCE
    // was returned but never loaded, so it has no row.
    EXPECT_EQ(Coluna(t->DBGrid3, "SALDO"), Q({"9", "-1", "3"}));
    // Returns by product: 2 AGUA from card 8 and 1 DOCE from card 007.
    EXPECT_EQ(Coluna(t->DBGrid10, "DESCRIÇÃO"), Q({"AGUA", "DOCE"}));
    EXPECT_EQ(Coluna(t->DBGrid10, "QTDE"), Q({"02", "01"}));
    EXPECT_EQ(Coluna(t->DBGrid11, "DESCRIÇÃO"), Q({"AGUA", "BOLSA"}));
    EXPECT_EQ(Coluna(t->DBGrid11, "QTDE"), Q({"3", "6"}));
    EXPECT_EQ(Coluna(t->DBGrid19, "FICHA"), Q({"007", "8"}));  // by the bytes of the number
    EXPECT_EQ(Coluna(t->DBGrid19, "CLIENTE"), Q({"ANA", "BIA"}));
    EXPECT_EQ(Coluna(t->DBGrid19, "UF"), Q({"SP", "SP"}));
    // The detail follows the current row of DBGrid19, which starts on card 007 and so shows its
    // DOCE return.
    EXPECT_EQ(Coluna(t->DBGrid20, "ID"), QStringList({QString::number(r.devolucaoDoce)}));
    EXPECT_EQ(Coluna(t->DBGrid20, "DESCRIÇÃO"), Q({"DOCE"}));
    EXPECT_EQ(Coluna(t->DBGrid20, "QTDE"), Q({"1,00"}));
    EXPECT_EQ(Coluna(t->DBGrid20, "DATA"), Q({"02/03/2024"}));
    Aba(t->PageControl1, QStringLiteral("ESTOQUE"));
    Aba(t->PageControl2, QStringLiteral("DEVOLUÇÕES X CLIENTES"));
    // Once card 8's row is clicked, the detail switches to its return of 2 AGUA.
    ClickRow(t->DBGrid19, 0, QStringLiteral("8"));
    EXPECT_EQ(Coluna(t->DBGrid20, "DESCRIÇÃO"), Q({"AGUA"}));
    EXPECT_EQ(Coluna(t->DBGrid20, "QTDE"), Q({"2,00"}));

    // DESPESAS: by date; a type-3 expense named two ways
    EXPECT_EQ(Titulos(t->DBGrid4), Q({"DATA", "VALOR", "TIPO", "OBESERVAÇÃO"}));
    // The type-3 deposit dated 01/03 comes before the fuel dated 02/03; the same type reads
    // DEPÓSITO DE CLIENTES here and DEPÓSITO DE CLIENTE in the summary below.
    EXPECT_EQ(Coluna(t->DBGrid4, "TIPO"), Q({"DEPÓSITO DE CLIENTES", "COMBUTÍVEL"}));
    EXPECT_EQ(Coluna(t->DBGrid4, "VALOR"), Q({"0,10", "12,50"}));
    EXPECT_EQ(Coluna(t->DBGrid4, "DATA"), Q({"01/03/2024", "02/03/2024"}));
    EXPECT_EQ(Coluna(t->DBGrid15, "DESPESA"),
              Q({"ALIMENTAÇÃO", "COMBUTÍVEL", "DEPÓSITO", "DEPÓSITO DE CLIENTE", "DINHEIRO", "HOSPEDAGEM",
                 "VALE DO VENDEDOR", "VALE DO AJUDANTE", "OUTROS"}));
    // All nine summary rows appear; only fuel at 12,50 and the client deposit at 0,10 are nonzero,
    // which gives lblDespesas 12,60.
    EXPECT_EQ(Coluna(t->DBGrid15, "VALOR"), Q({"0,00", "12,50", "0,00", "0,10", "0,00", "0,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(t->lblDespesas->text(), QStringLiteral("12,60"));

    // RESULTADO DA ROTA: the returns valued at their card lines' prices
    EXPECT_EQ(t->Label27->text(), QStringLiteral("2.007,48"));
    EXPECT_EQ(t->Label28->text(), QStringLiteral("12,60"));
    EXPECT_EQ(t->Label29->text(), QStringLiteral("1.050,00"));
    // Returns are valued at their card lines' prices: 2 AGUA at card 8's 10,00 plus 1 DOCE at card
    // 007's 1,00 gives 21,00, not AGUA's load price of 2,50.
    EXPECT_EQ(t->Label30->text(), QStringLiteral("21,00"));
    EXPECT_EQ(Coluna(t->DBGrid12, "DESCRIÇÃO"), Q({"AGUA", "BOLSA"}));
    EXPECT_EQ(Coluna(t->DBGrid12, "QTDE"), Q({"3", "6"}));
    EXPECT_EQ(Coluna(t->DBGrid13, "QTDE"), Q({"02", "01"}));
    EXPECT_EQ(Coluna(t->DBGrid14, "DESCRIÇÃO"), Q({"AGUA", "BOLSA", "CANETA"}));
    EXPECT_EQ(Coluna(t->DBGrid14, "QTDE"), Q({"9", "-1", "3"}));

    // DIÁRIO: today nothing happened
    EXPECT_EQ(QStringList({t->Label22->text(), t->Label23->text(), t->Label24->text()}), Q({"00", "00", "00"}));

    // money and counts right-aligned, text left
    auto alinhamento = [this](const char* titulo) {
        // The column index is looked up by title, so the check follows the column wherever it
        // sits.
        const int coluna = int(Titulos(t->DBGrid1).indexOf(QString::fromUtf8(titulo)));
        return t->DBGrid1->GridModel()->data(t->DBGrid1->GridModel()->index(0, coluna), Qt::TextAlignmentRole).toInt();
    };
    for (const char* titulo : {"VALOR", "PEDIDO", "CODIGO"}) EXPECT_TRUE(alinhamento(titulo) & Qt::AlignRight) << titulo;
    EXPECT_TRUE(alinhamento("CLIENTE") & Qt::AlignLeft);
    for (QLabel* l : {t->lblTotal, t->lblComissao, t->lblLiquido, t->lblQtFichas, t->Label32, t->lblDespesas, t->Label27})
        EXPECT_TRUE(l->alignment() & Qt::AlignRight) << l->objectName().toStdString();
}

// A return line with zero quantity is listed as 0,00 but changes none of the totals.
TEST_F(Prestacao, AReturnedLineShowsItsQuantitySoOneWithNothingReturnedIsSeenToCountForNothing)
{
    // the seller's app also records a line of the card with nothing given back
    const int linhaAgua =
        testdb::Scalar(QStringLiteral("select idProduto from recolhimentomercadoria where id=?"), {r.devolucaoAgua}).toInt();
    // Adds a second return for the same AGUA line of card 8, with quantity 0, on route 4.
    const int nada = acertodb::Devolucao(r.ficha8, linhaAgua, 0, 4, QDate(2024, 3, 4));
    Abre();
    Aba(t->PageControl1, QStringLiteral("ESTOQUE"));
    Aba(t->PageControl2, QStringLiteral("DEVOLUÇÕES X CLIENTES"));
    ClickRow(t->DBGrid19, 0, QStringLiteral("8"));
    EXPECT_EQ(Titulos(t->DBGrid20), Q({"ID", "DATA", "DESCRIÇÃO", "QTDE"}));
    EXPECT_EQ(Coluna(t->DBGrid20, "ID"), QStringList({QString::number(r.devolucaoAgua), QString::number(nada)}));
    EXPECT_EQ(Coluna(t->DBGrid20, "DESCRIÇÃO"), Q({"AGUA", "AGUA"}));
    EXPECT_EQ(Coluna(t->DBGrid20, "QTDE"), Q({"2,00", "0,00"}));
    // and the totals are those without it
    EXPECT_EQ(Coluna(t->DBGrid10, "QTDE"), Q({"02", "01"}));
    EXPECT_EQ(Coluna(t->DBGrid3, "DEVOLVIDA").at(0), QStringLiteral("2"));
    EXPECT_EQ(t->Label30->text(), QStringLiteral("21,00"));
}

TEST_F(Prestacao, ChoosingARouteSearchesItAndKeepsTheCalendarsDay)
{
    Abre();
    // Choosing a date refreshes the day's labels and grids without Pesquisar being clicked.
    Aba(t->PageControl1, QStringLiteral("DIÁRIO"));
    t->CalendarView1->setSelectedDate(QDate(2024, 3, 2));
    // On 2 March there is one sale (card 9), three collections and two transfers, matching the
    // rows of DBGrid5, DBGrid8 and DBGrid9 below.
    EXPECT_EQ(QStringList({t->Label22->text(), t->Label23->text(), t->Label24->text()}), Q({"01", "03", "02"}));
    EXPECT_EQ(Coluna(t->DBGrid5, "FICHA"), Q({"9"}));
    EXPECT_EQ(Coluna(t->DBGrid5, "DATA"), Q({"02/03/2024"}));
    EXPECT_EQ(Coluna(t->DBGrid5, "VALOR"), Q({"2.002,48"}));
    EXPECT_EQ(Coluna(t->DBGrid8, "VALOR"), Q({"40,00", "10,00", "1.000,00"}));  // by customer name
    EXPECT_EQ(Coluna(t->DBGrid8, "CLIENTE"), Q({"BIA", "BIA", "CIDA"}));
    EXPECT_EQ(Coluna(t->DBGrid9, "VALOR"), Q({"5,50", "20,00"}));
    // On 5 March only card 10 was sold, and no collection is listed.
    t->CalendarView1->setSelectedDate(QDate(2024, 3, 5));
    EXPECT_EQ(QStringList({t->Label22->text(), t->Label23->text(), t->Label24->text()}), Q({"01", "00", "00"}));
    EXPECT_EQ(Coluna(t->DBGrid5, "FICHA"), Q({"10"}));
    EXPECT_TRUE(Coluna(t->DBGrid8, "VALOR").isEmpty());

    // Marcos's route: its card, no collections, and the same day
    EscolheRota(QStringLiteral("BAHIA - MARCOS"));
    EXPECT_EQ(t->DBText1->text(), QStringLiteral("3"));
    EXPECT_EQ(Coluna(t->DBGrid1, "FICHA"), Q({"1"}));
    EXPECT_EQ(Coluna(t->DBGrid1, "VALOR"), Q({"12,00"}));
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("12,00"));
    // Route 3's card is 3 AGUA at 4,00, which is 12,00; 30 % of that is 3,60, leaving 8,40.
    EXPECT_EQ(t->lblComissao->text(), QStringLiteral("3,60"));
    EXPECT_EQ(t->lblLiquido->text(), QStringLiteral("8,40"));
    EXPECT_EQ(t->lblQtFichas->text(), QStringLiteral("01"));
    EXPECT_EQ(t->Label32->text(), QStringLiteral("0,00"));
    EXPECT_EQ(t->lblNaoCobrada->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(Coluna(t->DBGrid6, "VALOR").isEmpty());
    EXPECT_EQ(t->Label30->text(), QStringLiteral("0,00"));
    EXPECT_EQ(t->lblDespesas->text(), QStringLiteral("0,00"));
    EXPECT_EQ(t->Label28->text(), QStringLiteral("0,00"));
    // The calendar keeps 5 March across the route change, and the day's counts now refer to route
    // 3, which had nothing that day.
    EXPECT_EQ(t->CalendarView1->selectedDate(), QDate(2024, 3, 5));
    EXPECT_EQ(QStringList({t->Label22->text(), t->Label23->text(), t->Label24->text()}), Q({"00", "00", "00"}));

    // a route chosen with the keyboard in the closed list is searched too (the next one, route 2)
    t->DBLookupComboBox1->setFocus();
    QTest::keyClick(t->DBLookupComboBox1, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(t->DBText1->text(), QStringLiteral("2"));
    // Route 2 has no cards, so every figure is zero.
    EXPECT_EQ(t->lblQtFichas->text(), QStringLiteral("00"));
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("0,00"));
    EXPECT_EQ(t->lblComissao->text(), QStringLiteral("0,00"));
    EXPECT_EQ(t->lblLiquido->text(), QStringLiteral("0,00"));

    // Pesquisar reads what was written meanwhile
    EscolheRota(QStringLiteral("SP NOVEMBRO - CARLOS"));
    // Written straight to the database after the search: 2 CANETA at 1,25 on card 10.
    acertodb::Linha(r.ficha10, r.caneta, 1.25, 2);
    t->btnPesquisar->click();
    // Card 10 becomes 5,00 + 2,50 = 7,50, the total becomes 2009,98, and the result tab follows.
    EXPECT_EQ(Coluna(t->DBGrid1, "VALOR"), Q({"2.002,48", "7,50"}));
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("2.009,98"));
    EXPECT_EQ(t->Label27->text(), QStringLiteral("2.009,98"));
}

TEST_F(Prestacao, ClickingATitleSortsAscendingThenDescending)
{
    Abre();
    // Each case clicks a title twice and reads a column, which need not be the clicked one.
    struct Caso { DBGrid* grade; const char* titulo; const char* coluna; QStringList asc, desc; };
    const Caso casos[] = {
        {t->DBGrid1, "VALOR", "VALOR", Q({"5,00", "2.002,48"}), Q({"2.002,48", "5,00"})},
        {t->DBGrid1, "CLIENTE", "FICHA", Q({"10", "9"}), Q({"9", "10"})},
        {t->DBGrid6, "VALOR", "VALOR", Q({"10,00", "40,00", "1.000,00"}), Q({"1.000,00", "40,00", "10,00"})},
        {t->DBGrid6, "FORMA", "FORMA", Q({"", "DINHEIRO", "PIX"}), Q({"PIX", "DINHEIRO", ""})},
        {t->DBGrid7, "VALOR", "VALOR", Q({"5,50", "20,00"}), Q({"20,00", "5,50"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grade->objectName().toStdString() + " " + c.titulo);
        ClicaTitulo(c.grade, QString::fromUtf8(c.titulo));
        EXPECT_EQ(Coluna(c.grade, QString::fromUtf8(c.coluna)), c.asc);
        // After each sort the current record is the first one.
        EXPECT_EQ(c.grade->GetDataSet()->RecNo(), 1);
        ClicaTitulo(c.grade, QString::fromUtf8(c.titulo));
        EXPECT_EQ(Coluna(c.grade, QString::fromUtf8(c.coluna)), c.desc);
        EXPECT_EQ(c.grade->GetDataSet()->RecNo(), 1);
    }
    // other grids keep their order
    ClicaTitulo(t->DBGrid4, QStringLiteral("VALOR"));
    EXPECT_EQ(t->acerto.qryDespesas.Sort(), QString());
}

TEST_F(Prestacao, EditarDoubleClickEnterAndNovaVendaOpenTheNewSaleScreenWhichSearchesAgain)
{
    // the new-sale screen adds a line to the card and searches again
    Abre([this](const std::function<void()>& pesquisarDeNovo) {
        acertodb::Linha(r.ficha9, r.caneta, 10, 1);
        pesquisarDeNovo();
    });
    // Selects card 10's row so that Editar opens that card.
    ClickRow(t->DBGrid1, 1, QStringLiteral("10"));
    t->Editar1->trigger();
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("2.017,48"));
    // Row 0 is double-clicked, which after the repeated search is card 9.
    QTest::mouseDClick(t->DBGrid1->viewport(), Qt::LeftButton, {},
                       t->DBGrid1->visualRect(t->DBGrid1->GridModel()->index(0, 1)).center());
    t->DBGrid1->setFocus();
    QTest::keyClick(t->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), t->DBGrid1);  // Enter opened the card; the focus stays
    // Nova venda opens with id 0, meaning a sale without a card yet.
    t->AdvGlowButton6->click();
    // the first card after the search that followed the first opening is card 9 again
    EXPECT_EQ(vendas, (std::vector<VendaAberta>{{4, r.ficha10}, {4, r.ficha9}, {4, r.ficha9}, {4, 0}}));
    // There were four openings, each adding 10: 2007.48 + 40 = 2047.48.
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("2.047,48"));
    // Card 10 stays active after being opened for editing.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select ativo from pedidocliente where id=?"), {r.ficha10}).toInt(), 1);

    // the buttons of the cash sales tab do nothing; Escape leaves
    vendas.clear();
    t->btnNovaVendaAvista->click();
    EXPECT_TRUE(vendas.empty());
    QTest::keyClick(t->DBGrid1, Qt::Key_Escape);
    // After disposal the QPointer is null, so the screen was deleted on Escape.
    DisposeClosed();
    EXPECT_FALSE(t);
}

TEST_F(Prestacao, ReportButtonsHandTheScreenToThePrinting)
{
    Abre();
    // Each of these five actions, and AdvGlowButton1 below, hands one report to the Imprimir
    // callback, in the order checked afterwards.
    t->btnImprimir->click();
    t->Imprimir1->trigger();
    t->AdvGlowButton3->click();
    t->AdvGlowButton4->click();
    // Cobranças loads the collections again before printing them
    acertodb::Pagamento(r.ficha12, 'N', 2, 0.5, 4);
    t->AdvGlowButton1->click();
    // 1050 + 0.5 = 1050,50 shows in both the collections total and the result, and PIX becomes 40
    // + 0.5 = 40,50.
    EXPECT_EQ(t->Label32->text(), QStringLiteral("1.050,50"));
    EXPECT_EQ(t->Label29->text(), QStringLiteral("1.050,50"));
    EXPECT_EQ(Coluna(t->DBGrid16, "VALOR").at(2), QStringLiteral("40,50"));
    // the lists' buttons print the list in the preview themselves (prestacao_listas_test.cpp)
    {
        // Counts the preview windows these six buttons open themselves; none of them reaches
        // relatorios.
        ui::ScriptedModal previas;
        for (QToolButton* b : {t->btnImprimirAvista, t->btnImprimirRepasses, t->btnImprimirEstoque,
                               t->btnImprimirHistorico, t->btnImprimirDevolucoes, t->btnImprimirVendas})
            b->click();
        EXPECT_EQ(previas.Count(), 6);
    }
    EXPECT_EQ(relatorios, (std::vector<Relatorio>{Relatorio::RelacaoDeFichas, Relatorio::Ficha, Relatorio::Despesas,
                                                  Relatorio::PrestacaoDeContas, Relatorio::Cobrancas}));

    // no card: Ficha has nothing to print
    relatorios.clear();
    // Route 2 has no card, so Ficha has nothing to hand over.
    EscolheRota(QStringLiteral("MG - CARLOS"));
    t->Imprimir1->trigger();
    EXPECT_TRUE(relatorios.empty());
}

TEST_F(Prestacao, WithoutOpenersTheButtonsDoNothing)
{
    // Built without openers, so nothing is wired for new sales or printing.
    t = new TfrmPrestacaoDeContas(nullptr);
    ShowActive(t);
    ui::ScriptedMessages msgs;
    t->Editar1->trigger();
    t->AdvGlowButton6->click();
    t->btnImprimir->click();
    t->AdvGlowButton1->click();
    EXPECT_EQ(msgs.Count(), 0);
    // The opening search still ran on route 4, so its total is shown.
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("2.007,48"));
}

TEST_F(Prestacao, ASearchStartedWhileOneRunsIsNotRunInsideIt)
{
    Abre();
    int aberturas = 0;
    // Counts how many times the sales query opens from this point on.
    QObject::connect(&t->acerto.qryPedidos, &DataSet::AfterOpen, t, [&] { ++aberturas; });
    bool ocupadaNoMeio = false;
    // a timer reaches the event loop while the search repaints its progress
    QTimer::singleShot(0, t, [&] {
        ocupadaNoMeio = t->Ocupado();
        t->btnPesquisar->click();
    });
    t->btnPesquisar->click();
    EXPECT_TRUE(ocupadaNoMeio);
    // The nested click was ignored, so the sales query opened only once.
    EXPECT_EQ(aberturas, 1);
    EXPECT_FALSE(t->Ocupado());
    EXPECT_FALSE(t->pbPesquisa->isVisible());
    EXPECT_EQ(t->lblQtFichas->text(), QStringLiteral("02"));
}

// Not a fixture: it starts from an emptied database with only a NovaVenda opener, which records
// each opening.
TEST(PrestacaoSemRotas, EmptyListsZeroFiguresAndNothingWritten)
{
    acertodb::Limpa();
    ui::ScriptedMessages msgs;
    std::vector<VendaAberta> vendas;
    AberturasPrestacao aberturas;
    aberturas.NovaVenda = [&](QWidget*, int rota, int id, std::function<void()>) { vendas.push_back({rota, id}); };
    QPointer<TfrmPrestacaoDeContas> t = new TfrmPrestacaoDeContas(nullptr, aberturas);
    ShowActive(t);
    // With no routes the combo is empty and no route number is shown.
    EXPECT_EQ(t->DBLookupComboBox1->count(), 0);
    EXPECT_EQ(t->DBText1->text(), QString());
    // Searching without a route gives zero in every figure and no rows in any list.
    t->btnPesquisar->click();
    for (QLabel* l : {t->lblTotal, t->lblComissao, t->lblLiquido, t->lblTotalAv, t->lblComissaoAv, t->lblLiquidoAv,
                      t->Label32, t->lblNaoCobrada, t->Label33, t->lblDespesas, t->Label27, t->Label28, t->Label29,
                      t->Label30})
        EXPECT_EQ(l->text(), QStringLiteral("0,00")) << l->objectName().toStdString();
    for (QLabel* l : {t->lblQtFichas, t->lblQtAv, t->Label22, t->Label23, t->Label24})
        EXPECT_EQ(l->text(), QStringLiteral("00")) << l->objectName().toStdString();
    for (DBGrid* g : {t->DBGrid1, t->DBGrid17, t->DBGrid6, t->DBGrid18, t->DBGrid7, t->DBGrid2, t->DBGrid3, t->DBGrid10,
                      t->DBGrid11, t->DBGrid19, t->DBGrid20, t->DBGrid4, t->DBGrid5, t->DBGrid8, t->DBGrid9})
        EXPECT_EQ(g->GridModel()->rowCount(), 0) << g->objectName().toStdString();
    // the summaries keep their rows
    EXPECT_EQ(t->DBGrid16->GridModel()->rowCount(), 5);
    EXPECT_EQ(t->DBGrid15->GridModel()->rowCount(), 9);

    // None of these opens a sale, shows a message or writes an expense, even with a value typed
    // and Salvar clicked.
    t->Editar1->trigger();
    t->AdvGlowButton6->click();
    t->ResolverDuplicidade1->trigger();
    t->Excluir1->trigger();
    t->EXCLUIRDEVOLUO1->trigger();
    t->edtVelor->setText(QStringLiteral("10"));
    t->btnSalvar->click();
    t->CalendarView1->setSelectedDate(QDate(2024, 3, 2));
    EXPECT_TRUE(vendas.empty());
    EXPECT_EQ(msgs.Count(), 0);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from despesas")).toInt(), 0);
    // This test has no fixture TearDown, so the screen is deleted here.
    delete t.data();
}

} // namespace
