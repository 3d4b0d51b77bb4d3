// The connection: opened by the first statement, reported once when lost, back at the next one.
#include <gtest/gtest.h>
#include <functional>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>
#include "data/auditoria.h"
#include "data/datamodule.h"
#include "data/dberror.h"
#include "data/mensagemservidor.h"
#include "data/query.h"
#include "data/settings.h"
#include "data/transaction.h"
#include "tests/support/testdb.h"

namespace {

// Reads the count through the alias n. The table name is joined into the SQL text, not bound, so
// only fixed names from this file are passed.
int count(const QString& table)
{
    Query q;
    q.SQL.Add(QStringLiteral("select count(*) as n from ") + table);
    q.Open();
    return q.FieldByName(QStringLiteral("n")).AsInteger();
}

TEST(Connection, OpensAtTheFirstStatement)
{
    // Building the data module does not connect; the first Open does. The session it opens has
    // ONLY_FULL_GROUP_BY off and utf8mb4 as the connection character set.
    TDataModule1 module(testdb::Settings());
    EXPECT_FALSE(module.UniConnection1.isOpen());
    Query q(nullptr, &module.UniConnection1);
    q.SQL.Add(QStringLiteral("select @@session.sql_mode as m, @@character_set_connection as cs"));
    q.Open();
    EXPECT_TRUE(module.UniConnection1.isOpen());
    EXPECT_FALSE(q.FieldByName(QStringLiteral("m")).AsString().contains(QStringLiteral("ONLY_FULL_GROUP_BY")));
    EXPECT_EQ(q.FieldByName(QStringLiteral("cs")).AsString(), QStringLiteral("utf8mb4"));
}

// The failures an office meets are said in Portuguese; the server's own text stays beside them
// (never a password), and the error number is kept.
TEST(Connection, CommonFailuresAreSaidInPortugueseWithTheServersTextBeside)
{
    const DbSettings base = testdb::Settings();
    // a second session holds a row, so that the first waits for it
    Connection outra(base);
    // A second session starts a transaction and updates row 1 without committing, so it holds the
    // row lock that the lock case waits on. The scope guard rolls it back if a failure leaves the
    // case early.
    outra.run(QStringLiteral("create table if not exists trava_teste (id int primary key) engine=InnoDB"), {});
    outra.run(QStringLiteral("insert ignore into trava_teste values (1)"), {});
    outra.run(QStringLiteral("start transaction"), {});
    outra.run(QStringLiteral("update trava_teste set id = 1 where id = 1"), {});
    auto solta = qScopeGuard([&] { outra.run(QStringLiteral("rollback"), {}); });
    // Each case either changes a copy of the settings or runs its statements on a good connection.
    // codigo is the server error number expected, or 0 where more than one can come. doServidor is
    // a piece of the server's own text that serverText must contain.
    struct Caso {
        const char* nome;
        std::function<void(DbSettings&)> ajuste;
        QStringList comandos;
        int codigo;
        QString mensagem;
        const char* doServidor;
    };
    const QString atualizar = QStringLiteral("O banco de dados precisa ser atualizado: peça ao responsável para rodar "
                                             "retaguarda-admin atualizar.");
    // A missing table and a missing column both give the same text about a schema to update. The
    // read-only case writes inside a read-only transaction, and the lock case lowers the lock wait
    // to one second so the update blocked by the other session fails quickly.
    const Caso casos[] = {
        {"senha", [](DbSettings& s) { s.password = QStringLiteral("senha-errada-123"); }, {QStringLiteral("select 1")},
         1045, QStringLiteral("O servidor recusou o usuário \"%1\" ou a senha do banco de dados.").arg(base.user),
         "Access denied"},
        {"banco", [](DbSettings& s) { s.name = QStringLiteral("banco_que_nao_ha"); }, {QStringLiteral("select 1")},
         1049, QStringLiteral("O banco de dados \"banco_que_nao_ha\" não existe no servidor %1.").arg(base.host),
         "Unknown database"},
        {"servidor", [](DbSettings& s) { s.port = 1; }, {QStringLiteral("select 1")}, 0,  // 2002 or 2003
         QStringLiteral("Não foi possível conectar ao servidor %1 na porta 1: nenhum servidor de banco de dados "
                        "respondeu. Verifique o servidor, a porta e se o servidor está ligado.").arg(base.host),
         "Can't connect"},
        {"tabela", nullptr, {QStringLiteral("select * from tabela_que_nao_ha")}, 1146, atualizar, "doesn't exist"},
        {"coluna", nullptr, {QStringLiteral("select coluna_que_nao_ha from usuarios")}, 1054, atualizar, "Unknown column"},
        {"leitura", nullptr, {QStringLiteral("start transaction read only"), QStringLiteral("insert into trava_teste values (2)")},
         1792, QStringLiteral("O servidor do banco de dados está somente para leitura: nada foi gravado."), "READ ONLY"},
        {"trava", nullptr, {QStringLiteral("set session innodb_lock_wait_timeout = 1"),
                            QStringLiteral("update trava_teste set id = 1 where id = 1")},
         1205, QStringLiteral("Outra estação está gravando os mesmos dados e não os liberou a tempo: nada foi gravado. "
                              "Tente novamente em instantes."), "Lock wait timeout"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DbSettings s = base;
        if (c.ajuste) c.ajuste(s);
        // Each case gets its own Connection, so a refused login or a lost session does not carry
        // over to the next one.
        Connection conexao(s);
        try {
            for (const QString& comando : c.comandos) conexao.run(comando, {});
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            if (c.codigo) EXPECT_EQ(e.code(), c.codigo);
            EXPECT_EQ(e.message(), c.mensagem);
            EXPECT_TRUE(e.serverText().contains(QString::fromLatin1(c.doServidor), Qt::CaseInsensitive))
                << qPrintable(e.serverText());
            // The wrong password from the first case must appear nowhere in the full error text.
            EXPECT_FALSE(e.fullText().contains(QStringLiteral("senha-errada-123")));
        }
    }
    // The lock is released by an explicit rollback before the table is dropped, and the guard is
    // dismissed so it does not roll back a second time.
    solta.dismiss();
    outra.run(QStringLiteral("rollback"), {});
    outra.run(QStringLiteral("drop table trava_teste"), {});
}

// The host setting is split on commas, with spaces trimmed and empty entries skipped. An entry
// without a port gets s.port, and IPv6 addresses come out bracketed with their port whether or not
// they were bracketed.
TEST(Connection, TheHostSettingListsServersEachWithItsPort)
{
    DbSettings s;
    s.port = 3306;
    struct Caso { const char* host; QStringList servidores; };
    const Caso casos[] = {
        {"10.0.0.1", {"10.0.0.1:3306"}},
        {"10.0.0.1:3307", {"10.0.0.1:3307"}},
        {"10.0.0.1, 10.0.0.2:3307 ,,db3", {"10.0.0.1:3306", "10.0.0.2:3307", "db3:3306"}},
        {"[::1]:3308,::1,[fe80::1]", {"[::1]:3308", "[::1]:3306", "[fe80::1]:3306"}},
    };
    for (const Caso& c : casos) {
        s.host = QString::fromLatin1(c.host);
        QStringList lidos;
        for (const DbServer& d : DbServers(s)) lidos << d.text();
        EXPECT_EQ(lidos, c.servidores) << c.host;
    }
    // A non-numeric port, port 0, a port above 65535, an unclosed bracket or text after the
    // bracket all make DbServers throw DbError.
    for (const char* errado : {"10.0.0.1:porta", "10.0.0.1:0", "10.0.0.1:70000", "[::1", "[::1]x"}) {
        s.host = QString::fromLatin1(errado);
        EXPECT_THROW(DbServers(s), DbError) << errado;
    }
}

// A server of the list that takes no connection is passed over for the next; the connection says
// which one it is on. A single "host:port" is a server with its port.
TEST(Connection, TheFirstServerOfTheListThatAnswersTakesTheConnection)
{
    const DbSettings base = testdb::Settings();
    // aqui is the reachable server as host:port. Each list below must end up connected to it, and
    // server() reports it only after the first statement.
    const QString aqui = QStringLiteral("%1:%2").arg(base.host).arg(base.port);
    struct Caso { QString host; int porta; };
    const Caso casos[] = {
        {aqui, 1},                                                           // the port in the entry wins
        {QStringLiteral("%1:1,").arg(base.host) + aqui, base.port},          // the first refuses
        {QStringLiteral("servidor-que-nao-ha.invalid,") + aqui, base.port},  // the first is no host
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.host));
        DbSettings s = base;
        s.host = c.host;
        s.port = c.porta;
        Connection conexao(s);
        EXPECT_EQ(conexao.server(), QString());
        QSqlQuery q = conexao.run(QStringLiteral("select 1"), {});
        EXPECT_TRUE(q.next());
        EXPECT_EQ(conexao.server(), aqui);
    }
    // none answers: one error that names them all
    DbSettings s = base;
    // Both ports refuse, so the single error lists the two entries in their order and counts as a
    // lost connection.
    s.host = QStringLiteral("%1:1,%1:2").arg(base.host);
    Connection conexao(s);
    try {
        conexao.run(QStringLiteral("select 1"), {});
        ADD_FAILURE() << "connected";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nenhum dos servidores do banco de dados respondeu (%1:1, %1:2).").arg(base.host));
        EXPECT_TRUE(e.connectionLost());
    }
}

