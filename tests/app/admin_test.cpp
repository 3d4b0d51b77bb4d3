// retaguarda-admin run as the person who keeps the server would, in a process of its own, on
// databases of the suite; and the program's own check of the structure at start.
#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include "app/program.h"
#include "data/datamodule.h"
#include "data/estrutura.h"
#include "data/scriptsql.h"
#include "data/upgrades.h"
#include "registers/tfrmcadcliente.h"
#include "registers/tfrmcadfornecedor.h"
#include "registers/tfrmcadproduto.h"
#include "tests/frame/framedriver.h"
#include "tests/support/screendriver.h"

namespace {

// The data folder of the source tree, which holds schema.sql and the upgrade-*.sql scripts that
// the tool and these tests read.
const QString kDados = QStringLiteral(RETAGUARDA_SOURCE_DIR "/data");

// The status stays -1 when the tool did not exit normally, for example when it crashed or was
// killed on timeout.
struct Saida {
    int status = -1;
    QString out, err;
};

// The tool on database `banco`, with `entrada` on its standard input (a pipe, not a terminal).
Saida Admin(const QString& banco, const QStringList& args, const QByteArray& entrada = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the database name is changed; the rest of the environment is inherited, so each call
    // can aim at its own database.
    env.insert(QStringLiteral("RETAGUARDA_DB_NAME"), banco);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RETAGUARDA_ADMIN), args);
    // All the input is written and then the channel is closed, so the tool sees the end of its
    // input. An empty `entrada` therefore reads as no line at all.
    p.write(entrada);
    p.closeWriteChannel();
    // Waits up to 300000 ms (five minutes). On timeout the process is killed and reaped; a killed
    // process does not end normally, so its status is -1.
    if (!p.waitForFinished(300000)) { p.kill(); p.waitForFinished(); }
    Saida s;
    s.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

QString Suite() { return testdb::Settings().name; }

// Lower-cased and sorted, so table lists compare regardless of case and order.
QStringList Nomes(const QVector<estrutura::Tabela>& tabelas)
{
    QStringList nomes;
    for (const auto& t : tabelas) nomes << t.nome.toLower();
    nomes.sort();
    return nomes;
}

QString LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    // An EXPECT rather than an ASSERT: a missing file yields an empty string, and the caller's
    // comparisons then fail with the path already reported.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(caminho);
    return QString::fromUtf8(f.readAll());
}

TEST(Admin, CommandLine)
{
    // Each case gives the arguments, the exit status and a text that must appear in stdout and
    // stderr together. Usage errors exit with 2, a failed run with 1, and help with 0.
    struct Caso { QStringList args; int status; const char* diz; };
    const Caso casos[] = {
        {{QStringLiteral("--help")}, 0, "Uso: retaguarda-admin"},
        {{}, 2, "Falta o comando"},
        {{QStringLiteral("apagar-tudo")}, 2, "Comando desconhecido: apagar-tudo"},
        {{QStringLiteral("verificar"), QStringLiteral("extra")}, 2, "Argumento a mais"},
        {{QStringLiteral("--senha"), QStringLiteral("x"), QStringLiteral("verificar")}, 2, "Opção desconhecida: senha"},
        {{QStringLiteral("usuario"), QStringLiteral("criar"), QStringLiteral("--login"), QStringLiteral("x")}, 2, "Informe o nome e o login"},
        {{QStringLiteral("usuario"), QStringLiteral("criar"), QStringLiteral("--nome"), QStringLiteral("x"), QStringLiteral("--login"),
          QStringLiteral("x"), QStringLiteral("--nivel"), QStringLiteral("chefe")}, 2, "Nível desconhecido"},
        {{QStringLiteral("usuario"), QStringLiteral("senha")}, 2, "Informe o login"},
        {{QStringLiteral("criar-banco"), QStringLiteral("--dados"), QStringLiteral("/nada")}, 1, "Não encontrei schema.sql em /nada"},
    };
    for (const Caso& c : casos) {
        const Saida s = Admin(Suite(), c.args);
        EXPECT_EQ(s.status, c.status) << qPrintable(c.args.join(' '));
        // Both streams are searched, so this check does not depend on which stream a message goes
        // to.
        EXPECT_TRUE((s.out + s.err).contains(QString::fromUtf8(c.diz))) << qPrintable(s.out + s.err);
    }
}

