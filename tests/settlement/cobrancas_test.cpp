// Collections of a route: the sale route rule, collections by card number with the summary by
// payment form (PIX into its row, an unknown form into the total only), transfers, cash sales with
// their commission, and the sale route's cards not collected here at 70 %, exact to 1/10000.
#include <gtest/gtest.h>
#include "settlement/calc/acerto.h"
#include "tests/settlement/acertodb.h"
#include "tests/support/testdb.h"

using namespace acertodb;

namespace {

// Five routes: four of CARLOS with fixed ids 3, 7, 9 and 10, and route 8 of MARCOS. The cards sit
// on routes 3, 7 and 9, each with one TOALHA line. Every payment is collected on route 9, except
// card 2's collection, which is on route 7.
class Cobrancas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptying the tables first keeps rows and totals of an earlier test out of the counts
        // checked here.
        Limpa();
        const int carlos = Vendedor(QStringLiteral("CARLOS EDUARDO SOUZA"));
        const int marcos = Vendedor(QStringLiteral("MARCOS LIMA"));
        Rota(carlos, QStringLiteral("SP AGOSTO"), 3);
        Rota(carlos, QStringLiteral("MG OUTUBRO"), 7);
        Rota(marcos, QStringLiteral("BA"), 8);
        Rota(carlos, QStringLiteral("SP NOVEMBRO"), 9);
        Rota(carlos, QStringLiteral("SP DEZEMBRO"), 10);
        const int produto = Produto(QStringLiteral("TOALHA"));
        // Each card gets a new client of CARLOS with the given name and one line of the single
        // product, so its value is price x quantity; it returns the card's id.
        auto card = [&](int rota, const char* ficha, const char* cliente, double preco, double qnt) {
            const int id = Ficha(rota, QLatin1String(ficha), Cliente(QLatin1String(cliente), carlos), carlos);
            Linha(id, produto, preco, qnt);
            return id;
        };
        // the sale route 3: collected here, collected elsewhere only, never collected, transferred here
        const int c10 = card(3, "10", "ANA", 10, 1);
        const int c2 = card(3, "2", "BIA", 1.0005, 1);      // 70 % = 0.70035
        card(3, "03", "CIDA", 33.33335, 3);                  // 70 % of 100.00005 = 70.000035
        const int c4 = card(3, "4", "DORA", 5, 1);
        // Form code 2 is the form the summary and the FORMA column show as PIX; code 0 shows as
        // DINHEIRO.
        Pagamento(c10, 'N', 2, 40, 9);
        // Card 2's only collection is on route 7, so route 9 counts it as not collected.
        Pagamento(c2, 'N', 0, 12.34565, 7);
        // A transfer ('S') on route 9 is enough to keep card 4 out of the uncollected list.
        Pagamento(c4, 'S', 0, 15.5, 9);
        // cards of route 7 collected here
        Pagamento(card(7, "1", "ELSA", 1, 1), 'N', 0, 0.0001, 9);
        Pagamento(card(7, "5", "FABI", 1, 1), 'N', 0, 0.00005, 9);
        // Form code 7 has no row in the summary: the 5 goes into the total only, and FORMA reads
        // empty.
        Pagamento(card(7, "11", "GABI", 1, 1), 'N', 7, 5, 9);
        const int c12 = card(7, "12", "HELO", 1, 1);
        // A NULL form adds its 1 to the total only. The same card's transfer of 4.5 joins card 4's
        // 15.5 in the transfers.
        Pagamento(c12, 'N', QVariant(), 1, 9);
        Pagamento(c12, 'S', 1, 4.5, 9);
        // cash sales of this route
        Pagamento(card(9, "20", "ZULMIRA", 100, 1), 'A', 0, 100, 9);
        Pagamento(card(9, "21", "ALICE", 50, 1), 'A', 0, 50, 9);
    }

    // An ASSERT failure here returns only from this helper, so the calling test goes on after it.
    void Search(Acerto& a, int rota)
    {
        a.AbrirRotas();
        ASSERT_TRUE(a.SelecionaRota(rota));
        a.Pesquisar();
    }
};

TEST_F(Cobrancas, SaleRouteIsTheSellersSecondMostRecentEarlierRoute)
{
    struct Case { int rota; int venda; };
    // The sale route is the seller's second most recent route before the searched one. Route 9 has
    // 3 and 7 before it and gives 3; route 10 has 3, 7 and 9 and gives 7. Route 7 has only 3 and
    // gives 0, route 3 has none, and route 8's seller has no other route.
    for (const Case c : {Case{9, 3}, Case{7, 0}, Case{3, 0}, Case{10, 7}, Case{8, 0}}) {
        SCOPED_TRACE(c.rota);
        Acerto a;
        Search(a, c.rota);
        EXPECT_EQ(a.RotaDaVenda, c.venda);
        // With no sale route, the uncollected list and its total stay empty.
        if (c.venda == 0) {
            EXPECT_EQ(a.qryNaoCobradas.RecordCount(), 0);
            EXPECT_TRUE(a.TotalNaoCobrado.isZero());
        }
    }
}