// Numbers the server uses for more than one failure are named only for the one meant.
TEST(Connection, NumbersOfSeveralMeaningsAreNamedOnlyForTheOneMeant)
{
    DbSettings s;
    s.host = QStringLiteral("10.0.0.2");
    struct Caso { int codigo; const char* texto; bool nomeado; };
    const Caso casos[] = {
        {1047, "WSREP has not yet prepared node for application use", true},
        {1047, "Unknown command", false},
        {1290, "The MariaDB server is running with the --read-only option so it cannot execute this statement", true},
        {1290, "The MariaDB server is running with the --secure-file-priv option", false},
    };
    for (const Caso& c : casos) {
        // No connection is made here. An empty result means the number and text are not named, so
        // the same number gives a message only when the server text matches.
        const QString m = MensagemDoServidor(c.codigo, QString::fromLatin1(c.texto), s);
        EXPECT_EQ(!m.isEmpty(), c.nomeado) << c.texto;
    }
    // The message for a node cut off from the others names the host taken from the settings.
    EXPECT_TRUE(MensagemDoServidor(1047, QStringLiteral("WSREP has not yet prepared node"), s)
                    .startsWith(QStringLiteral("O servidor 10.0.0.2 está separado dos outros servidores")));
}

TEST(Connection, UnreachableServerFailsQuickly)
{
    DbSettings s = testdb::Settings();
    s.port = 1;  // nothing listens there
    Connection c(s);
    // Port 1 refuses, and the failure comes back as a DbError from the first statement.
    EXPECT_THROW(c.run(QStringLiteral("select 1"), {}), DbError);
}