// A ";" ends a statement only outside quotes and comments.
TEST(Admin, ScriptStatements)
{
    // Each case pairs a script with the statements it splits into: trimmed, with empty statements
    // dropped, and with any comments inside a statement kept as part of its text.
    struct Caso { const char* script; QStringList comandos; };
    const Caso casos[] = {
        {"SELECT 1; SELECT 2;", {"SELECT 1", "SELECT 2"}},
        {"INSERT INTO t VALUES ('a;b', \"c;d\", 'e''f;', 'g\\';h');\n-- fim; nada\n",
         {"INSERT INTO t VALUES ('a;b', \"c;d\", 'e''f;', 'g\\';h')"}},
        {"/* um; dois */ SELECT `a;b` FROM t # três; quatro\n;", {"/* um; dois */ SELECT `a;b` FROM t # três; quatro"}},
        {"-- só comentário;\n  ;  \n", {}},
        {"SELECT 3--4;", {"SELECT 3--4"}},  // "--" without a blank after it is no comment
    };
    for (const Caso& c : casos) EXPECT_EQ(SeparaComandos(QString::fromUtf8(c.script)), c.comandos) << c.script;
    // An unclosed quote or an unclosed block comment throws DbError instead of returning a partial
    // split.
    EXPECT_THROW(SeparaComandos(QStringLiteral("SELECT 'aberta; SELECT 2")), DbError);
    EXPECT_THROW(SeparaComandos(QStringLiteral("SELECT 1 /* sem fim; SELECT 2")), DbError);
}

// The structure the program checks is schema.sql as it is now, table for table.
TEST(Admin, NeededStructureIsTheSchema)
{
    const QVector<estrutura::Tabela> doArquivo = estrutura::Le(LeArquivo(kDados + QStringLiteral("/schema.sql")));
    // The structure's text must equal the file byte for byte, and the tables parsed from it must
    // equal the suite database's own tables. The exception is versoes_banco, which the schema
    // leaves out.
    EXPECT_EQ(estrutura::EsquemaSql(), LeArquivo(kDados + QStringLiteral("/schema.sql")));
    QStringList base = testdb::Tables();
    for (QString& t : base) t = t.toLower();
    base.removeAll(QStringLiteral("versoes_banco"));
    base.sort();
    EXPECT_EQ(Nomes(doArquivo), base);
    // every upgrade script in the folder is applied, in a known order
    QStringList arquivos = QDir(kDados).entryList({QStringLiteral("upgrade-*.sql")}, QDir::Files);
    QStringList lista = upgrades::Scripts();
    arquivos.sort();
    lista.sort();
    EXPECT_EQ(lista, arquivos);
}

