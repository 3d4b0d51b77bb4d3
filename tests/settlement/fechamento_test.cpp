// Closing a route without the screen: the expected amounts per payment form, the differences and
// the total to hand in with and without the commission withheld, and the stored closings — one
// current closing per route even from two workstations at once, reopening kept in the history,
// exactly one audit row per change and none when the change fails.
#include <gtest/gtest.h>
#include <QSqlQuery>
#include <atomic>
#include <thread>
#include "data/datamodule.h"
#include "data/dberror.h"
#include "settlement/calc/acerto.h"
#include "settlement/calc/fechamento.h"
#include "tests/settlement/fechamentodb.h"

// Readable amounts in failures.
inline void PrintTo(Money m, std::ostream* os) { *os << m.toDecimalString().toStdString(); }

namespace {

// Parses the comma-decimal amounts used below. A text that does not parse fails the test and
// returns the default value.
Money M(const char* texto)
{
    Money m;
    EXPECT_TRUE(Money::tryParse(QString::fromUtf8(texto), m)) << texto;
    return m;
}

// The audit as the program writes it, for a user of the test's own.
void AuditaComo(Connection& c, const RegistroAuditoria& r) { RegistraAuditoria(c, r, 7, QStringLiteral("BETO")); }

// The first column of the first row of a query, as an integer.
int Conta(const QString& sql, const QVariantList& values = {}) { return testdb::Scalar(sql, values).toInt(); }

// SetUp builds a route ready to close, searches it and computes the expected amounts once. A test
// that adds rows must search again before computing them again.
class Fechamentos : public ::testing::Test {
protected:
    void SetUp() override
    {
        r = CriaRotaParaFechar();
        acerto.AbrirRotas();
        ASSERT_TRUE(acerto.SelecionaRota(r.rota));
        acerto.Pesquisar();
        esperado = CalculaEsperado(acerto);
    }
    Connection& Conexao() { return DataModule1->UniConnection1; }
    // The user 7 "BETO" set here matches AuditaComo's, so the audit rows pass the user filters
    // checked later.
    Fechamento Contado(bool retida, const std::array<Money, kNumFormas>& conferido, const QString& obs = {})
    {
        Fechamento f = MontaFechamento(esperado, retida, conferido, obs);
        f.idRota = r.rota;
        f.idUsuario = 7;
        f.usuario = QStringLiteral("BETO");
        return f;
    }

    RotaParaFechar r;
    Acerto acerto;
    EsperadoDaRota esperado;
};

TEST_F(Fechamentos, TheExpectedAmountPerFormComesFromCollectionsCashSalesExpensesAndTheCommissionChoice)
{
    EXPECT_EQ(esperado.cobrancas, (std::array<Money, kNumFormas>{M("1000,30"), M("250"), M("80,05"), M("40"), M("19,99")}));
    EXPECT_EQ(esperado.avista, (std::array<Money, kNumFormas>{M("60"), M("30,5"), M("10"), M("7,25"), M("2")}));
    EXPECT_EQ(esperado.semForma, M("8"));
    EXPECT_EQ(esperado.despesasDinheiro, M("101,6"));
    EXPECT_EQ(esperado.depositos, M("95"));
    EXPECT_EQ(esperado.comissaoVendas, M("90"));
    EXPECT_EQ(esperado.comissaoAvista, M("32,925"));

    struct Caso {
        bool retida;
        std::array<const char*, kNumFormas> esperado;
        const char* total;
    };
    const Caso casos[] = {
        {false, {"863,70", "280,50", "90,05", "47,25", "21,99"}, "1303,49"},
        {true, {"740,775", "280,50", "90,05", "47,25", "21,99"}, "1180,565"},
    };
    // Cash: 1000,30 collected + 60 cash sales - 101,6 cash expenses - 95 deposits = 863,70. The
    // other forms are collections plus cash sales, e.g. 250 + 30,5 = 280,50. The total is 1303,49,
    // and the 8 without a form is left out. The commission is 90 + 32,925 = 122,925. Withheld, it
    // comes off the cash only: 740,775, total 1180,565.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.retida);
        const Fechamento f = MontaFechamento(esperado, c.retida, {}, {});
        for (int i = 0; i < kNumFormas; ++i) EXPECT_EQ(f.esperado[i], M(c.esperado[i])) << NomeDaForma(i).toStdString();
        EXPECT_EQ(f.TotalEsperado(), M(c.total));
        // Collected plus cash sales in cash, 1000,30 + 60, whatever the commission choice.
        EXPECT_EQ(f.DinheiroRecebido(), M("1060,30"));
        EXPECT_EQ(f.comissao, M("122,925"));
    }