TEST_F(Cobrancas, CollectionsByCardNumberWithTheSummaryByPaymentForm)
{
    Acerto a;
    Search(a, 9);
    // Rows are ordered by card number as a number (1, 5, 10, 11, 12), not as text.
    EXPECT_EQ(Coluna(a.qryCobrancas, QStringLiteral("ficha")), (QStringList{"1", "5", "10", "11", "12"}));
    EXPECT_EQ(Coluna(a.qryCobrancas, QStringLiteral("FORMA")), (QStringList{"DINHEIRO", "DINHEIRO", "PIX", "", ""}));
    // The summary keeps its five rows in this fixed order even when a form has nothing.
    EXPECT_EQ(Coluna(a.memCobranca, QStringLiteral("DESCRICAO")),
              (QStringList{"DINHEIRO", "CARTÃO", "PIX", "TRANFERÊNCIA", "DEPÓSITO"}));
    // PIX into its row; form 7 and an empty form into the total only
    EXPECT_EQ(Valores(a.memCobranca, QStringLiteral("VALOR")),
              (QStringList{"0.0002", "0.0000", "40.0000", "0.0000", "0.0000"}));
    // 0.0001 + 0.00005 = 0.00015 -> 0.0002, then + 40 + 5 + 1
    EXPECT_EQ(Texto(a.TotalCobrancas), QStringLiteral("46.0002"));

    // Cards 4 and 12: 15.5 + 4.5 = 20.
    EXPECT_EQ(Coluna(a.qryRepasses, QStringLiteral("ficha")), (QStringList{"4", "12"}));
    EXPECT_EQ(Texto(a.TotalRepasses), QStringLiteral("20.0000"));
}

TEST_F(Cobrancas, PaymentsOfOneCardKeepTheOrderTheyWereRecorded)
{
    // Card 5 already has one collection from SetUp; two more are added after it.
    const int ficha = testdb::Scalar(QStringLiteral("select id from pedidocliente where ficha='5'")).toInt();
    const int first = Pagamento(ficha, 'N', 1, 3, 9);
    const int second = Pagamento(ficha, 'N', 0, 2, 9);
    Acerto a;
    Search(a, 9);
    const QStringList ids = Coluna(a.qryCobrancas, QStringLiteral("id"));
    ASSERT_EQ(ids.size(), 7);
    EXPECT_LT(ids.indexOf(QString::number(first)), ids.indexOf(QString::number(second)));
    // Card 5 follows card 1, so its three payments take positions 1 to 3, in id order; the latest
    // is at 3.
    EXPECT_EQ(ids.indexOf(QString::number(second)), 3);
}

TEST_F(Cobrancas, UncollectedCardsOfTheSaleRouteAtSeventyPerCent)
{
    Acerto a;
    Search(a, 9);
    // card 10 was collected here and card 4 transferred here; card 2's only collection was elsewhere
    EXPECT_EQ(Coluna(a.qryNaoCobradas, QStringLiteral("ficha")), (QStringList{"2", "3"}));
    // `ficha` is compared as a number, and `fichaTexto` keeps the card number as stored, leading
    // zero included.
    EXPECT_EQ(Coluna(a.qryNaoCobradas, QStringLiteral("fichaTexto")), (QStringList{"2", "03"}));
    // 0.70035 -> 0.7004 (the server's floating product reads 0.7003499999999999)
    EXPECT_EQ(Valores(a.qryNaoCobradas, QStringLiteral("valor")), (QStringList{"0.7004", "70.0000"}));
    // 0.7004 + 70.0000 (70 % of 100.00005 = 70.000035) = 70.7004.
    EXPECT_EQ(Texto(a.TotalNaoCobrado), QStringLiteral("70.7004"));
}

TEST_F(Cobrancas, CashSalesTotalCommissionAndLiquid)
{
    Acerto a;
    Search(a, 9);
    // Cash sales are ordered by client name.
    EXPECT_EQ(Coluna(a.qryAvista, QStringLiteral("nome")), (QStringList{"ALICE", "ZULMIRA"}));
    EXPECT_EQ(Coluna(a.qryAvista, QStringLiteral("vendedor")),
              (QStringList{"CARLOS EDUARDO SOUZA", "CARLOS EDUARDO SOUZA"}));
    EXPECT_EQ(a.qryAvista.FieldByName(QStringLiteral("idCliente")).AsInteger(),
              testdb::Scalar(QStringLiteral("select id from clientes where nome='ALICE'")).toInt());
    struct Case { QList<double> pagos; const char* total; const char* comissao; const char* liquido; };
    const Case cases[] = {
        // the liquid is the sale less the commission
        {{100, 50}, "150.0000", "45.0000", "105.0000"},
        // 10.0025 x 0.3 = 3.00075 -> 3.0008 (the floating product reads 3.0007499999999996)
        {{10.0025}, "10.0025", "3.0008", "7.0017"},
        {{}, "0.0000", "0.0000", "0.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        // Each case deletes every cash sale, SetUp's on card 21 included, adds its own on card 20,
        // and reloads the collections with Cobranca without a new search.
        testdb::Exec(QStringLiteral("delete from prestacaoconta where repasse='A'"));
        const int ficha = testdb::Scalar(QStringLiteral("select id from pedidocliente where ficha='20'")).toInt();
        for (double v : c.pagos) Pagamento(ficha, 'A', 0, v, 9);
        a.Cobranca();
        // 10.0025 - 3.0008 = 7.0017. An empty list gives no rows and all zeros.
        EXPECT_EQ(a.qryAvista.RecordCount(), c.pagos.size());
        EXPECT_EQ(Texto(a.TotalAv), QLatin1String(c.total));
        EXPECT_EQ(Texto(a.ComissaoAv), QLatin1String(c.comissao));
        EXPECT_EQ(Texto(a.LiquidoAv), QLatin1String(c.liquido));
    }
}

} // namespace