TEST(Connection, ServerStoppedUnderAnOpenConnection)
{
    // Cases that stop, freeze or change the server skip themselves when the support code says it
    // cannot control it.
    if (!testdb::CanControlServer()) GTEST_SKIP() << "the test server is not ours to stop";
    testdb::Clear({QStringLiteral("fornecedores")});
    Query ins;
    ins.SQL.Add(QStringLiteral("insert into fornecedores (nome) values (:n)"));
    ins.ParamByName(QStringLiteral("n")).SetAsString(QStringLiteral("GRAVADO ANTES"));
    // The row is written and counted before the stop, so the count after the restart shows the
    // reconnect reaches the same data.
    ins.ExecSQL();
    EXPECT_EQ(count(QStringLiteral("fornecedores")), 1);

    testdb::StopServer();
    try {
        count(QStringLiteral("fornecedores"));
        ADD_FAILURE() << "no error with the server stopped";
    } catch (const DbError& e) {
        // The first statement after the stop throws a DbError marked as a lost connection.
        EXPECT_TRUE(e.connectionLost());
        EXPECT_FALSE(e.message().isEmpty());
    }
    // still down: each statement reports the failure, none hangs
    EXPECT_THROW(count(QStringLiteral("fornecedores")), DbError);

    testdb::StartServer();
    EXPECT_EQ(count(QStringLiteral("fornecedores")), 1);  // reconnected; the committed row is there
}

