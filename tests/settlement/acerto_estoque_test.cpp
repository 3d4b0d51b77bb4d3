// The route's stock: initial stock with exact totals, sold and returned per product, the final
// balance (unsold, sold and returned, oversold, a negative load, a returned product that was never
// loaded, a sold line without a product), the cards with returns in byte order with their items,
// deleting a return, and the value of the returns collected on the route.
#include <gtest/gtest.h>
#include "settlement/calc/acerto.h"
#include "tests/settlement/acertodb.h"
#include "tests/support/testdb.h"

using namespace acertodb;

namespace {

class EstoqueDaRota : public ::testing::Test {
protected:
    void SetUp() override
    {
        Limpa();
        const int vendedor = Vendedor(QStringLiteral("CARLOS EDUARDO SOUZA"));
        const int ana = Cliente(QStringLiteral("ANA"), vendedor);
        const int bia = Cliente(QStringLiteral("BIA"), vendedor, QStringLiteral("UBERABA"));
        anterior = Rota(vendedor, QStringLiteral("SP AGOSTO"));
        rota = Rota(vendedor, QStringLiteral("SP NOVEMBRO"));
        const int agua = Produto(QStringLiteral("AGUA")), bolsa = Produto(QStringLiteral("BOLSA")),
                  caneta = Produto(QStringLiteral("CANETA")), doce = Produto(QStringLiteral("DOCE")),
                  espelho = Produto(QStringLiteral("ESPELHO")), fralda = Produto(QStringLiteral("FRALDA")),
                  grampo = Produto(QStringLiteral("GRAMPO"));
        ids = {agua, bolsa, caneta, doce, espelho, fralda, grampo};

        Estoque(rota, agua, 10, 2.5);
        Estoque(rota, bolsa, 5, 4);
        Estoque(rota, caneta, 2, 1);
        Estoque(rota, fralda, 3, 33.33335);  // 100.00005 exactly
        Estoque(rota, grampo, -1, 1);        // a correction below zero

        // sold on this route: AGUA 3 + 2 (highest price 2.7), CANETA 5 of 2 loaded, DOCE never loaded
        const int ficha9 = Ficha(rota, QStringLiteral("9"), ana, vendedor);
        Linha(ficha9, agua, 2.5, 3);
        Linha(ficha9, caneta, 1, 5);
        ficha10 = Ficha(rota, QStringLiteral("10"), bia, vendedor);
        const int agua10 = Linha(ficha10, agua, 2.7, 2);
        Linha(ficha10, doce, 6, 1);

        // a card of the earlier route, whose goods come back on this one
        antiga = Ficha(anterior, QStringLiteral("9"), ana, vendedor);
        const int espelhoAntigo = Linha(antiga, espelho, 33.33335, 3);
        const int aguaAntiga = Linha(antiga, agua, 2.5, 1);
        const int bolsaAntiga = Linha(antiga, bolsa, 4, 1);

        Devolucao(ficha10, agua10, 1, rota);
        Devolucao(antiga, espelhoAntigo, 3, rota);
        Devolucao(antiga, aguaAntiga, 1, rota);
        Devolucao(antiga, bolsaAntiga, 1, rota);
        Devolucao(antiga, aguaAntiga, 7, anterior);  // collected on another route
    }

    void Search(Acerto& a)
    {
        a.AbrirRotas();
        ASSERT_TRUE(a.SelecionaRota(rota));
        a.Pesquisar();
    }

