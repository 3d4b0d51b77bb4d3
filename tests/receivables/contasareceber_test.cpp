// What customers owe, computed on a small book (tests/receivables/receberdb.h) against the real
// server: every card's figures worked out by hand, the customers' order, the age bands, the seller
// filter and the customer's statement.
#include <gtest/gtest.h>
#include <algorithm>
#include "receivables/calc/contasareceber.h"
#include "tests/receivables/receberdb.h"
#include "tests/support/testdb.h"

using namespace receberdb;

namespace {

QString M(Money m) { return m.toDecimalString(); }

struct Esperada {
    qint64 id;
    const char *valor, *pago, *devolvido, *emAberto;
    int dias;
    Faixa faixa;
    const char* situacao;
};

void Confere(const FichaAReceber& f, const Esperada& e)
{
    SCOPED_TRACE("card " + std::to_string(e.id));
    EXPECT_EQ(f.id, e.id);
    EXPECT_EQ(M(f.valor), QLatin1String(e.valor));
    EXPECT_EQ(M(f.pago), QLatin1String(e.pago));
    EXPECT_EQ(M(f.devolvido), QLatin1String(e.devolvido));
    EXPECT_EQ(M(f.emAberto), QLatin1String(e.emAberto));
    EXPECT_EQ(f.diasAtraso, e.dias);
    EXPECT_EQ(f.faixa, e.faixa);
    EXPECT_EQ(f.situacao, QString::fromUtf8(e.situacao));
    EXPECT_EQ(f.pendente, f.situacao != QLatin1String("QUITADA"));
}

// The pending cards of the book, customer by customer in the order expected.
const std::vector<std::pair<qint64, std::vector<Esperada>>> kPendentes = {
    // Álvaro sorts as an A (the column's collation); its card is due in 10 days
    {3, {{8, "7.0000", "0.0000", "0.0000", "7.0000", 0, Faixa::AVencer, "A VENCER"}}},
    {1,
     {// 91 days late; no payment: its value
      {4, "10.0000", "0.0000", "0.0000", "10.0000", 91, Faixa::MaisDe90, "VENCIDA HÁ 91 DIAS"},
      // the payment of the latest date wins over a higher id and over the one without date;
      // paid adds every payment; the returned line is shown apart and does not change what is open
      {2, "25.0000", "0.6000", "12.5000", "5.5000", 30, Faixa::De1a30, "VENCIDA HÁ 30 DIAS"},
      // due today; exact value 100.00025 (33.33335 × 3 + 0.0002, the NULL price adds nothing) rounds
      // to even once, and so does what is open
      {1, "100.0002", "0.0000", "0.0000", "100.0002", 0, Faixa::AVencer, "A VENCER"}}},
    {2,
     {{6, "5.0000", "0.0000", "0.0000", "5.0000", 90, Faixa::De61a90, "VENCIDA HÁ 90 DIAS"},
      // of two payments on one day the higher id is the later; 1.16665 and 3.33335 each round
      // once, ties to even
      {5, "4.5000", "1.1666", "0.0000", "3.3334", 31, Faixa::De31a60, "VENCIDA HÁ 31 DIAS"}}},
    {4, {{9, "2.0000", "0.0000", "0.0000", "2.0000", 1, Faixa::De1a30, "VENCIDA HÁ 1 DIA"}}},
};

TEST(ContasAReceber, PendingCardsPerCustomerWithTheirFiguresBandsAndTotals)
{
    Carteira();
    FiltroReceber filtro;
    filtro.data = kDia;
    const ContasAReceber contas = CalculaContasAReceber(testdb::Admin(), filtro);
    EXPECT_EQ(contas.data, kDia);
    ASSERT_EQ(contas.clientes.size(), qsizetype(kPendentes.size()));
    for (size_t i = 0; i < kPendentes.size(); ++i) {
        const ClienteAReceber& c = contas.clientes[qsizetype(i)];
        ASSERT_EQ(c.idCliente, kPendentes[i].first);
        ASSERT_EQ(c.fichas.size(), qsizetype(kPendentes[i].second.size()));
        for (size_t k = 0; k < kPendentes[i].second.size(); ++k) Confere(c.fichas[qsizetype(k)], kPendentes[i].second[k]);
    }
    // ANA's cards are on three sellers' routes, each with its seller's name; one of a seller gone
    EXPECT_EQ(contas.clientes[1].fichas[0].vendedor, QStringLiteral("EDU"));
    EXPECT_EQ(contas.clientes[1].fichas[1].vendedor, QStringLiteral("DORA"));
    EXPECT_EQ(contas.clientes[1].fichas[2].vendedor, QStringLiteral("CARLOS"));
    EXPECT_EQ(contas.clientes[0].fichas[0].vendedor, QString());
    EXPECT_EQ(contas.clientes[0].nome, QStringLiteral("Álvaro"));
    EXPECT_EQ(contas.clientes[0].cidade, QStringLiteral("São José"));
    EXPECT_EQ(contas.clientes[1].idRef, 2);

    const QStringList porCliente{M(contas.clientes[0].emAberto), M(contas.clientes[1].emAberto),
                                 M(contas.clientes[2].emAberto), M(contas.clientes[3].emAberto)};
    EXPECT_EQ(porCliente, (QStringList{"7.0000", "115.5002", "8.3334", "2.0000"}));
    const ValoresPorFaixa& ana = contas.clientes[1].faixas;
    EXPECT_EQ((QStringList{M(ana[0]), M(ana[1]), M(ana[2]), M(ana[3]), M(ana[4])}),
              (QStringList{"100.0002", "5.5000", "0.0000", "0.0000", "10.0000"}));
    const ValoresPorFaixa& f = contas.faixas;
    EXPECT_EQ((QStringList{M(f[0]), M(f[1]), M(f[2]), M(f[3]), M(f[4])}),
              (QStringList{"107.0002", "7.5000", "3.3334", "5.0000", "10.0000"}));
    EXPECT_EQ(M(contas.total), QStringLiteral("132.8336"));
}

// What a customer owes on a card: before any payment its value less what came back (the 70 % is
// the settlement's valuation of an uncollected card, not the customer's debt); after a payment the
// `resta` the seller's app stored.
TEST(ContasAReceber, ACardWithoutPaymentIsOwedItsValueLessWhatWasReturned)
{
    using namespace acertodb;
    Limpa();
    const int carlos = Vendedor(QStringLiteral("CARLOS"));
    const int rota = Rota(carlos);
    const int ana = Cliente(QStringLiteral("ANA"), carlos);
    struct Caso { const char* nome; double preco, qnt, devolveu; QVariant resta; const char *devolvido, *emAberto, *situacao; };
    const Caso casos[] = {
        {"nothing paid or returned", 12.5, 2, 0, {}, "0.0000", "25.0000", "A VENCER"},
        {"part returned", 12.5, 2, 1, {}, "12.5000", "12.5000", "A VENCER"},
        {"a fractional quantity, part returned", 1.5, 3.2, 0.2, {}, "0.3000", "4.5000", "A VENCER"},
        {"everything returned", 8, 1, 1, {}, "8.0000", "0.0000", "QUITADA"},
        {"paid once: the payment's resta", 12.5, 2, 1, 3.0, "12.5000", "3.0000", "A VENCER"},
    };
    QVector<int> ids;
    for (const Caso& c : casos) {
        const int id = receberdb::Cartao(rota, QString::number(ids.size() + 1), ana, carlos, -5);
        const int linha = Linha(id, 1, c.preco, c.qnt);
        if (c.devolveu) Devolucao(id, linha, c.devolveu, rota);
        if (c.resta.isValid()) receberdb::Pagamento(id, 1, c.resta, kDia.addDays(-1));
        ids << id;
    }
    const QVector<FichaAReceber> fichas = FichasDoCliente(testdb::Admin(), ana, kDia);
    ASSERT_EQ(fichas.size(), qsizetype(std::size(casos)));
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nome);
        const auto f = std::find_if(fichas.cbegin(), fichas.cend(), [&](const FichaAReceber& f) { return f.id == ids[qsizetype(i)]; });
        ASSERT_NE(f, fichas.cend());
        EXPECT_EQ(M(f->devolvido), QLatin1String(c.devolvido));
        EXPECT_EQ(M(f->emAberto), QLatin1String(c.emAberto));
        EXPECT_EQ(f->situacao, QLatin1String(c.situacao));
    }
    // the receivables take the same figures: the card returned in full is not pending
    FiltroReceber filtro;
    filtro.data = kDia;
    const ContasAReceber contas = CalculaContasAReceber(testdb::Admin(), filtro);
    ASSERT_EQ(contas.clientes.size(), 1);
    EXPECT_EQ(contas.clientes[0].fichas.size(), 4);
    EXPECT_EQ(M(contas.total), QStringLiteral("45.0000"));
}

