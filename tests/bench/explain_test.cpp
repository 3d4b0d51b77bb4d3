// Every statement the settlement search and the connections monitor send, as the server plans it
// on a business of realistic size: none reads a large table whole (every row, or a whole index
// where the condition could seek into it). A missing index shows here, not at a customer's.
#include <gtest/gtest.h>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlRecord>
#include "bench/capture.h"
#include "bench/generator.h"
#include "data/sqlscanner.h"
#include "frame/conexoes.h"
#include "settlement/calc/acerto.h"
#include "tests/support/testdb.h"

namespace {

// 10 000 customers, 100 sellers, 500 routes (one of 600 cards): where a seek into an index pays
// off. Made without the connection log, which the monitor's own case below carries.
constexpr int kEscala = 10;
// The monitor's case of the benchmarks: 300 sellers, 1 000 000 log rows.
constexpr int kVendedores = 300, kLinhasDoLog = 1000000;

const QStringList kGrandes = {QStringLiteral("estoqueficha"), QStringLiteral("pedidocliente"),
                              QStringLiteral("prestacaoconta"), QStringLiteral("recolhimentomercadoria"),
                              QStringLiteral("logconexao")};

// The names the plan may show for the large tables in `statement`: their own and their aliases.
QStringList NomesDasGrandes(const QString& statement)
{
    static const QStringList naoAlias = {
        QStringLiteral("on"), QStringLiteral("where"), QStringLiteral("join"), QStringLiteral("inner"),
        QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("cross"), QStringLiteral("natural"),
        QStringLiteral("straight_join"), QStringLiteral("group"), QStringLiteral("order"), QStringLiteral("limit"),
        QStringLiteral("having"), QStringLiteral("union"), QStringLiteral("using"), QStringLiteral("use"),
        QStringLiteral("force"), QStringLiteral("ignore"), QStringLiteral("for"), QStringLiteral("lock"),
        QStringLiteral("window"), QStringLiteral("partition")};
    std::vector<sql::Token> palavras;
    for (const sql::Token& t : sql::Tokenize(statement))
        if (t.kind != sql::Tok::Blank && t.kind != sql::Tok::Comment) palavras.push_back(t);
    auto texto = [&](size_t i) {
        QString s = sql::TextOf(statement, palavras[i]).toString();
        if (palavras[i].kind == sql::Tok::Quoted && s.startsWith(QLatin1Char('`'))) s = s.mid(1, s.size() - 2);
        return s;
    };
    QStringList nomes = kGrandes;
    for (size_t i = 0; i + 1 < palavras.size(); ++i) {
        if (!kGrandes.contains(texto(i), Qt::CaseInsensitive)) continue;
        size_t j = i + 1;
        if (sql::IsWord(statement, palavras[j], QLatin1String("as")) && j + 1 < palavras.size()) ++j;
        const bool nome = palavras[j].kind == sql::Tok::Word ||
                          (palavras[j].kind == sql::Tok::Quoted && texto(j) != sql::TextOf(statement, palavras[j]));
        if (nome && !naoAlias.contains(texto(j), Qt::CaseInsensitive)) nomes << texto(j);
    }
    return nomes;
}

// The plan rows of the statements that read a large table whole, each with its statement.
QStringList Varreduras(Connection& c, const QStringList& statements)
{
    QStringList achadas;
    for (const QString& s : statements) {
        if (!s.startsWith(QLatin1String("select"), Qt::CaseInsensitive)) continue;
        const QStringList grandes = NomesDasGrandes(s);
        QSqlQuery plano = c.run(QStringLiteral("EXPLAIN ") + s, {});
        const int tabela = plano.record().indexOf(QStringLiteral("table"));
        const int tipo = plano.record().indexOf(QStringLiteral("type"));
        while (plano.next()) {
            const QString t = plano.value(tabela).toString(), tp = plano.value(tipo).toString();
            if (grandes.contains(t, Qt::CaseInsensitive) && (tp == QLatin1String("ALL") || tp == QLatin1String("index")))
                achadas << QStringLiteral("%1 lida inteira (%2) em: %3").arg(t, tp, s.simplified());
        }
    }
    return achadas;
}

// Statistics as a database in use has them (after bulk loading the server would settle them later).
void Analisa()
{
    testdb::Exec(QStringLiteral("ANALYZE TABLE ") + kGrandes.join(QLatin1String(", ")) +
                 QStringLiteral(", usuarios, rotas, clientes, produtos, estoquerota, despesas"));
}

// Which large tables the statements name at all: the check above must have had them to look at.
QStringList Citadas(const QStringList& statements)
{
    QStringList citadas;
    for (const QString& t : kGrandes)
        if (std::any_of(statements.begin(), statements.end(), [&](const QString& s) { return s.contains(t, Qt::CaseInsensitive); }))
            citadas << t;
    return citadas;
}

TEST(Planos, PesquisaDoAcertoNaoLeTabelaGrandeInteira)
{
    testdb::Clear();
    GenerateData(testdb::Admin(), kEscala, false);
    Analisa();
    Connection& c = testdb::Admin();
    const QStringList statements = CapturedStatements(c, [&] {
        Acerto acerto(&c);
        acerto.Dia = QDate(2026, 11, 15);  // a day the big route issued cards
        acerto.AbrirRotas();
        for (int rota : {BigRoute(kEscala), TypicalRoute(kEscala)}) {
            ASSERT_TRUE(acerto.SelecionaRota(rota));
            acerto.Pesquisar();
            ASSERT_GT(acerto.qryPedidos.RecordCount(), 0);
            ASSERT_GT(acerto.qryCobrancas.RecordCount(), 0);
            ASSERT_GT(acerto.qryCliDev.RecordCount(), 0);
        }
    });
    EXPECT_EQ(Citadas(statements), kGrandes.mid(0, 4));
    const QStringList achadas = Varreduras(c, statements);
    EXPECT_TRUE(achadas.isEmpty()) << qPrintable(achadas.join(QLatin1String("\n")));
}

TEST(Planos, MonitorDeConexoesNaoLeOLogInteiro)
{
    testdb::Clear();
    GenerateMonitorData(testdb::Admin(), kVendedores, kLinhasDoLog);
    Analisa();
    Connection& c = testdb::Admin();
    QVector<Conexao> lidas;
    const QStringList statements = CapturedStatements(c, [&] { lidas = LerConexoes(c); });
    ASSERT_EQ(lidas.size(), kVendedores);
    EXPECT_TRUE(Citadas(statements).contains(QStringLiteral("logconexao")));
    const QStringList achadas = Varreduras(c, statements);
    EXPECT_TRUE(achadas.isEmpty()) << qPrintable(achadas.join(QLatin1String("\n")));
}

// The check itself: a plan that reads a large table whole is found, under its alias too.
TEST(Planos, VarreduraEAchadaTambemPeloApelido)
{
    testdb::Clear();
    GenerateMonitorData(testdb::Admin(), 3, 3000);
    Analisa();
    const QStringList achadas = Varreduras(testdb::Admin(), {
        QStringLiteral("select * from logconexao where versao = '3.1'"),
        QStringLiteral("select l.id from usuarios u join `logconexao` as l on l.versao = u.nome"),
        QStringLiteral("select versao from logconexao where id between 10 and 20")});
    ASSERT_EQ(achadas.size(), 2) << qPrintable(achadas.join(QLatin1String("\n")));
    EXPECT_TRUE(achadas[0].startsWith(QLatin1String("logconexao lida inteira (ALL)")));
    EXPECT_TRUE(achadas[1].startsWith(QLatin1String("l lida inteira")));
}

// Every index of the suite's tables: "table.index" -> its columns in order.
QMap<QString, QString> Indices()
{
    QMap<QString, QString> indices;
    QSqlQuery q = testdb::Admin().run(
        QStringLiteral("select table_name, index_name, group_concat(column_name order by seq_in_index) "
                       "from information_schema.statistics where table_schema = database() "
                       "group by table_name, index_name"), {});
    while (q.next()) indices.insert(q.value(0).toString() + QLatin1Char('.') + q.value(1).toString(), q.value(2).toString());
    return indices;
}

// The upgrade script as the command-line client runs it, one statement at a time.
void RodaAtualizacao()
{
    QFile f(QStringLiteral(RETAGUARDA_SOURCE_DIR "/data/upgrade-indices.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(f.readAll());
    texto.remove(QRegularExpression(QStringLiteral("^--[^\\n]*\\n"), QRegularExpression::MultilineOption));
    for (const QString& s : texto.split(QLatin1Char(';')))
        if (!s.trimmed().isEmpty()) testdb::Exec(s.trimmed());
}

// A database made before the indexes gets the missing ones; one the table has under another name
// is kept, and a second run changes nothing.
TEST(Planos, AtualizacaoCriaSoOsIndicesQueFaltam)
{
    testdb::Clear();
    QMap<QString, QString> esperado = Indices();
    ASSERT_EQ(esperado.value(QStringLiteral("logconexao.ix_logconexao_vendedor")), QStringLiteral("idRef,id"));
    testdb::Exec(QStringLiteral("ALTER TABLE pedidocliente DROP INDEX ix_pedido_rota, ADD INDEX rota_antiga (rota)"));
    for (const char* t : {"logconexao DROP INDEX ix_logconexao_vendedor", "prestacaoconta DROP INDEX ix_prestacao_rota",
                          "recolhimentomercadoria DROP INDEX ix_recolhimento_rota", "estoqueficha DROP INDEX ix_estoqueficha_pedido"})
        testdb::Exec(QStringLiteral("ALTER TABLE ") + QLatin1String(t));
    esperado.remove(QStringLiteral("pedidocliente.ix_pedido_rota"));
    esperado.insert(QStringLiteral("pedidocliente.rota_antiga"), QStringLiteral("rota"));
    RodaAtualizacao();
    EXPECT_EQ(Indices(), esperado);
    RodaAtualizacao();
    EXPECT_EQ(Indices(), esperado);
    testdb::Exec(QStringLiteral("ALTER TABLE pedidocliente DROP INDEX rota_antiga, ADD INDEX ix_pedido_rota (rota, idRef)"));
}

} // namespace
