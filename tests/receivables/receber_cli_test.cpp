// retaguarda-receber, the built program, run against the suite's database: the exact JSON of the
// small book (tests/receivables/receberdb.h), for everyone and for one seller, and its exit status on
// a wrong command line (2) and on a database failure (1).
#include <gtest/gtest.h>
#include "tests/receivables/receberdb.h"
#include "tests/support/testdb.h"

namespace {

// Runs the built program, whose path is the RETAGUARDA_RECEBER string macro, with the given
// arguments against a database, the suite's own by default, and returns its exit status with its
// stdout and stderr.
acertodb::Execucao Executa(const QStringList& args, const QString& database = testdb::Settings().name)
{
    return acertodb::Executa(QStringLiteral(RETAGUARDA_RECEBER), args, database);
}

// The five age bands in the order the program prints them, each at zero with four decimals. The
// empty case below splices this array in through %1 rather than writing it out again.
const char kFaixasVazias[] = R"([{"faixa":"A VENCER","valor":"0.0000"},{"faixa":"1 A 30","valor":"0.0000"},)"
                             R"({"faixa":"31 A 60","valor":"0.0000"},{"faixa":"61 A 90","valor":"0.0000"},)"
                             R"({"faixa":"MAIS DE 90","valor":"0.0000"}])";

// The output is compared byte for byte, trailing newline included, so any change in key order,
// decimals, sorting or spacing fails here.
TEST(ReceberCli, ExactJsonOfTheBook)
{
    // The tables are emptied and refilled in a fixed order, so the ids in the expected JSON are
    // the ones listed in the header's table.
    receberdb::Carteira();
    struct Caso { QStringList args; QString json; };
    // Card 102 shows how the figures are built: valor 25 = 12.5 × 2; devolvido 12.5 for the
    // returned unit; pago 0.6 = 0.1 + 0.2 + 0.3 over all three payments. Its emAberto 5.5 is the
    // resta of the latest-dated payment, not 25 − 0.6 − 12.5. The bands follow diasAtraso: 0 and
    // negative ages give A VENCER (card 301 is due after kDia and shows 0), 30 gives 1 A 30, 31
    // gives 31 A 60, 90 gives 61 A 90, and 91 gives MAIS DE 90. The total is 7 + 115.5002 + 8.3334
    // + 2 = 132.8336.
    const Caso casos[] = {
        {{QStringLiteral("--data"), QStringLiteral("2024-06-30")},
         QString::fromUtf8(
             R"({"data":"2024-06-30","clientes":[)"
             R"({"idCliente":3,"nome":"Álvaro","cidade":"São José","emAberto":"7.0000","fichas":[)"
             R"({"id":8,"ficha":"301","rota":99,"idRef":99,"emissao":"2024-06-10","vencimento":"2024-07-10","valor":"7.0000",)"
             R"("pago":"0.0000","devolvido":"0.0000","emAberto":"7.0000","diasAtraso":0,"faixa":"A VENCER"}]},)"
             R"({"idCliente":1,"nome":"ANA","cidade":"FRANCA","emAberto":"115.5002","fichas":[)"
             R"({"id":4,"ficha":"104","rota":3,"idRef":3,"emissao":"2024-03-01","vencimento":"2024-03-31","valor":"10.0000",)"
             R"("pago":"0.0000","devolvido":"0.0000","emAberto":"10.0000","diasAtraso":91,"faixa":"MAIS DE 90"},)"
             R"({"id":2,"ficha":"102","rota":2,"idRef":2,"emissao":"2024-05-01","vencimento":"2024-05-31","valor":"25.0000",)"
             R"("pago":"0.6000","devolvido":"12.5000","emAberto":"5.5000","diasAtraso":30,"faixa":"1 A 30"},)"
             R"({"id":1,"ficha":"101","rota":1,"idRef":1,"emissao":"2024-05-31","vencimento":"2024-06-30","valor":"100.0002",)"
             R"("pago":"0.0000","devolvido":"0.0000","emAberto":"100.0002","diasAtraso":0,"faixa":"A VENCER"}]},)"
             R"({"idCliente":2,"nome":"BIA","cidade":"FRANCA","emAberto":"8.3334","fichas":[)"
             R"({"id":6,"ficha":"202","rota":3,"idRef":1,"emissao":"2024-03-02","vencimento":"2024-04-01","valor":"5.0000",)"
             R"("pago":"0.0000","devolvido":"0.0000","emAberto":"5.0000","diasAtraso":90,"faixa":"61 A 90"},)"
             R"({"id":5,"ficha":"201","rota":1,"idRef":1,"emissao":"2024-04-30","vencimento":"2024-05-30","valor":"4.5000",)"
             R"("pago":"1.1666","devolvido":"0.0000","emAberto":"3.3334","diasAtraso":31,"faixa":"31 A 60"}]},)"
             R"({"idCliente":4,"nome":"BIA","cidade":"RIBEIRÃO","emAberto":"2.0000","fichas":[)"
             R"({"id":9,"ficha":"401","rota":2,"idRef":2,"emissao":"2024-05-30","vencimento":"2024-06-29","valor":"2.0000",)"
             R"("pago":"0.0000","devolvido":"0.0000","emAberto":"2.0000","diasAtraso":1,"faixa":"1 A 30"}]}],)"
             R"("faixas":[{"faixa":"A VENCER","valor":"107.0002"},{"faixa":"1 A 30","valor":"7.5000"},)"
             R"({"faixa":"31 A 60","valor":"3.3334"},{"faixa":"61 A 90","valor":"5.0000"},)"
             R"({"faixa":"MAIS DE 90","valor":"10.0000"}],"total":"132.8336"})"
             "\n")},
        // the card's own seller: CARLOS's cards of ANA (DORA's customer) and one on EDU's route
        {{QStringLiteral("--data=2024-06-30"), QStringLiteral("--vendedor"), QStringLiteral("1")},
         QString::fromUtf8(
             R"({"data":"2024-06-30","clientes":[)"
             R"({"idCliente":1,"nome":"ANA","cidade":"FRANCA","emAberto":"100.0002","fichas":[)"
             R"({"id":1,"ficha":"101","rota":1,"idRef":1,"emissao":"2024-05-31","vencimento":"2024-06-30","valor":"100.0002",)"
             R"("pago":"0.0000","devolvido":"0.0000","emAberto":"100.0002","diasAtraso":0,"faixa":"A VENCER"}]},)"
             R"({"idCliente":2,"nome":"BIA","cidade":"FRANCA","emAberto":"8.3334","fichas":[)"
             R"({"id":6,"ficha":"202","rota":3,"idRef":1,"emissao":"2024-03-02","vencimento":"2024-04-01","valor":"5.0000",)"
             R"("pago":"0.0000","devolvido":"0.0000","emAberto":"5.0000","diasAtraso":90,"faixa":"61 A 90"},)"
             R"({"id":5,"ficha":"201","rota":1,"idRef":1,"emissao":"2024-04-30","vencimento":"2024-05-30","valor":"4.5000",)"
             R"("pago":"1.1666","devolvido":"0.0000","emAberto":"3.3334","diasAtraso":31,"faixa":"31 A 60"}]}],)"
             R"("faixas":[{"faixa":"A VENCER","valor":"100.0002"},{"faixa":"1 A 30","valor":"0.0000"},)"
             R"({"faixa":"31 A 60","valor":"3.3334"},{"faixa":"61 A 90","valor":"5.0000"},)"
             R"({"faixa":"MAIS DE 90","valor":"0.0000"}],"total":"108.3336"})"
             "\n")},
        // nobody owes: the five bands all the same
        {{QStringLiteral("--data"), QStringLiteral("2024-06-30"), QStringLiteral("--vendedor"), QStringLiteral("42")},
         QStringLiteral(R"({"data":"2024-06-30","clientes":[],"faixas":%1,"total":"0.0000"})").arg(QLatin1String(kFaixasVazias))
             + QLatin1Char('\n')},
    };
    // SCOPED_TRACE tags each failure with its command line. The ASSERT ends only the current case
    // and prints the program's stderr. On success stderr must be empty, and stdout is decoded as
    // UTF-8 because names like Álvaro carry accents.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const acertodb::Execucao run = Executa(c.args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty());
        EXPECT_EQ(QString::fromUtf8(run.out), c.json);
    }
}