    // an expense saved after the search counts at once
    ASSERT_TRUE(acerto.SalvarDespesa(QStringLiteral("0,01"), 6, QDate(2024, 3, 9), {}));
    // CalculaEsperado reads the expense without a new search: 863,70 - 0,01 = 863,69.
    EXPECT_EQ(CalculaEsperado(acerto).Esperado(0, false), M("863,69"));
}

// A cash sale's commission counts apart only for a card of another route: a card whose `rota` is
// this route is this route's (its commission, if any, is in the sales'), with lines or without.
TEST_F(Fechamentos, ACashSaleOfTheRoutesOwnCardHasNoCommissionOfItsOwnWhateverItsLines)
{
    // The rows stay from case to case, so the cash-sale commission grows cumulatively. Another
    // route's card paying 20 adds 30 % = 6, giving 38,925; the next case, paying 10, adds 3,
    // giving 41,925.
    struct Caso { const char* nome; bool destaRota, comLinha; double pago; const char* comissaoAvista; };
    const Caso casos[] = {
        {"this route's card without lines", true, false, 40, "32,925"},
        {"this route's card with a line", true, true, 10, "32,925"},
        {"another route's card without lines", false, false, 20, "38,925"},
        {"another route's card with a line", false, true, 10, "41,925"},
    };
    const int bia = acertodb::Cliente(QStringLiteral("BIA"), r.vendedor);
    // Each case makes a card with a number of its own, 11 to 14.
    int n = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int ficha = acertodb::Ficha(c.destaRota ? r.rota : r.outra, QString::number(++n), bia, r.vendedor);
        if (c.comLinha) acertodb::Linha(ficha, r.produto, 0, 1);  // no value: the sales' commission stays
        acertodb::Pagamento(ficha, 'A', 0, c.pago, r.rota);
        acerto.Pesquisar();
        const EsperadoDaRota e = CalculaEsperado(acerto);
        EXPECT_EQ(e.comissaoVendas, M("90"));
        EXPECT_EQ(e.comissaoAvista, M(c.comissaoAvista));
    }
}

TEST_F(Fechamentos, DifferencesAndTheTotalToHandInWithAndWithoutTheCommissionWithheld)
{
    struct Caso {
        bool retida;
        std::array<const char*, kNumFormas> conferido;
        std::array<const char*, kNumFormas> diferenca;
        const char* totalDiferenca;
    };
    const Caso casos[] = {
        // everything as expected
        {false, {"863,70", "280,50", "90,05", "47,25", "21,99"}, {"0", "0", "0", "0", "0"}, "0"},
        // short of cash, a card slip over, nothing by deposit
        {false, {"850", "281", "90,05", "47,25", "0"}, {"-13,70", "0,50", "0", "0", "-21,99"}, "-35,19"},
        // the same count with the commission withheld: the cash is over
        {true, {"850", "281", "90,05", "47,25", "0"}, {"109,225", "0,50", "0", "0", "-21,99"}, "87,735"},
        {true, {"740,775", "280,50", "90,05", "47,25", "21,99"}, {"0", "0", "0", "0", "0"}, "0"},
    };
    // The difference is counted minus expected. Short cash: 850 - 863,70 = -13,70; card slip over:
    // 281 - 280,50 = 0,50; no deposit: -21,99; total -35,19. Withheld: 850 - 740,775 = 109,225,
    // total 87,735.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.retida << " " << c.conferido[0]);
        std::array<Money, kNumFormas> conferido{};
        for (int i = 0; i < kNumFormas; ++i) conferido[i] = M(c.conferido[i]);
        const Fechamento f = MontaFechamento(esperado, c.retida, conferido, {});
        for (int i = 0; i < kNumFormas; ++i) EXPECT_EQ(f.Diferenca(i), M(c.diferenca[i])) << i;
        EXPECT_EQ(f.TotalDiferenca(), M(c.totalDiferenca));
        EXPECT_EQ(f.TotalConferido() - f.TotalEsperado(), f.TotalDiferenca());
    }
}