TEST(Connection, AFrozenServerIsReportedOnceAndTheNextStatementConnectsAgain)
{
    if (!testdb::CanControlServer()) GTEST_SKIP() << "the test server is not ours to stop";
    testdb::Clear({QStringLiteral("fornecedores")});
    DbSettings s = testdb::Settings();
    s.timeout = 3;  // the program's default is 30 s; the same path, shorter
    Connection c(s);
    // The insert opens the connection before the freeze, so the timeout below happens on an open
    // session.
    c.run(QStringLiteral("insert into fornecedores (nome) values ('ANTES')"), {});

    testdb::FreezeServer();
    // The guard thaws the server if an assertion leaves early; it is dismissed after the explicit
    // thaw.
    auto thaw = qScopeGuard([] { testdb::ThawServer(); });
    QElapsedTimer waited;
    waited.start();
    try {
        c.run(QStringLiteral("select count(*) from fornecedores"), {});
        ADD_FAILURE() << "an answer from a frozen server";
    } catch (const DbError& e) {
        // The message carries the timeout from the settings, 3 s here.
        EXPECT_EQ(e.message(), QStringLiteral("O servidor não respondeu em 3 s"));
        EXPECT_TRUE(e.connectionLost());
    }
    // The wait is recorded as a property in the report and not checked against any bound.
    RecordProperty("frozen_server_wait_ms", int(waited.elapsed()));
    EXPECT_FALSE(c.isOpen());  // given up: the next statement connects again
    testdb::ThawServer();
    thaw.dismiss();

    QSqlQuery q = c.run(QStringLiteral("select count(*) from fornecedores"), {});
    ASSERT_TRUE(q.next());
    // A count of 1 is the row inserted before the freeze, read on the new session.
    EXPECT_EQ(q.value(0).toInt(), 1);
}

// Connecting waits as long as a statement would, and a server that does not answer the greeting is
// reported in the same words: the first statement gave up on it, and so does the reconnect.
TEST(Connection, AReconnectToAStillFrozenServerIsReportedLikeTheStatement)
{
    if (!testdb::CanControlServer()) GTEST_SKIP() << "the test server is not ours to stop";
    DbSettings s = testdb::Settings();
    s.timeout = 3;
    Connection c(s);
    c.run(QStringLiteral("select 1"), {});

    testdb::FreezeServer();
    auto thaw = qScopeGuard([] { testdb::ThawServer(); });
    // The same statement runs twice while frozen, first on the open session and then on the
    // reconnect it forces. Both give the same timeout message and leave the connection closed.
    for (const char* step : {"the open connection", "the reconnect"}) {
        SCOPED_TRACE(step);
        try {
            c.run(QStringLiteral("select 1"), {});
            ADD_FAILURE() << "an answer from a frozen server";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("O servidor não respondeu em 3 s")) << qPrintable(e.message());
            EXPECT_TRUE(e.connectionLost());
        }
        EXPECT_FALSE(c.isOpen());
    }
    testdb::ThawServer();
    thaw.dismiss();
    // Once thawed, the same Connection connects again without being rebuilt.
    EXPECT_NO_THROW(c.run(QStringLiteral("select 1"), {}));
}