TEST(ContasAReceber, FiltersTakeTheCardsOwnSellerRouteAndTheCustomersCity)
{
    Carteira();
    struct Caso { const char* nome; FiltroReceber filtro; std::vector<std::vector<qint64>> fichas; const char* total; };
    auto filtro = [](qint64 vendedor, qint64 rota, const QString& cidade) {
        FiltroReceber f;
        f.data = kDia;
        f.vendedor = vendedor;
        f.rota = rota;
        f.cidade = cidade;
        return f;
    };
    const Caso casos[] = {
        // CARLOS's cards: on ANA (whose seller is DORA) and on BIA, one of them on EDU's route
        {"seller", filtro(1, 0, {}), {{1}, {6, 5}}, "108.3336"},
        {"route", filtro(0, 3, {}), {{4}, {6}}, "15.0000"},
        // the column's collation: case and accents aside
        {"city", filtro(0, 0, QStringLiteral("sao jose")), {{8}}, "7.0000"},
        {"seller and city", filtro(2, 0, QStringLiteral("RIBEIRÃO")), {{9}}, "2.0000"},
        {"nobody", filtro(3, 1, {}), {}, "0.0000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ContasAReceber contas = CalculaContasAReceber(testdb::Admin(), c.filtro);
        std::vector<std::vector<qint64>> fichas;
        for (const ClienteAReceber& cliente : contas.clientes) {
            fichas.emplace_back();
            for (const FichaAReceber& f : cliente.fichas) fichas.back().push_back(f.id);
        }
        EXPECT_EQ(fichas, c.fichas);
        EXPECT_EQ(M(contas.total), QLatin1String(c.total));
    }
}

TEST(ContasAReceber, TheReferenceDateOnlyAgesTheCards)
{
    Carteira();
    FiltroReceber filtro;
    filtro.data = kDia.addDays(-31);  // before some cards were due, and before a payment was made
    const ContasAReceber contas = CalculaContasAReceber(testdb::Admin(), filtro);
    EXPECT_EQ(M(contas.total), QStringLiteral("132.8336"));
    const FichaAReceber& a4 = contas.clientes[1].fichas[0];
    EXPECT_EQ(a4.diasAtraso, 60);
    EXPECT_EQ(a4.faixa, Faixa::De31a60);
    const FichaAReceber& a2 = contas.clientes[1].fichas[1];
    EXPECT_EQ(a2.diasAtraso, 0);
    EXPECT_EQ(a2.situacao, QStringLiteral("A VENCER"));
}

TEST(ContasAReceber, CustomersStatementHasEveryCardThatCountsNewestFirst)
{
    Carteira();
    const QVector<FichaAReceber> fichas = FichasDoCliente(testdb::Admin(), 1, kDia);
    ASSERT_EQ(fichas.size(), 4);  // not the card without lines
    Confere(fichas[0], {1, "100.0002", "0.0000", "0.0000", "100.0002", 0, Faixa::AVencer, "A VENCER"});
    Confere(fichas[1], {2, "25.0000", "0.6000", "12.5000", "5.5000", 30, Faixa::De1a30, "VENCIDA HÁ 30 DIAS"});
    Confere(fichas[2], {4, "10.0000", "0.0000", "0.0000", "10.0000", 91, Faixa::MaisDe90, "VENCIDA HÁ 91 DIAS"});
    // paid in full: nothing open, not pending
    Confere(fichas[3], {3, "40.0000", "40.0000", "0.0000", "0.0000", 200, Faixa::MaisDe90, "QUITADA"});
    EXPECT_EQ(fichas[3].ficha, QStringLiteral("103"));
    EXPECT_EQ(fichas[3].rota, 3);
    EXPECT_EQ(fichas[3].emissao, kDia.addDays(-230));
    EXPECT_EQ(fichas[3].vencimento, kDia.addDays(-200));

    // a resta left NULL by the latest payment counts as nothing open
    const QVector<FichaAReceber> bia = FichasDoCliente(testdb::Admin(), 2, kDia);
    ASSERT_EQ(bia.size(), 3);
    EXPECT_EQ(bia[0].id, 7);
    EXPECT_EQ(bia[0].situacao, QStringLiteral("QUITADA"));
    EXPECT_EQ(M(bia[0].pago), QStringLiteral("8.0000"));

    // cards of no customer, and a customer gone
    EXPECT_TRUE(FichasDoCliente(testdb::Admin(), 0, kDia).isEmpty());
    EXPECT_TRUE(FichasDoCliente(testdb::Admin(), 999, kDia).isEmpty());
    ClienteAReceber cliente;
    EXPECT_FALSE(DadosDoCliente(testdb::Admin(), 999, cliente));
    ASSERT_TRUE(DadosDoCliente(testdb::Admin(), 3, cliente));
    EXPECT_EQ(cliente.nome, QStringLiteral("Álvaro"));
    EXPECT_EQ(cliente.rua, QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(cliente.contato1, QStringLiteral("(16)99999-0000"));
}

} // namespace
