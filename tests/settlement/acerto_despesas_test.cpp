// Expenses of a route: saving typed amounts to the route searched, refusing what is not a number or
// is zero, the list by date with its type names, the summary by type (a floating-point sum) and the
// total (a money figure).
#include <gtest/gtest.h>
#include "settlement/calc/acerto.h"
#include "tests/settlement/acertodb.h"
#include "tests/support/testdb.h"

using namespace acertodb;

namespace {

class Despesas : public ::testing::Test {
protected:
    void SetUp() override
    {
        Limpa();
        rota = Rota(Vendedor(QStringLiteral("CARLOS EDUARDO SOUZA")));
        outra = Rota(Vendedor(QStringLiteral("MARCOS LIMA")));
        Despesa(outra, 0, 99);
        a.AbrirRotas();
        ASSERT_TRUE(a.SelecionaRota(rota));
        a.Pesquisar();
    }
    int Count() { return testdb::Scalar(QStringLiteral("select count(*) from despesas")).toInt(); }

    int rota = 0, outra = 0;
    Acerto a;
};

TEST_F(Despesas, SavedAmountsGoIntoTheListTheSummaryAndTheTotal)
{
    ASSERT_TRUE(a.SalvarDespesa(QStringLiteral("12,50"), 1, QDate(2024, 3, 5), QStringLiteral("POSTO SAO JOSE")));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat(valor, '|', tipoLanc, '|', idRota, '|', dtPagamento, '|', Detalhes)"
                                            " from despesas where idRota=?"), {rota}).toString(),
              QStringLiteral("12.5|1|%1|2024-03-05|POSTO SAO JOSE").arg(rota));
    ASSERT_TRUE(a.SalvarDespesa(QStringLiteral("3"), 8, QDate(2024, 3, 1), QString()));
    ASSERT_TRUE(a.SalvarDespesa(QStringLiteral("0,1"), 3, QDate(2024, 3, 3), QString()));
    ASSERT_TRUE(a.SalvarDespesa(QStringLiteral("7.25"), 1, QDate(2024, 3, 4), QString()));

    // by date; code 3 is named "DEPÓSITO DE CLIENTES" in the list, "DEPÓSITO DE CLIENTE" in the summary
    EXPECT_EQ(Coluna(a.qryDespesas, QStringLiteral("Detalha")),
              (QStringList{"OUTROS", "DEPÓSITO DE CLIENTES", "COMBUTÍVEL", "COMBUTÍVEL"}));
    EXPECT_EQ(Valores(a.qryDespesas, QStringLiteral("valor")), (QStringList{"3.0000", "0.1000", "7.2500", "12.5000"}));
    EXPECT_EQ(Coluna(a.memDespesas, QStringLiteral("despesa")),
              (QStringList{"ALIMENTAÇÃO", "COMBUTÍVEL", "DEPÓSITO", "DEPÓSITO DE CLIENTE", "DINHEIRO", "HOSPEDAGEM",
                           "VALE DO VENDEDOR", "VALE DO AJUDANTE", "OUTROS"}));
    EXPECT_EQ(Valores(a.memDespesas, QStringLiteral("valor")),
              (QStringList{"0.0000", "19.7500", "0.0000", "0.1000", "0.0000", "0.0000", "0.0000", "0.0000", "3.0000"}));
    EXPECT_EQ(Texto(a.VlDespesas), QStringLiteral("22.8500"));

    // deleting the current entry updates the summary and the total
    a.qryDespesas.First();
    ASSERT_TRUE(a.ExcluirDespesa());
    EXPECT_EQ(Valores(a.memDespesas, QStringLiteral("valor")).last(), QStringLiteral("0.0000"));
    EXPECT_EQ(Texto(a.VlDespesas), QStringLiteral("19.8500"));
    EXPECT_EQ(Count(), 4);
}

TEST_F(Despesas, AnAmountThatIsNotANumberOrIsZeroWritesNothing)
{
    for (const char* typed : {"", " ", "abc", ",", "1,2,3", "12a", "1.234,56", "-", "0", "0,00", ",0"}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(a.SalvarDespesa(QLatin1String(typed), 0, QDate(2024, 3, 1), QString()));
    }
    EXPECT_EQ(Count(), 1);
    for (const char* typed : {"12,50", "0,5", ",5", "100"}) EXPECT_TRUE(Acerto::ValorDespesaValido(QLatin1String(typed))) << typed;
}

TEST_F(Despesas, AnExpenseGoesToTheRouteSearchedNotToOneChosenSince)
{
    ASSERT_TRUE(a.SelecionaRota(outra));
    ASSERT_TRUE(a.SalvarDespesa(QStringLiteral("5"), 0, QDate(2024, 3, 1), QString()));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select idRota from despesas where valor=5")).toInt(), rota);
    EXPECT_EQ(Texto(a.VlDespesas), QStringLiteral("5.0000"));
}

TEST_F(Despesas, SummaryRowsAddAsFloatingPointTheTotalRoundsEachAddition)
{
    // 0.00005 then 0.0001: the total rounds 0.00005 to 0 and then adds 0.0001; the summary row
    // holds the floating sum 0.00015 (shown 0.0002). A type outside 0 to 8 enters the total only.
    Despesa(rota, 5, 0.00005, QDate(2024, 3, 1));
    Despesa(rota, 5, 0.0001, QDate(2024, 3, 2));
    Despesa(rota, 9, 2, QDate(2024, 3, 3));
    Despesa(rota, QVariant(), 1, QDate(2024, 3, 4));
    a.AtualizaDespesas();
    EXPECT_EQ(Valores(a.memDespesas, QStringLiteral("valor"))[5], QStringLiteral("0.0002"));
    EXPECT_EQ(Texto(a.VlDespesas), QStringLiteral("3.0001"));
    EXPECT_EQ(a.qryDespesas.RecordCount(), 4);
}

TEST_F(Despesas, DeletingFromAnEmptyListDoesNothing)
{
    EXPECT_EQ(a.qryDespesas.RecordCount(), 0);
    EXPECT_FALSE(a.ExcluirDespesa());
    EXPECT_EQ(Count(), 1);
}

} // namespace