// A COMMIT the frozen server did not answer is applied when it wakes: the error says the outcome is
// unknown, nothing is sent to take it back, and once the connection is back the transaction's audit
// row tells it was committed.
TEST(Connection, ACommitTheFrozenServerDidNotAnswerIsLookedUpOnceItIsBack)
{
    if (!testdb::CanControlServer()) GTEST_SKIP() << "the test server is not ours to stop";
    testdb::Clear({QStringLiteral("despesas"), QStringLiteral("auditoria")});
    DbSettings s = testdb::Settings();
    s.timeout = 3;
    Connection c(s);
    quint64 number = 0;
    {
        // The insert and its audit row share one transaction, so the audit row appears only if the
        // commit took effect.
        Transaction t(c);
        c.run(QStringLiteral("insert into despesas (idRota, valor, Detalhes) values (3, 10.5, 'PEDÁGIO')"), {});
        RegistraAuditoria(c, {QStringLiteral("DESPESA INCLUIDA"), QStringLiteral("despesas"), 1, 3, QString(),
                              QStringLiteral("valor=10,5")},
                          1, QStringLiteral("ANA"));
        testdb::FreezeServer();
        auto thaw = qScopeGuard([] { testdb::ThawServer(); });
        try {
            // The commit is sent while frozen. The error marks the outcome as unknown, appends
            // UnknownWriteMessage to the timeout text, and check() gives a nonzero number naming
            // this write.
            t.Commit();
            ADD_FAILURE() << "a frozen server committed";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.outcomeUnknown());
            EXPECT_EQ(e.message(), QStringLiteral("O servidor não respondeu em 3 s. ") + UnknownWriteMessage());
            number = e.check();
        }
    }
    EXPECT_NE(number, 0u);
    testdb::ThawServer();
    // Polls up to 400 times at 25 ms, about 10 s, for the audit row the woken server commits on
    // its own.
    for (int i = 0; i < 400 && testdb::Scalar(QStringLiteral("select count(*) from auditoria")).toInt() == 0; ++i)
        QThread::msleep(25);  // the woken server commits what it had received

    c.run(QStringLiteral("select 1"), {});
    // The next statement reconnects and looks up the pending write. takeChecked returns exactly
    // that one write, with the same number, the audit action and Done.
    const QVector<CheckedWrite> told = c.takeChecked();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].number, number);
    EXPECT_EQ(told[0].what, QStringLiteral("DESPESA INCLUIDA"));
    EXPECT_EQ(told[0].outcome, WriteOutcome::Done);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from despesas")).toInt(), 1);
}

TEST(Connection, AServerThatDefaultsToOtherQuotingRulesIsPutRight)
{
    if (!testdb::CanControlServer()) GTEST_SKIP() << "the server's modes are not ours to change";
    testdb::Clear({QStringLiteral("fornecedores")});
    // The global sql_mode is saved first, and the guard puts it back, since a global change
    // outlives the case.
    const QString before = testdb::Scalar(QStringLiteral("select @@global.sql_mode")).toString();
    // The appended modes change how quotes and backslashes are read, and new sessions start with
    // them.
    testdb::Exec(QStringLiteral("set global sql_mode = concat(@@global.sql_mode, ',NO_BACKSLASH_ESCAPES,ANSI')"));
    auto restore = qScopeGuard([&] { testdb::Exec(QStringLiteral("set global sql_mode = ?"), {before}); });
    Connection c(testdb::Settings());
    // The text mixes a backslash, quotes and a comment marker. Bound as a parameter, it must be
    // stored and matched back unchanged, and the session's mode must have both quoting modes
    // removed.
    const QString text = QStringLiteral("\\' or \"1\"=\"1\" -- ");
    c.run(QStringLiteral("insert into fornecedores (nome) values (?)"), {text});
    QSqlQuery q = c.run(QStringLiteral("select nome, @@session.sql_mode from fornecedores where nome = ?"), {text});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), text);
    EXPECT_FALSE(q.value(1).toString().contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
    EXPECT_FALSE(q.value(1).toString().contains(QStringLiteral("ANSI_QUOTES")));
}

} // namespace
