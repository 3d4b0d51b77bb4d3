// Card lines sent twice for the same product: one repeated line goes per product and run (the
// later entry), for one card or every card of the route, each card's removal all or nothing.
#include <gtest/gtest.h>
#include "data/dberror.h"
#include "settlement/calc/acerto.h"
#include "tests/settlement/acertodb.h"
#include "tests/support/testdb.h"

using namespace acertodb;

namespace {

// One Acerto serves every case of a test; each case makes a new card "1" on the same route and
// cleans only that card.
class Duplicados : public ::testing::Test {
protected:
    void SetUp() override
    {
        Limpa();
        vendedor = Vendedor(QStringLiteral("CARLOS EDUARDO SOUZA"));
        cliente = Cliente(QStringLiteral("ANA"), vendedor);
        rota = Rota(vendedor);
        a = Produto(QStringLiteral("AGUA"));
        b = Produto(QStringLiteral("BOLSA"));
    }
    // Line ids of a card in creation order, read through the admin connection so the stored rows
    // are seen.
    QList<int> Lines(int ficha)
    {
        QList<int> ids;
        QSqlQuery q = testdb::Admin().run(QStringLiteral("select id from estoqueficha where idPedido=? order by id"), {ficha});
        while (q.next()) ids << q.value(0).toInt();
        return ids;
    }
    int vendedor = 0, cliente = 0, rota = 0, a = 0, b = 0;
    Acerto acerto;
};

// The kept positions index the lines in creation order. "A three times" loses its last line on the
// first run and the second one on the next run. Lines repeat by product even when their quantities
// differ.
TEST_F(Duplicados, OneRepeatedLineGoesPerProductTheLaterEntry)
{
    struct Case { const char* name; QList<std::pair<char, double>> lines; QList<int> kept; QList<int> keptAfterSecondRun; };
    const Case cases[] = {
        {"A twice and B once", {{'a', 1}, {'b', 1}, {'a', 1}}, {0, 1}, {0, 1}},
        {"A three times", {{'a', 1}, {'a', 1}, {'a', 1}}, {0, 1}, {0}},
        {"different quantities still repeat", {{'a', 2}, {'a', 5}}, {0}, {0}},
        {"nothing repeated", {{'a', 1}, {'b', 1}}, {0, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int ficha = Ficha(rota, QStringLiteral("1"), cliente, vendedor);
        QList<int> ids;
        for (const auto& [p, qnt] : c.lines) ids << Linha(ficha, p == 'a' ? a : b, 2.5, qnt);
        auto expected = [&](const QList<int>& positions) {
            QList<int> e;
            for (int i : positions) e << ids[i];
            return e;
        };
        acerto.ResolverDuplicados(ficha);
        EXPECT_EQ(Lines(ficha), expected(c.kept));
        acerto.ResolverDuplicados(ficha);
        EXPECT_EQ(Lines(ficha), expected(c.keptAfterSecondRun));
    }
}

// Three cards of the route with two equal AGUA lines each, plus one such card on another route
// that must stay untouched.
TEST_F(Duplicados, EveryCardOfTheRouteWithProgress)
{
    QList<int> fichas;
    for (int i = 1; i <= 3; ++i) {
        fichas << Ficha(rota, QString::number(i), cliente, vendedor);
        Linha(fichas.last(), a, 1, 1);
        Linha(fichas.last(), a, 1, 1);
    }
    const int outra = Ficha(Rota(vendedor), QStringLiteral("1"), cliente, vendedor);
    Linha(outra, a, 1, 1);
    Linha(outra, a, 1, 1);
    acerto.AbrirRotas();
    ASSERT_TRUE(acerto.SelecionaRota(rota));
    acerto.Pesquisar();
    // 3 cards x 2 lines x 1 x 1 = 6; after cleaning, 3.
    EXPECT_EQ(Texto(acerto.ValorVendas), QStringLiteral("6.0000"));
    QStringList progress;
    // The callback runs once per card of the selected route, with the count done so far starting
    // at 1 and the route's card count.
    acerto.ResolverDuplicadosTodas([&](int done, int total) { progress << QStringLiteral("%1/%2").arg(done).arg(total); });
    EXPECT_EQ(progress, (QStringList{"1/3", "2/3", "3/3"}));
    for (int f : fichas) EXPECT_EQ(Lines(f).size(), 1);
    EXPECT_EQ(Lines(outra).size(), 2);
    acerto.Pesquisar();
    EXPECT_EQ(Texto(acerto.ValorVendas), QStringLiteral("3.0000"));
}

TEST_F(Duplicados, ACardIsCleanedAllOrNothing)
{
    const int ficha = Ficha(rota, QStringLiteral("1"), cliente, vendedor);
    for (int p : {a, a, b, b}) Linha(ficha, p, 1, 1);
    const QList<int> before = Lines(ficha);
    // the database refuses to delete a BOLSA line: the AGUA line deleted before it comes back
    testdb::Exec(QStringLiteral("create trigger recusa_bolsa before delete on estoqueficha for each row"
                                " begin if old.idProduto = %1 then"
                                " signal sqlstate '45000' set message_text = 'linha protegida'; end if; end").arg(b));
    // The AGUA delete comes before the refused BOLSA delete, so a DbError here must undo it too.
    EXPECT_THROW(acerto.ResolverDuplicados(ficha), DbError);
    testdb::Exec(QStringLiteral("drop trigger recusa_bolsa"));
    EXPECT_EQ(Lines(ficha), before);
    acerto.ResolverDuplicados(ficha);
    // Once the trigger is gone, the first entry of each product is kept.
    EXPECT_EQ(Lines(ficha), (QList<int>{before[0], before[2]}));
}

} // namespace