TEST_F(Fechamentos, AClosingIsStoredExactlyReopenedIntoTheHistoryAndEachWritesOneAuditRow)
{
    // 740,7751 against 740,775 leaves 0,0001 in cash; PIX 0,0001 against 90,05 leaves -90,0499.
    const Fechamento contado = Contado(true, {M("740,7751"), M("280"), M("0,0001"), M("47,25"), M("21,99")},
                                       QStringLiteral("FALTOU 0,50 NO CARTÃO"));
    const ResultadoFechamento fechou = FechaRota(Conexao(), contado, esperado, AuditaComo);
    ASSERT_TRUE(fechou.gravado);
    const Fechamento& f = fechou.fechamento;
    EXPECT_GT(f.id, 0);
    EXPECT_TRUE(f.dataHora.isValid());
    EXPECT_TRUE(f.atual);
    EXPECT_EQ(f.esperado, contado.esperado);
    EXPECT_EQ(f.conferido, contado.conferido);
    EXPECT_EQ(f.Diferenca(0), M("0,0001"));
    EXPECT_EQ(f.comissao, M("122,925"));
    EXPECT_TRUE(f.comissaoRetida);
    EXPECT_EQ(f.despesasDinheiro, M("101,6"));
    EXPECT_EQ(f.depositos, M("95"));
    EXPECT_EQ(f.observacao, QStringLiteral("FALTOU 0,50 NO CARTÃO"));
    EXPECT_EQ(f.usuario, QStringLiteral("BETO"));
    // Cast to text, so the stored decimal is read without a floating conversion.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select cast(DiferencaPix as char) from fechamentos")).toString(),
              QStringLiteral("-90.0499"));
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from auditoria where Acao='ROTA FECHADA' and Tabela='fechamentos'"
                                   " and idRegistro=? and idRota=? and idUsuario=7 and Usuario='BETO'"),
                    {f.id, r.rota}),
              1);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from auditoria")), 1);

    // closed already (another workstation's screen did not know): nothing written
    const ResultadoFechamento deNovo = FechaRota(Conexao(), Contado(false, {}), esperado, AuditaComo);
    EXPECT_FALSE(deNovo.gravado);
    EXPECT_EQ(deNovo.fechamento.id, f.id);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from fechamentos")), 1);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from auditoria")), 1);
    // the other route is open
    EXPECT_FALSE(FechamentoAtual(Conexao(), r.outra));

    // Reopening keeps the row as history, no longer current, with who reopened it and when.
    ASSERT_TRUE(ReabreRota(Conexao(), f, 9, QStringLiteral("SUPER"), AuditaComo));
    EXPECT_FALSE(FechamentoAtual(Conexao(), r.rota));
    const std::optional<Fechamento> reaberto = FechamentoPorId(Conexao(), f.id);
    ASSERT_TRUE(reaberto);
    EXPECT_FALSE(reaberto->atual);
    EXPECT_TRUE(reaberto->reabertoEm.isValid());
    EXPECT_EQ(reaberto->reabertoPor, QStringLiteral("SUPER"));
    EXPECT_EQ(reaberto->conferido, f.conferido);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from auditoria where Acao='ROTA REABERTA' and idRegistro=?"), {f.id}), 1);
    // reopened meanwhile by another workstation: nothing written
    EXPECT_FALSE(ReabreRota(Conexao(), f, 9, QStringLiteral("SUPER"), AuditaComo));
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from auditoria")), 2);

    // closed again: both closings in the history, the newest first
    const ResultadoFechamento segundo = FechaRota(Conexao(), Contado(false, esperado.cobrancas), esperado, AuditaComo);
    ASSERT_TRUE(segundo.gravado);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from auditoria")), 3);
    Query historico;
    AbreHistorico(historico, r.rota);
    EXPECT_EQ(acertodb::Coluna(historico, QStringLiteral("id")),
              QStringList({QString::number(segundo.fechamento.id), QString::number(f.id)}));
    EXPECT_EQ(acertodb::Coluna(historico, QStringLiteral("Situacao")), QStringList({"ATUAL", "REABERTO"}));
    // 1303,49 without the commission withheld, then 1180,565 withheld. The older difference is
    // 0,0001 - 0,50 - 90,0499 = -90,5498.
    EXPECT_EQ(acertodb::Valores(historico, QStringLiteral("Esperado")),
              QStringList({"1303.4900", "1180.5650"}));
    EXPECT_EQ(acertodb::Valores(historico, QStringLiteral("Diferenca")).at(1), QStringLiteral("-90.5498"));
    // Coluna writes NULL as "null": the current closing was never reopened.
    EXPECT_EQ(acertodb::Coluna(historico, QStringLiteral("UsuarioReabriu")), QStringList({"null", "SUPER"}));

    // the key keeps one current closing per route whatever writes
    testdb::Exec(QStringLiteral("create temporary table copia as select * from fechamentos where Atual=1"));
    testdb::Exec(QStringLiteral("update copia set id=id+1000"));
    EXPECT_THROW(testdb::Exec(QStringLiteral("insert into fechamentos select * from copia")), DbError);
    testdb::Exec(QStringLiteral("drop temporary table copia"));
}