// Each wrong command line must exit 2 with its message on stderr. --help exits 0, and a database
// that cannot be opened exits 1 with the server's text.
TEST(ReceberCli, WrongCommandLineExitsTwoAndDatabaseFailureExitsOne)
{
    // An empty book is enough here: none of these cases reaches any rows.
    acertodb::Limpa();
    struct Caso { QStringList args; QString database; int status; const char* mensagem; };
    const QString data = QStringLiteral("--data=2024-06-30");
    // A wrong format (30/06/2024) and an impossible date (2024-02-30) give the same message as a
    // missing date. A non-numeric seller, the unknown --rota option and a stray positional
    // argument are each named back in their message.
    const Caso casos[] = {
        {{}, {}, 2, "Informe a data"},
        {{QStringLiteral("--data"), QStringLiteral("30/06/2024")}, {}, 2, "Informe a data"},
        {{QStringLiteral("--data"), QStringLiteral("2024-02-30")}, {}, 2, "Informe a data"},
        {{data, QStringLiteral("--vendedor"), QStringLiteral("CARLOS")}, {}, 2, "Vendedor inválido: CARLOS."},
        {{data, QStringLiteral("--rota"), QStringLiteral("1")}, {}, 2, "Opção desconhecida: rota."},
        {{data, QStringLiteral("extra")}, {}, 2, "Argumento inesperado: extra."},
        {{QStringLiteral("--help")}, {}, 0, ""},
        // the server's own text
        {{data}, QStringLiteral("retaguarda_nao_existe"), 1, "retaguarda_nao_existe"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // An empty database field stands for the suite's own database. Only the last case points
        // at a database name that is not there.
        const acertodb::Execucao run = Executa(c.args, c.database.isEmpty() ? testdb::Settings().name : c.database);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(QString::fromUtf8(c.mensagem))) << run.err.toStdString();
        // A failing run must print nothing on stdout. The --help output is not checked.
        if (c.status != 0) {
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
}

} // namespace
