// The route list and the VENDAS figures: which cards are listed and in what order, each card's
// value worked out exactly, the sales total rounded after each addition, the commission, every
// card counted however many there are, and no route at all.
#include <gtest/gtest.h>
#include <vector>
#include "settlement/calc/acerto.h"
#include "tests/settlement/acertodb.h"
#include "tests/support/testdb.h"

using namespace acertodb;

namespace {

// One line of a card: its price and quantity.
struct Item { double preco; double qnt; };
// A card number and its lines, all with the fixture's product.
struct Card { const char* ficha; std::vector<Item> itens; };
// One scenario of the table-driven test: the cards to register and the expected figures, each as
// four-decimal text.
struct Case {
    const char* name;
    std::vector<Card> cards;
    QStringList fichas;  // listed, in order
    // The valor1 of each listed card, in the order of fichas.
    QStringList valores;
    const char* total;
    const char* comissao;
    const char* liquido;
};

// SetUp registers one seller, one customer, one product and one route; cards made with Card use
// them, and their ids are kept in the fields below.
class Vendas : public ::testing::Test {
protected:
    void SetUp() override
    {
        Limpa();
        vendedor = Vendedor(QStringLiteral("CARLOS EDUARDO SOUZA"));
        cliente = Cliente(QStringLiteral("MARIA DAS DORES"), vendedor);
        produto = Produto(QStringLiteral("TOALHA"));
        rota = Rota(vendedor, QStringLiteral("SP AGOSTO"));
    }
    // Registers card `ficha` on route `r` for the fixture's customer and seller, with one line per
    // item.
    void Card(int r, const QString& ficha, const std::vector<Item>& itens)
    {
        const int id = Ficha(r, ficha, cliente, vendedor);
        for (const Item& i : itens) Linha(id, produto, i.preco, i.qnt);
    }
    int vendedor = 0, cliente = 0, produto = 0, rota = 0;
};

TEST_F(Vendas, CardsTotalCommissionAndLiquid)
{
    // Commission in these cases is 30% of the total, and liquid is total minus commission: 8.3250
    // × 0.3 = 2.4975, and 8.3250 − 2.4975 = 5.8275. In the second case the card values are 0.1 × 3
    // = 0.3 and 2.675 × 1 + 2.675 × 2 = 8.025.
    const Case cases[] = {
        // 33.33335 x 3 is 100.00005 (a tie, to even); the server's floating sum reads 100.00005000000002
        {"exact card value", {{"1", {{33.33335, 3}}}}, {"1"}, {"100.0000"}, "100.0000", "30.0000", "70.0000"},
        {"0,1 x 3 and 2,675", {{"1", {{0.1, 3}}}, {"2", {{2.675, 1}, {2.675, 2}}}}, {"1", "2"},
         {"0.3000", "8.0250"}, "8.3250", "2.4975", "5.8275"},
        // 0.0001 + 0.00005 = 0.00015 -> 0.0002; rounding the card first would give 0.0001
        {"running sum rounded after each addition", {{"1", {{0.0001, 1}}}, {"2", {{0.00005, 1}}}}, {"1", "2"},
         {"0.0001", "0.0000"}, "0.0002", "0.0001", "0.0001"},
        // 0.0015 x 0.3 = 0.00045 -> 0.0004
        {"commission rounds half to even", {{"1", {{0.0015, 1}}}}, {"1"}, {"0.0015"}, "0.0015", "0.0004", "0.0011"},
        {"card number order, 9 before 10", {{"10", {{1, 1}}}, {"9", {{2, 1}}}, {"2", {{3, 1}}}}, {"2", "9", "10"},
         {"3.0000", "2.0000", "1.0000"}, "6.0000", "1.8000", "4.2000"},
        {"a negative total earns no commission", {{"1", {{5, -1}}}}, {"1"}, {"-5.0000"}, "-5.0000", "0.0000", "-5.0000"},
        {"no cards", {}, {}, {}, "0.0000", "0.0000", "0.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only cards and their lines are cleared between cases, so the fixture's seller, customer,
        // product and route stay and each case starts with no cards.
        testdb::Clear({QStringLiteral("pedidocliente"), QStringLiteral("estoqueficha")});
        for (const auto& card : c.cards) Card(rota, QString::fromLatin1(card.ficha), card.itens);
        // A new Acerto is made for each case. AbrirRotas loads the route list that SelecionaRota
        // picks from, and Pesquisar then fills qryPedidos and the figures.
        Acerto a;
        a.AbrirRotas();
        ASSERT_TRUE(a.SelecionaRota(rota));
        a.Pesquisar();
        EXPECT_EQ(Coluna(a.qryPedidos, QStringLiteral("ficha")), c.fichas);
        EXPECT_EQ(Valores(a.qryPedidos, QStringLiteral("valor1")), c.valores);
        // Checking the count too shows that no card beyond the listed ones is present.
        EXPECT_EQ(a.qryPedidos.RecordCount(), c.fichas.size());
        EXPECT_EQ(Texto(a.ValorVendas), QLatin1String(c.total));
        EXPECT_EQ(Texto(a.ValorComissao), QLatin1String(c.comissao));
        EXPECT_EQ(Texto(a.ValorLiquido()), QLatin1String(c.liquido));
    }
}

TEST_F(Vendas, OnlyTheRoutesCardsWithLinesCustomerAndSeller)
{
    // Only card 1 qualifies. Card 2 has no lines, card 3 has customer 0, and card 4 belongs to
    // another route of the same seller.
    Card(rota, QStringLiteral("1"), {{10, 1}});
    Ficha(rota, QStringLiteral("2"), cliente, vendedor);                   // no lines
    Linha(Ficha(rota, QStringLiteral("3"), 0, vendedor), produto, 7, 1);   // no customer yet
    const int outra = Rota(vendedor, QStringLiteral("MG"));
    Card(outra, QStringLiteral("4"), {{20, 1}});
    Acerto a;
    a.AbrirRotas();
    ASSERT_TRUE(a.SelecionaRota(rota));
    a.Pesquisar();
    EXPECT_EQ(Coluna(a.qryPedidos, QStringLiteral("ficha")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Coluna(a.qryPedidos, QStringLiteral("nome")), QStringList{QStringLiteral("MARIA DAS DORES")});
    EXPECT_EQ(Coluna(a.qryPedidos, QStringLiteral("vendedor")), QStringList{QStringLiteral("CARLOS EDUARDO SOUZA")});
    EXPECT_EQ(Texto(a.ValorVendas), QStringLiteral("10.0000"));
}

TEST_F(Vendas, EveryCardIsCountedBeyondFiveHundred)
{
    QStringList values;
    // All 600 cards share one issue day, used by CarregaDia below.
    for (int i = 1; i <= 600; ++i)
        values << QStringLiteral("(%1, '%2', '2024-04-01', '2024-03-01', 0, 0, 0, %3, %4, '2024-03-01 09:00:00', 1)")
                      .arg(cliente).arg(i).arg(vendedor).arg(rota);
    testdb::Exec(QStringLiteral("insert into pedidocliente (idCliente, ficha, vencimento, emissao, situacao, prestouConta,"
                                " resta, idRef, rota, dataCadastro, ativo) values ") + values.join(QLatin1Char(',')));
    // Every card gets one line at 1.5 × 1, so sales are 600 × 1.5 = 900.0000 and commission 900 ×
    // 0.3 = 270.0000.
    testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt, brindes, ativo)"
                                " select id, %1, 1.5, 1, 0, 1 from pedidocliente").arg(produto));
    Acerto a;
    a.AbrirRotas();
    ASSERT_TRUE(a.SelecionaRota(rota));
    a.Pesquisar();
    EXPECT_EQ(a.qryPedidos.RecordCount(), 600);
    // With numeric order, the last card listed is the highest number, 600.
    EXPECT_EQ(Coluna(a.qryPedidos, QStringLiteral("ficha")).last(), QStringLiteral("600"));
    EXPECT_EQ(Texto(a.ValorVendas), QStringLiteral("900.0000"));
    EXPECT_EQ(Texto(a.ValorComissao), QStringLiteral("270.0000"));
    // the day's cards too
    EXPECT_EQ(a.qryPed.RecordCount(), 0);
    // Loading the day picks up all 600 cards issued on that day.
    a.CarregaDia(QDate(2024, 3, 1));
    EXPECT_EQ(a.qryPed.RecordCount(), 600);
}