TEST(Admin, CriarBancoMakesEverythingOnAnEmptyDatabaseOnly)
{
    const QString banco = Suite() + QStringLiteral("_novo");
    // Dropped first, so a database left behind by an earlier failed run cannot make criar-banco
    // refuse.
    testdb::Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(banco));
    // the database itself is made too when the server does not have it
    Saida s = Admin(banco, {QStringLiteral("criar-banco"), QStringLiteral("--dados"), kDados});
    ASSERT_EQ(s.status, 0) << qPrintable(s.out + s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("5570 municípios"))) << qPrintable(s.out);

    DbSettings config = testdb::Settings();
    config.name = banco;
    {
        Connection conn(config);
        QStringList tabelas = upgrades::Tabelas(conn);
        for (QString& t : tabelas) t = t.toLower();
        // A new database has every needed table plus versoes_banco.
        QStringList esperadas = Nomes(estrutura::Necessaria()) << QStringLiteral("versoes_banco");
        esperadas.sort();
        EXPECT_EQ(tabelas, esperadas);
        QSqlQuery q = conn.run(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT uf), COUNT(DISTINCT iduf) FROM municipios"), {});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 5570);
        // All 27 states are loaded, each under both its abbreviation and its code.
        EXPECT_EQ(q.value(1).toInt(), 27);
        EXPECT_EQ(q.value(2).toInt(), 27);
        struct Municipio { int id; int iduf; const char* nome; const char* uf; };
        // These sample rows include an accented name and a name with an apostrophe, so the load
        // has to keep both intact.
        for (const Municipio& m : {Municipio{3509502, 35, "CAMPINAS", "SP"}, Municipio{5300108, 53, "BRASÍLIA", "DF"},
                                   Municipio{1100015, 11, "ALTA FLORESTA D'OESTE", "RO"}}) {
            q = conn.run(QStringLiteral("SELECT iduf, nome, uf FROM municipios WHERE id = ?"), {m.id});
            ASSERT_TRUE(q.next()) << m.id;
            EXPECT_EQ(q.value(0).toInt(), m.iduf);
            EXPECT_EQ(q.value(1).toString(), QString::fromUtf8(m.nome));
            EXPECT_EQ(q.value(2).toString(), QString::fromUtf8(m.uf));
        }
        q = conn.run(QStringLiteral("SELECT COUNT(*) FROM versoes_banco"), {});
        ASSERT_TRUE(q.next());
        // versoes_banco has one row per upgrade script, so a new database already counts as up to
        // date.
        EXPECT_EQ(q.value(0).toInt(), upgrades::Scripts().size());
    }
    s = Admin(banco, {QStringLiteral("verificar")});
    EXPECT_EQ(s.status, 0) << qPrintable(s.out + s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("tem tudo o que esta versão precisa"))) << qPrintable(s.out);
    s = Admin(banco, {QStringLiteral("atualizar"), QStringLiteral("--dados"), kDados});
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(s.out.contains(QStringLiteral("já estava atualizado"))) << qPrintable(s.out);

    // A second criar-banco on the now-filled database fails with status 1 and leaves the database
    // alone.
    s = Admin(banco, {QStringLiteral("criar-banco"), QStringLiteral("--dados"), kDados});
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("já tem tabelas"))) << qPrintable(s.err);
    // Not in a guard: if an ASSERT fails, the database stays until the next run's DROP IF EXISTS
    // removes it.
    testdb::Exec(QStringLiteral("DROP DATABASE `%1`").arg(banco));
}

