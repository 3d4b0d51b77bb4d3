// One day of the route: the cards issued that day with their exact values, the collections and
// transfers of that day collected on the route, and the day kept across searches.
#include <gtest/gtest.h>
#include "settlement/calc/acerto.h"
#include "tests/settlement/acertodb.h"
#include "tests/support/testdb.h"

using namespace acertodb;

namespace {

// Cards 9 and 10 are issued on this day, card 11 the day after.
const QDate kDia(2024, 3, 4);

class Diario : public ::testing::Test {
protected:
    // Route SP has cards 9 and 10 on the day and card 11 the next day; route MG has one card on
    // the day. Each route gets collections and one transfer on the day.
    void SetUp() override
    {
        Limpa();
        const int vendedor = Vendedor(QStringLiteral("CARLOS EDUARDO SOUZA"));
        const int ana = Cliente(QStringLiteral("ANA"), vendedor), bia = Cliente(QStringLiteral("BIA"), vendedor);
        const int produto = Produto(QStringLiteral("TOALHA"));
        rota = Rota(vendedor, QStringLiteral("SP"));
        outra = Rota(vendedor, QStringLiteral("MG"));
        // Card 10 is created before card 9 but is listed after it, since cards are ordered by
        // number.
        const int f10 = Ficha(rota, QStringLiteral("10"), bia, vendedor, kDia);
        // 33.33335 x 3 = 100.00005, shown as 100.0000; card 9 is 2.5 x 2 = 5.
        Linha(f10, produto, 33.33335, 3);
        const int f9 = Ficha(rota, QStringLiteral("9"), ana, vendedor, kDia);
        Linha(f9, produto, 2.5, 2);
        const int f11 = Ficha(rota, QStringLiteral("11"), ana, vendedor, kDia.addDays(1));
        Linha(f11, produto, 1, 1);
        Linha(Ficha(outra, QStringLiteral("1"), ana, vendedor, kDia), produto, 1, 1);

        Pagamento(f10, 'N', 0, 10, rota, kDia);
        Pagamento(f9, 'N', 2, 5, rota, kDia);
        // Card 9's second collection is recorded on MG, so it counts on MG's day and not on SP's.
        Pagamento(f9, 'N', 0, 5, outra, kDia);
        Pagamento(f11, 'N', 0, 1, rota, kDia.addDays(1));
        Pagamento(f10, 'S', 0, 3, rota, kDia);
    }
    int rota = 0, outra = 0;
};

TEST_F(Diario, CardsCollectionsAndTransfersOfTheChosenDay)
{
    Acerto a;
    // The day is set before the search, so the first search already loads that day.
    a.Dia = kDia;
    a.AbrirRotas();
    ASSERT_TRUE(a.SelecionaRota(rota));
    a.Pesquisar();
    EXPECT_EQ(Coluna(a.qryPed, QStringLiteral("ficha")), (QStringList{"9", "10"}));
    EXPECT_EQ(Valores(a.qryPed, QStringLiteral("valor1")), (QStringList{"5.0000", "100.0000"}));
    EXPECT_EQ(Coluna(a.qryCobDia, QStringLiteral("nome")), (QStringList{"ANA", "BIA"}));
    EXPECT_EQ(Coluna(a.qryRepDia, QStringLiteral("nome")), QStringList{"BIA"});

    struct Case { QDate dia; int fichas, cobrancas, repasses; };
    for (const Case& c : {Case{kDia.addDays(1), 1, 1, 0}, Case{kDia.addDays(2), 0, 0, 0}, Case{kDia, 2, 2, 1}}) {
        SCOPED_TRACE(c.dia.toString().toStdString());
        // CarregaDia reloads the three day lists for the selected route without a new search.
        a.CarregaDia(c.dia);
        EXPECT_EQ(a.qryPed.RecordCount(), c.fichas);
        EXPECT_EQ(a.qryCobDia.RecordCount(), c.cobrancas);
        EXPECT_EQ(a.qryRepDia.RecordCount(), c.repasses);
    }

    // another route searched keeps the day
    ASSERT_TRUE(a.SelecionaRota(outra));
    a.Pesquisar();
    EXPECT_EQ(a.Dia, kDia);
    // MG on the day: its one card, card 9's collection of 5 made there, and no transfers.
    EXPECT_EQ(a.qryPed.RecordCount(), 1);
    EXPECT_EQ(a.qryCobDia.RecordCount(), 1);
    EXPECT_EQ(a.qryRepDia.RecordCount(), 0);
}

} // namespace