    int rota = 0, anterior = 0, ficha10 = 0, antiga = 0;
    QList<int> ids;
};

TEST_F(EstoqueDaRota, InitialStockWithExactTotals)
{
    Acerto a;
    Search(a);
    EXPECT_EQ(Coluna(a.qryRotaIn, QStringLiteral("nome")),
              (QStringList{"AGUA", "BOLSA", "CANETA", "FRALDA", "GRAMPO"}));
    EXPECT_EQ(Valores(a.qryRotaIn, QStringLiteral("qnt")),
              (QStringList{"10.0000", "5.0000", "2.0000", "3.0000", "-1.0000"}));
    EXPECT_EQ(Valores(a.qryRotaIn, QStringLiteral("total")),
              (QStringList{"25.0000", "20.0000", "2.0000", "100.0000", "-1.0000"}));
}

TEST_F(EstoqueDaRota, SoldReturnedAndFinalBalancePerProduct)
{
    Acerto a;
    Search(a);
    EXPECT_EQ(Coluna(a.memVendas, QStringLiteral("nome")), (QStringList{"AGUA", "CANETA", "DOCE"}));
    EXPECT_EQ(Coluna(a.memVendas, QStringLiteral("qnt")), (QStringList{"5", "5", "1"}));
    // a returned product never loaded (ESPELHO) is listed here only
    EXPECT_EQ(Coluna(a.memDevolucoes, QStringLiteral("nome")), (QStringList{"AGUA", "BOLSA", "ESPELHO"}));
    EXPECT_EQ(Coluna(a.memDevolucoes, QStringLiteral("qnt")), (QStringList{"2", "1", "3"}));

    struct Row { const char* nome; const char* preco; const char* qnt; const char* vendida; const char* devolvida; const char* saldo; };
    const Row expected[] = {
        {"AGUA", "2.7000", "10", "5", "2", "7"},            // sold and returned: 10 - 5 + 2
        {"BOLSA", "4.0000", "5", "0", "1", "6"},            // never sold, one back
        {"CANETA", "1.0000", "2", "5", "null", "-3"},       // oversold, no return: empty, counted as 0
        {"FRALDA", "33.3334", "3", "0", "null", "3"},
        {"GRAMPO", "1.0000", "-1", "0", "null", "-1"},      // a negative load stays negative
    };
    ASSERT_EQ(a.memEstoque.RecordCount(), int(std::size(expected)));
    const QStringList nome = Coluna(a.memEstoque, QStringLiteral("nome")),
                      preco = Valores(a.memEstoque, QStringLiteral("preco")),
                      qnt = Coluna(a.memEstoque, QStringLiteral("qnt")),
                      vendida = Coluna(a.memEstoque, QStringLiteral("qtvendida")),
                      devolvida = Coluna(a.memEstoque, QStringLiteral("qtDevolvida")),
                      saldo = Coluna(a.memEstoque, QStringLiteral("SaldoFinal"));
    for (int i = 0; i < int(std::size(expected)); ++i) {
        const Row& r = expected[i];
        SCOPED_TRACE(r.nome);
        EXPECT_EQ(nome[i], QLatin1String(r.nome));
        EXPECT_EQ(preco[i], QLatin1String(r.preco));
        EXPECT_EQ(qnt[i], QLatin1String(r.qnt));
        EXPECT_EQ(vendida[i], QLatin1String(r.vendida));
        EXPECT_EQ(devolvida[i], QLatin1String(r.devolvida));
        EXPECT_EQ(saldo[i], QLatin1String(r.saldo));
    }
}

TEST_F(EstoqueDaRota, ASoldLineWithoutAProductHidesNoProductLeftUnsold)
{
    // the line's NULL product is among the products sold on the route
    testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt, brindes, ativo)"
                                " values (?, NULL, 3, 1, 0, 1)"),
                 {ficha10});
    Acerto a;
    Search(a);
    EXPECT_EQ(Coluna(a.memEstoque, QStringLiteral("nome")), (QStringList{"AGUA", "BOLSA", "CANETA", "FRALDA", "GRAMPO"}));
    EXPECT_EQ(Coluna(a.memEstoque, QStringLiteral("SaldoFinal")), (QStringList{"7", "6", "-3", "3", "-1"}));
}

TEST_F(EstoqueDaRota, CardsWithReturnsInByteOrderAndTheirItems)
{
    Acerto a;
    Search(a);
    // "10" before "9"; the earlier route's card is listed because its goods came back here
    EXPECT_EQ(Coluna(a.qryCliDev, QStringLiteral("ficha")), (QStringList{"10", "9"}));
    EXPECT_EQ(Coluna(a.qryCliDev, QStringLiteral("nome")), (QStringList{"BIA", "ANA"}));
    EXPECT_EQ(Coluna(a.qItensDev, QStringLiteral("nome")), QStringList{"AGUA"});
    a.qryCliDev.Last();
    a.ItensDevolvidos();
    EXPECT_EQ(Coluna(a.qItensDev, QStringLiteral("nome")), (QStringList{"ESPELHO", "AGUA", "BOLSA"}));
    EXPECT_EQ(Valores(a.qItensDev, QStringLiteral("devolveu")), (QStringList{"3.0000", "1.0000", "1.0000"}));
}

TEST_F(EstoqueDaRota, DeletingAReturnLeavesTheTotalsUntilTheStockIsReloaded)
{
    Acerto a;
    Search(a);
    a.qryCliDev.Last();
    a.ItensDevolvidos();
    a.qItensDev.Locate(QStringLiteral("nome"), QStringLiteral("AGUA"));
    const int id = a.qItensDev.FieldByName(QStringLiteral("id")).AsInteger();
    ASSERT_TRUE(a.ExcluirDevolucao());
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from recolhimentomercadoria where id=?"), {id}).toInt(), 0);
    EXPECT_EQ(Coluna(a.qItensDev, QStringLiteral("nome")), (QStringList{"ESPELHO", "BOLSA"}));
    EXPECT_EQ(Coluna(a.memDevolucoes, QStringLiteral("qnt")), (QStringList{"2", "1", "3"}));
    a.EstoqueDevolucoes();  // "Atualizar"
    EXPECT_EQ(Coluna(a.memDevolucoes, QStringLiteral("qnt")), (QStringList{"1", "1", "3"}));
    EXPECT_EQ(Coluna(a.memEstoque, QStringLiteral("SaldoFinal")).first(), QStringLiteral("6"));

    // an empty item list deletes nothing
    testdb::Exec(QStringLiteral("delete from recolhimentomercadoria"));
    a.EstoqueDevolucoes();
    EXPECT_EQ(a.qItensDev.RecordCount(), 0);
    EXPECT_FALSE(a.ExcluirDevolucao());
}

TEST_F(EstoqueDaRota, ValueOfTheReturnsCollectedOnTheRoute)
{
    // 1 x 2.7, then 3 x 33.33335 = 100.00005 (2.7 + 100.00005 -> 102.7000, ties to even),
    // 1 x 2.5, 1 x 4; the return collected on the earlier route is not counted
    Acerto a;
    Search(a);
    EXPECT_EQ(Texto(a.ValorDevolucoes), QStringLiteral("109.2000"));
}

} // namespace