// Day one of an office: an empty server, the database made by the tool, the administrator created
// at the login window, then the first supplier, product and customer through their screens, each
// opened from the main window, and the program left as a user leaves it.
TEST(Admin, DayOneFromAnEmptyServerToTheFirstCustomer)
{
    const QString banco = Suite() + QStringLiteral("_diaum");
    testdb::Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(banco));
    const Saida s = Admin(banco, {QStringLiteral("criar-banco"), QStringLiteral("--dados"), kDados});
    ASSERT_EQ(s.status, 0) << qPrintable(s.out + s.err);
    DbSettings config = testdb::Settings();
    config.name = banco;
    TDataModule1 modulo(config);
    // The program's global module points at the new database for the whole test; the guard below
    // restores it, clears the session and drops the database even when the test fails.
    TDataModule1* anterior = std::exchange(DataModule1, &modulo);
    auto volta = qScopeGuard([&] {
        DataModule1 = anterior;
        ClearSession();
        testdb::Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(banco));
    });
    // Reads the first column of the first row through a fresh connection, or returns an empty
    // string when there are no rows.
    const auto gravado = [&](const QString& sql) {
        Connection c(config);
        QSqlQuery q = c.run(sql, {});
        return q.next() ? q.value(0).toString() : QString();
    };
    const auto digita = [](QLineEdit* caixa, const QString& texto) {
        caixa->setFocus();
        caixa->selectAll();  // as a box entered with Tab is
        QTest::keyClicks(caixa, texto);
    };

    ui::ScriptedMessages msgs;
    ui::ScriptedModal modal;
    // Each Drive is set before the click that opens its dialog, and it handles that modal dialog.
    modal.Drive([](QDialog* d) {  // the login: no user yet, so it offers the administrator
        auto* login = qobject_cast<TfrmLogin*>(d);
        ASSERT_TRUE(login && login->CriandoAdministrador());
        ShowActive(login);
        const std::pair<QLineEdit*, const char*> caixas[] = {{login->edtAdmNome, "Marta Souza"},
                                                             {login->edtAdmLogin, "marta"},
                                                             {login->edtAdmSenha, "Dia-1"},
                                                             {login->edtAdmConfirma, "Dia-1"}};
        for (const auto& [caixa, texto] : caixas) {
            caixa->setFocus();
            QTest::keyClicks(caixa, QString::fromUtf8(texto));
        }
        login->btnCriarAdmin->click();
    });
    TfrmPrincipal principal(ProgramScreens());
    ASSERT_TRUE(principal.LoggedIn());
    // The name typed as "Marta Souza" is stored and shown in upper case.
    EXPECT_EQ(principal.btnLogoff->text(), QStringLiteral("MARTA SOUZA"));

    modal.Drive([&](QDialog* d) {
        auto* t = qobject_cast<TfrmCadFornecedor*>(d);
        ASSERT_TRUE(t);
        t->btnNovo->click();
        digita(t->edtNome, QStringLiteral("distribuidora paulista"));
        t->btnSalvar->click();
        QTest::keyClick(t, Qt::Key_Escape);
    });
    principal.btnCadFornecedor->click();
    EXPECT_EQ(gravado(QStringLiteral("select nome from fornecedores")), QStringLiteral("DISTRIBUIDORA PAULISTA"));

    modal.Drive([&](QDialog* d) {
        auto* t = qobject_cast<TfrmCadProduto*>(d);
        ASSERT_TRUE(t);
        t->btnNovo->click();
        digita(t->edtNome, QStringLiteral("toalha de banho"));
        digita(t->edtPrecoC, QStringLiteral("7,25"));
        digita(t->edtPrecoV, QStringLiteral("12,50"));
        ASSERT_TRUE(t->dblFornecedor->PickText(QStringLiteral("DISTRIBUIDORA PAULISTA")));
        t->btnSalvar->click();
        QTest::keyClick(t, Qt::Key_Escape);
    });
    principal.CadProd->trigger();
    // Prices typed with a decimal comma ("12,50" and "7,25") are stored as numbers and read back
    // as 12.5 and 7.25.
    EXPECT_EQ(gravado(QStringLiteral("select concat_ws('|', nome, preco, precoCusto) from produtos")),
              QStringLiteral("TOALHA DE BANHO|12.5|7.25"));

    modal.Drive([&](QDialog* d) {
        auto* t = qobject_cast<TfrmCadCliente*>(d);
        ASSERT_TRUE(t);
        t->btnNovo->click();
        digita(t->edtNome, QStringLiteral("joana prado"));
        digita(t->edtCPF, QStringLiteral("12345678909"));
        digita(t->edtContato1, QStringLiteral("19987654321"));
        ASSERT_TRUE(t->dblUF->PickText(QStringLiteral("SP")));
        ASSERT_TRUE(t->dblCidade->PickText(QStringLiteral("CAMPINAS")));
        digita(t->edtBairro, QStringLiteral("cambui"));
        digita(t->edtRua, QStringLiteral("rua coronel quirino"));
        ASSERT_TRUE(t->dblVendedores->PickText(QStringLiteral("MARTA SOUZA")));
        t->btnSalvar->click();
        QTest::keyClick(t, Qt::Key_Escape);
    });
    principal.btnCadCliente->click();
    EXPECT_EQ(gravado(QStringLiteral("select concat_ws('|', nome, cidade, estado) from clientes")),
              QStringLiteral("JOANA PRADO|CAMPINAS|SP"));
    EXPECT_EQ(gravado(QStringLiteral("select bairro from clientes")), QStringLiteral("CAMBUI"));
    // Four dialogs in all: the login and the three registers.
    EXPECT_EQ(modal.Count(), 4);
    // Any message box shown during the day counts as a failure.
    for (const ui::MsgRequest& m : msgs.Shown()) ADD_FAILURE() << qPrintable(m.title + QStringLiteral(": ") + m.text);

    // Shown first, so that the visibility check after closing means something.
    msgs.Answer(ui::MsgAnswer::Yes);  // "Deseja fechar o sistema?"
    principal.show();
    principal.btnSair->click();
    EXPECT_FALSE(principal.isVisible());
}