TEST_F(Vendas, RoutesNewestFirstWithRouteAndSellerNames)
{
    const int nova = Rota(vendedor, QStringLiteral("MG SETEMBRO"));
    Acerto a;
    a.AbrirRotas();
    // The route made last is listed first, and after AbrirRotas the current route is the first one
    // listed.
    EXPECT_EQ(Coluna(a.qryLista, QStringLiteral("cod")), (QStringList{QString::number(nova), QString::number(rota)}));
    EXPECT_EQ(a.RotaCod(), nova);
    // The vendedor field joins the route's name and the seller's name.
    EXPECT_EQ(a.qryLista.FieldByName(QStringLiteral("vendedor")).AsString(),
              QStringLiteral("MG SETEMBRO - CARLOS EDUARDO SOUZA"));
    EXPECT_EQ(a.RotaIdRef(), vendedor);
    // SelecionaRota returns false for a code that is not in the list.
    EXPECT_FALSE(a.SelecionaRota(nova + 10));
}

TEST(SemRotas, NoRouteRegisteredGivesEmptyListsAndZeroFigures)
{
    Limpa();
    Acerto a;
    a.AbrirRotas();
    EXPECT_FALSE(a.TemRota());
    // With no route, Pesquisar still runs and leaves everything empty or zero.
    EXPECT_NO_THROW(a.Pesquisar());
    for (DataSet* d : std::initializer_list<DataSet*>{
             &a.qryPedidos, &a.qryRotaIn, &a.memEstoque, &a.memVendas, &a.memDevolucoes, &a.qryCliDev,
             &a.qItensDev, &a.qryAvista, &a.qryCobrancas, &a.qryRepasses, &a.qryNaoCobradas, &a.qryDespesas,
             &a.qryPed, &a.qryCobDia, &a.qryRepDia})
        EXPECT_EQ(d->RecordCount(), 0);
    // The collection and expense tables keep their fixed rows, 5 and 9 of them, each valued zero.
    EXPECT_EQ(Valores(a.memCobranca, QStringLiteral("VALOR")), QStringList(5, QStringLiteral("0.0000")));
    EXPECT_EQ(Valores(a.memDespesas, QStringLiteral("valor")), QStringList(9, QStringLiteral("0.0000")));
    for (Money m : {a.ValorVendas, a.ValorComissao, a.ValorDevolucoes, a.VlDespesas, a.TotalCobrancas, a.TotalRepasses,
                    a.TotalAv, a.ComissaoAv, a.LiquidoAv, a.TotalNaoCobrado})
        EXPECT_TRUE(m.isZero());
    EXPECT_EQ(a.RotaDaVenda, 0);
    // With no route an expense is refused, and the count below shows nothing was written.
    EXPECT_FALSE(a.SalvarDespesa(QStringLiteral("10,00"), 0, QDate(2024, 3, 1), QString()));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from despesas")).toInt(), 0);
}

} // namespace