TEST_F(Fechamentos, AFailedStoreOrReopeningWritesNeitherTheClosingNorTheAuditRow)
{
    // Writes the audit row and then fails, so the audit row must be undone along with the closing.
    const auto falhaNaAuditoria = [](Connection& c, const RegistroAuditoria& reg) {
        AuditaComo(c, reg);
        throw DbError(QStringLiteral("falhou depois da auditoria"));
    };
    struct Caso {
        const char* nome;
        QString observacao;
        Auditor audita;
    };
    const Caso casos[] = {
        {"the closing refused by the server", QString(1001, QLatin1Char('X')), AuditaComo},
        {"the audit row fails", QStringLiteral("OK"), falhaNaAuditoria},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_THROW(FechaRota(Conexao(), Contado(false, {}, c.observacao), esperado, c.audita), DbError);
        // Neither the closing nor the audit row is left after either failure.
        EXPECT_EQ(Conta(QStringLiteral("select count(*) from fechamentos")), 0);
        EXPECT_EQ(Conta(QStringLiteral("select count(*) from auditoria")), 0);
    }

    const ResultadoFechamento fechou = FechaRota(Conexao(), Contado(false, {}), esperado, AuditaComo);
    ASSERT_TRUE(fechou.gravado);
    EXPECT_THROW(ReabreRota(Conexao(), fechou.fechamento, 9, QStringLiteral("SUPER"), falhaNaAuditoria), DbError);
    // A failed reopening leaves the closing current and only the closing's audit row.
    EXPECT_TRUE(FechamentoAtual(Conexao(), r.rota));
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from auditoria")), 1);
}

TEST_F(Fechamentos, TwoWorkstationsClosingTheRouteAtOnceMakeOneClosing)
{
    constexpr int kEstacoes = 2;
    std::atomic<int> prontas{0}, gravados{0}, recusados{0}, falhas{0};
    std::vector<std::thread> estacoes;
    const Fechamento f = Contado(false, {});
    for (int i = 0; i < kEstacoes; ++i)
        estacoes.emplace_back([&] {
            // a workstation has a connection of its own
            Connection conexao(testdb::Settings());
            conexao.run(QStringLiteral("select 1"), {});
            ++prontas;
            while (prontas < kEstacoes) std::this_thread::yield();
            try {
                (FechaRota(conexao, f, esperado, AuditaComo).gravado ? gravados : recusados)++;
            } catch (const DbError&) {
                ++falhas;
            }
            conexao.close();
        });
    for (std::thread& t : estacoes) t.join();
    // Exactly one closing is written; the other station is refused without an error.
    EXPECT_EQ(gravados, 1);
    EXPECT_EQ(recusados, 1);
    EXPECT_EQ(falhas, 0);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from fechamentos where idRota=?"), {r.rota}), 1);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from auditoria")), 1);
}

} // namespace