TEST(Admin, VerificarNamesWhatIsMissing)
{
    struct Caso { const char* muda; const char* desfaz; int status; const char* diz; };
    // Each case breaks one thing, runs verificar, and undoes the change before any expectation.
    // That way a failing case never leaves the suite database altered for the next one.
    const Caso casos[] = {
        {"ALTER TABLE clientes DROP COLUMN email", "ALTER TABLE clientes ADD COLUMN email VARCHAR(80) NULL", 1,
         "Falta a coluna email da tabela clientes (varchar(80))."},
        {"ALTER TABLE clientes DROP INDEX ix_clientes_cpf", "CREATE INDEX ix_clientes_cpf ON clientes (cpf)", 1,
         "Falta o índice ix_clientes_cpf da tabela clientes (cpf)."},
        {"ALTER TABLE fechamentos DROP INDEX ux_fechamentos_atual, ADD INDEX outro (idRota, Atual)",
         "ALTER TABLE fechamentos DROP INDEX outro, ADD UNIQUE KEY ux_fechamentos_atual (idRota, Atual)", 1,
         "Falta o índice único ux_fechamentos_atual da tabela fechamentos (idRota, Atual)."},
        {"ALTER TABLE usuarios MODIFY login VARCHAR(20) NULL", "ALTER TABLE usuarios MODIFY login VARCHAR(100) NULL", 1,
         "A coluna login da tabela usuarios é varchar(20); esta versão precisa de varchar(100)."},
        {"DROP TABLE logconexao", "CREATE TABLE logconexao LIKE " , 1, "Falta a tabela logconexao."},
        // an index made under another name by an older upgrade serves as well
        {"ALTER TABLE rotas DROP INDEX ix_rotas_idref, ADD INDEX rotas_vendedor (idRef, id)",
         "ALTER TABLE rotas DROP INDEX rotas_vendedor, ADD INDEX ix_rotas_idref (idRef)", 0, "tem tudo"},
    };
    for (const Caso& c : casos) {
        testdb::Exec(QString::fromUtf8(c.muda));
        const Saida s = Admin(Suite(), {QStringLiteral("verificar")});
        QString desfaz = QString::fromUtf8(c.desfaz);
        // The dropped table is recreated with the structure of logconexao from the database that
        // LoadDbSettings names.
        if (desfaz.endsWith(QLatin1String("LIKE ")))
            desfaz += QStringLiteral("`%1`.logconexao").arg(LoadDbSettings().name);
        testdb::Exec(desfaz);
        EXPECT_EQ(s.status, c.status) << c.muda << "\n" << qPrintable(s.out + s.err);
        EXPECT_TRUE(s.out.contains(QString::fromUtf8(c.diz))) << c.muda << "\n" << qPrintable(s.out);
        if (c.status) {
            // Exactly one "  - " item, so the report lists only the one thing missing.
            EXPECT_EQ(s.out.count(QStringLiteral("\n  - ")), 1) << qPrintable(s.out);
        }
    }
}

