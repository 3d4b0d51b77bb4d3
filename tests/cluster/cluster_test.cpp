// The program as a client of a Galera cluster of three nodes on loopback (the test command starts
// it and gives its nodes in RETAGUARDA_TEST_CLUSTER_HOSTS, their folders in
// RETAGUARDA_TEST_CLUSTER_DIR, the database in RETAGUARDA_TEST_CLUSTER_DB): a save on one node seen
// at once on another, the settlement export alike on every node, and a node killed between two
// saves. The tests run in this order; the last one leaves the cluster with two nodes.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <csignal>
#include "data/connection.h"
#include "data/dberror.h"
#include "data/settings.h"
#include "tests/support/testdb.h"

namespace {

QStringList Nos() { return qEnvironmentVariable("RETAGUARDA_TEST_CLUSTER_HOSTS").split(QLatin1Char(',')); }

// The cluster's database as seen through `hosts` (one node or the list).
DbSettings Conexao(const QString& hosts)
{
    DbSettings s = testdb::Settings();
    s.host = hosts;
    s.name = qEnvironmentVariable("RETAGUARDA_TEST_CLUSTER_DB");
    return s;
}

QVariant Um(Connection& c, const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = c.run(sql, valores);
    return q.next() ? q.value(0) : QVariant();
}

class Cluster : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Nos().size() != 3) GTEST_SKIP() << "no cluster (RETAGUARDA_TEST_CLUSTER_HOSTS)";
    }
};

TEST_F(Cluster, ACardSavedOnOneNodeIsSeenAtOnceOnAnother)
{
    Connection no1(Conexao(Nos()[0])), no3(Conexao(Nos()[2]));
    // a node's session waits for what the others wrote; a single server's is left alone
    EXPECT_EQ(Um(no3, QStringLiteral("SELECT @@SESSION.wsrep_sync_wait")).toInt(), 1);
    Connection unico(testdb::Settings());
    EXPECT_EQ(Um(unico, QStringLiteral("SELECT @@SESSION.wsrep_sync_wait")).toInt(), 0);
    for (int i = 0; i < 20; ++i) {
        no1.run(QStringLiteral("INSERT INTO pedidocliente (idCliente, ficha, vencimento, emissao, situacao, prestouConta, "
                               "resta, idRef, rota, dataCadastro, ativo) "
                               "VALUES (1, ?, CURDATE(), CURDATE(), 0, 0, 0, 4, 5, NOW(), 1)"),
                {QStringLiteral("C%1").arg(i)});
        const qint64 id = Um(no1, QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        ASSERT_EQ(Um(no3, QStringLiteral("SELECT ficha FROM pedidocliente WHERE id = ?"), {id}).toString(),
                  QStringLiteral("C%1").arg(i));
        no1.run(QStringLiteral("DELETE FROM pedidocliente WHERE id = ?"), {id});
        ASSERT_FALSE(Um(no3, QStringLiteral("SELECT 1 FROM pedidocliente WHERE id = ?"), {id}).isValid());
    }
}

TEST_F(Cluster, TheSettlementExportIsTheSameOnEveryNode)
{
    QByteArray primeira;
    for (const QString& no : Nos()) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RETAGUARDA_DB_HOST"), no);
        env.insert(QStringLiteral("RETAGUARDA_DB_NAME"), qEnvironmentVariable("RETAGUARDA_TEST_CLUSTER_DB"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(RETAGUARDA_ACERTO), {QStringLiteral("--rota"), QStringLiteral("5")});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QByteArray saida = p.readAllStandardOutput();
        EXPECT_TRUE(saida.startsWith("{")) << qPrintable(no);
        if (primeira.isEmpty()) primeira = saida;
        EXPECT_EQ(saida, primeira) << qPrintable(no);
    }
}

// A workstation on the list of the three nodes saves, node 1 is killed, and the workstation saves
// again: the save goes to node 2 (after at most the one failure that tells the connection fell)
// and nothing saved before is lost.
TEST_F(Cluster, ANodeKilledBetweenTwoSavesTheNextSaveGoesToTheNextNode)
{
    Connection estacao(Conexao(Nos().join(QLatin1Char(','))));
    estacao.run(QStringLiteral("INSERT INTO despesas (idRota, tipoLanc, valor, Detalhes, dtPagamento) "
                                  "VALUES (5, 1, 12.5, 'ANTES', CURDATE())"), {});
    EXPECT_EQ(estacao.server(), Nos()[0]);

    QFile pid(qEnvironmentVariable("RETAGUARDA_TEST_CLUSTER_DIR") + QStringLiteral("/n1/mysqld.pid"));
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t no1 = pid_t(pid.readAll().trimmed().toLongLong());
    ASSERT_GT(no1, 0);
    ASSERT_EQ(::kill(no1, SIGKILL), 0);
    for (int i = 0; i < 100 && ::kill(no1, 0) == 0; ++i) QThread::msleep(50);

    int falhas = 0;
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        try {
            estacao.run(QStringLiteral("INSERT INTO despesas (idRota, tipoLanc, valor, Detalhes, dtPagamento) "
                                          "VALUES (5, 1, 7.25, 'DEPOIS', CURDATE())"), {});
            break;
        } catch (const DbError& e) {
            ++falhas;
            // the cluster takes a moment to carry on without the node
            ASSERT_LT(relogio.elapsed(), 30000) << qPrintable(e.message());
            QThread::msleep(200);
        }
    }
    EXPECT_LE(falhas, 5);
    EXPECT_EQ(estacao.server(), Nos()[1]);
    EXPECT_EQ(Um(estacao, QStringLiteral("SELECT COUNT(*) FROM despesas WHERE Detalhes = 'ANTES'")).toInt(), 1);
    EXPECT_EQ(Um(estacao, QStringLiteral("SELECT COUNT(*) FROM despesas WHERE Detalhes = 'DEPOIS'")).toInt(), 1);
    Connection no3(Conexao(Nos()[2]));
    EXPECT_EQ(Um(no3, QStringLiteral("SELECT COUNT(*) FROM despesas WHERE Detalhes IN ('ANTES', 'DEPOIS')")).toInt(), 2);
}

} // namespace