TEST(Admin, AtualizarAppliesEachScriptOnce)
{
    // With no versoes_banco, every script counts as not yet applied; municipios is emptied and
    // then given one row of its own.
    testdb::Exec(QStringLiteral("DROP TABLE IF EXISTS versoes_banco"));
    testdb::Clear({QStringLiteral("municipios")});
    // rows the office already has are kept: the municipalities fill an empty table only
    testdb::Exec(QStringLiteral("INSERT INTO municipios (id, iduf, nome, uf) VALUES (7, 35, 'VILA NOSSA', 'SP')"));
    Saida s = Admin(Suite(), {QStringLiteral("atualizar"), QStringLiteral("--dados"), kDados});
    ASSERT_EQ(s.status, 0) << qPrintable(s.out + s.err);
    for (const QString& script : upgrades::Scripts())
        EXPECT_EQ(s.out.count(QStringLiteral("Aplicado: ") + script + QLatin1Char('\n')), 1) << qPrintable(s.out);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("SELECT COUNT(*) FROM versoes_banco")).toInt(), upgrades::Scripts().size());
    // The single existing row stays alone, since the municipality load skips a table that already
    // has rows.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("SELECT GROUP_CONCAT(nome) FROM municipios")).toString(), QStringLiteral("VILA NOSSA"));

    // and each time prunes the operation keys older than 30 days
    testdb::Clear({QStringLiteral("operacoes")});
    // One key is 31 days old and the other 29, so only the first is past the 30-day limit, which
    // gives the count of 1 below.
    testdb::Exec(QStringLiteral("INSERT INTO operacoes (chave, feitaEm) VALUES "
                                "(REPEAT('a', 32), NOW() - INTERVAL 31 DAY), (REPEAT('b', 32), NOW() - INTERVAL 29 DAY)"));
    s = Admin(Suite(), {QStringLiteral("atualizar"), QStringLiteral("--dados"), kDados});
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Chaves de operação com mais de 30 dias apagadas: 1."))) << qPrintable(s.out);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("SELECT GROUP_CONCAT(LEFT(chave, 1)) FROM operacoes")).toString(), QStringLiteral("b"));
    EXPECT_FALSE(s.out.contains(QStringLiteral("Aplicado:"))) << qPrintable(s.out);
    EXPECT_TRUE(s.out.contains(QStringLiteral("já estava atualizado"))) << qPrintable(s.out);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("SELECT COUNT(*) FROM versoes_banco")).toInt(), upgrades::Scripts().size());
    // Returns the suite database to having no versoes_banco, as it was after this test's first
    // step.
    testdb::Exec(QStringLiteral("DROP TABLE versoes_banco"));
}

TEST(Admin, UsersMadeByTheToolLogIn)
{
    // With usuarios empty, the next user created is the first one.
    testdb::Clear({QStringLiteral("usuarios")});
    const QStringList criaMaria = {QStringLiteral("usuario"), QStringLiteral("criar"), QStringLiteral("--nome"),
                                   QStringLiteral("Maria Souza"), QStringLiteral("--login"), QStringLiteral("maria")};
    // the first user is the master account: only as SUPER
    Saida s = Admin(Suite(), criaMaria, "segredo\n");
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("o primeiro é o administrador"))) << qPrintable(s.err);
    s = Admin(Suite(), criaMaria + QStringList{QStringLiteral("--nivel"), QStringLiteral("SUPER")}, "segredo\n");
    ASSERT_EQ(s.status, 0) << qPrintable(s.err);
    // The tool never echoes the password it read.
    EXPECT_FALSE((s.out + s.err).contains(QStringLiteral("segredo"), Qt::CaseInsensitive));
    // the database account given on the command line, its password the first line of the input
    const QByteArray senhaDoBanco = testdb::Settings().password.toUtf8();
    // With --usuario-admin, the first input line is that database account's password and the
    // second is the new user's password.
    s = Admin(Suite(), {QStringLiteral("--usuario-admin"), testdb::Settings().user, QStringLiteral("usuario"), QStringLiteral("criar"),
                        QStringLiteral("--nome"), QStringLiteral("João"), QStringLiteral("--login"), QStringLiteral("joao")},
              senhaDoBanco + "\nrota5\n");
    ASSERT_EQ(s.status, 0) << qPrintable(s.err);
    // a login as long as its column (100 characters)
    const QString longo = QString(100, QLatin1Char('L'));
    s = Admin(Suite(), {QStringLiteral("usuario"), QStringLiteral("criar"), QStringLiteral("--nome"), QStringLiteral("Longo"),
                        QStringLiteral("--login"), longo}, "x\n");
    ASSERT_EQ(s.status, 0) << qPrintable(s.err);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("SELECT COUNT(*) FROM usuarios WHERE login = ?"), {longo}).toInt(), 1);
    testdb::Exec(QStringLiteral("DELETE FROM usuarios WHERE login = ?"), {longo});
    // Logins are stored in upper case, as the checks below read them, so MARIA clashes with maria.
    s = Admin(Suite(), {QStringLiteral("usuario"), QStringLiteral("criar"), QStringLiteral("--nome"), QStringLiteral("Outra"),
                        QStringLiteral("--login"), QStringLiteral("MARIA")}, "x\n");
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Já existe um usuário com o login MARIA"))) << qPrintable(s.err);
    // An unknown login fails with status 1.
    s = Admin(Suite(), {QStringLiteral("usuario"), QStringLiteral("senha"), QStringLiteral("ninguem")}, "x\n");
    EXPECT_EQ(s.status, 1);
    s = Admin(Suite(), {QStringLiteral("usuario"), QStringLiteral("senha"), QStringLiteral("maria")}, "");
    EXPECT_EQ(s.status, 1);  // no line on the input: no password, nothing changed

    // SUPER is stored as nivel 1. João, given no level, gets 5; his name, like the rest, is stored
    // in upper case.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("SELECT CONCAT_WS('|', id, nome, nivel, ativo) FROM usuarios WHERE login = 'MARIA'"))
                  .toString(), QStringLiteral("1|MARIA SOUZA|1|1"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("SELECT CONCAT_WS('|', id, nome, nivel, ativo) FROM usuarios WHERE login = 'JOAO'"))
                  .toString(), QStringLiteral("2|JOÃO|5|1"));
    struct Caso { const char* login; const char* senha; bool entra; };
    // Logins typed in lower case still succeed, and a wrong password is refused.
    for (const Caso& c : {Caso{"maria", "segredo", true}, Caso{"joao", "rota5", true}, Caso{"joao", "outra", false}}) {
        ui::ScriptedMessages msgs;
        auto p = LoggedInAs(QString::fromUtf8(c.login), QString::fromUtf8(c.senha));
        EXPECT_EQ(p->LoggedIn(), c.entra) << c.login << " " << c.senha;
    }
    // After the change, only the new password opens the account.
    s = Admin(Suite(), {QStringLiteral("usuario"), QStringLiteral("senha"), QStringLiteral("joao")}, "outra\n");
    ASSERT_EQ(s.status, 0) << qPrintable(s.err);
    for (const Caso& c : {Caso{"joao", "outra", true}, Caso{"joao", "rota5", false}}) {
        ui::ScriptedMessages msgs;
        auto p = LoggedInAs(QString::fromUtf8(c.login), QString::fromUtf8(c.senha));
        EXPECT_EQ(p->LoggedIn(), c.entra) << c.login << " " << c.senha;
    }
}

// The main window checks the structure in the background and says what to do, once.
TEST(Admin, StartUpCheckAsksForTheUpdate)
{
    ArrangeUsers();
    // Runs twice: once with a needed column dropped and once with the structure whole.
    for (bool falta : {true, false}) {
        if (falta) testdb::Exec(QStringLiteral("ALTER TABLE produtos DROP COLUMN descricao"));
        ui::ScriptedMessages msgs;
        ui::ScriptedModal modal;
        // The login dialog is closed without an answer, and the check still runs.
        modal.Drive([](QDialog*) {});  // the login closed unanswered: the check runs all the same
        auto p = std::make_unique<TfrmPrincipal>();
        QSignalSpy verificada(p.get(), &TfrmPrincipal::EstruturaVerificada);
        // Waits up to 30 seconds for the background check to finish.
        EXPECT_TRUE(verificada.wait(30000));
        // The column is restored before the assertion, so a failure leaves the structure whole for
        // later tests.
        if (falta) testdb::Exec(QStringLiteral("ALTER TABLE produtos ADD COLUMN descricao VARCHAR(150) NULL AFTER codigo"));
        // Exactly one message when something is missing, and none otherwise.
        ASSERT_EQ(msgs.Count(), falta ? 1 : 0);
        if (falta) {
            EXPECT_EQ(msgs.Last().text, QStringLiteral("O banco de dados precisa ser atualizado: peça ao responsável para "
                                                       "rodar retaguarda-admin atualizar."));
        }
    }
}

} // namespace
