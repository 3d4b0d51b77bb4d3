// The connection screen (writing the user's settings file for the user alone, the environment
// winning, Testar in Portuguese), the start-up that shows it, and Qt's own dialogs in Portuguese
// starting in an existing folder.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include "frame/idioma.h"
#include "frame/tfrmconexao.h"
#include "tests/support/userfiles.h"
#include "tests/support/screendriver.h"
#include "widgets/pastainicial.h"

namespace {

// The database variables plus HOME and XDG_CONFIG_HOME. CasaNova stores their earlier values by
// position in this array, so a name added here is also saved, cleared and restored.
const char* kVariaveis[] = {"RETAGUARDA_DB_HOST", "RETAGUARDA_DB_PORT", "RETAGUARDA_DB_NAME", "RETAGUARDA_DB_USER",
                            "RETAGUARDA_DB_PASSWORD", "RETAGUARDA_DB_SSL", "RETAGUARDA_DB_SSL_CA", "RETAGUARDA_DB_TIMEOUT",
                            "XDG_CONFIG_HOME", "HOME"};

// A home and configuration folder of the test's own and no database variable, while it lives.
struct CasaNova {
    // This temporary folder becomes HOME, and its config subfolder becomes XDG_CONFIG_HOME. A
    // settings file saved during the test therefore lands inside it and is removed with it.
    QTemporaryDir dir;
    // One entry per kVariaveis name, in the same order. A variable that was not set is kept as a
    // default QByteArray, so the destructor can tell it apart and unset it again.
    QList<QByteArray> antes;
    CasaNova()
    {
        // The old values are recorded before anything is unset; otherwise every entry would read
        // as unset.
        for (const char* v : kVariaveis) antes << (qEnvironmentVariableIsSet(v) ? qgetenv(v) : QByteArray());
        // Every variable is cleared first, and only HOME and XDG_CONFIG_HOME are set again. No
        // RETAGUARDA_DB_* value reaches the screen unless a test puts one back.
        for (const char* v : kVariaveis) qunsetenv(v);
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        RemoveUserFilesOnWindows();
    }
    ~CasaNova()
    {
        RemoveUserFilesOnWindows();
        // Restores by position: a null entry unsets the variable, and any other entry puts the old
        // value back. This also undoes the qputenv calls a test made while the object lived.
        for (int i = 0; i < int(std::size(kVariaveis)); ++i) {
            if (antes[i].isNull()) qunsetenv(kVariaveis[i]);
            else qputenv(kVariaveis[i], antes[i]);
        }
    }
    // The test server's settings, as the variables gave them before.
    QByteArray Antes(const char* variavel) const
    {
        // Linear search by name (qstrcmp gives 0 on equal). An unknown name returns a null
        // QByteArray, the same as a variable that was unset before.
        for (int i = 0; i < int(std::size(kVariaveis)); ++i)
            if (!qstrcmp(kVariaveis[i], variavel)) return antes[i];
        return {};
    }
};

// selectAll makes the typed text replace what the box already showed. An empty text becomes one
// Backspace that deletes the selection, because keyClicks with an empty string types nothing and
// would leave the old text.
void Type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
    else QTest::keyClicks(box, text);
}

// The shown port is selected first so the new number replaces it rather than being appended to it.
void TypePort(TfrmConexao* t, int porta)
{
    t->edtPorta->setFocus();
    t->edtPorta->selectAll();
    QTest::keyClicks(t->edtPorta, QString::number(porta));
}

// Returns an empty string when the file cannot be opened, so contains checks on a missing file are
// simply false.
QString IniText()
{
    QFile f(DbSettingsFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A loopback port where nothing listens.
int PortaSemServidor()
{
    QTcpServer s;  // a free port, closed again before anyone connects
    s.listen(QHostAddress::LocalHost);
    const int porta = s.serverPort();
    s.close();
    return porta;
}

TEST(Conexao, SalvarWritesTheUsersOwnFileThatTheSettingsThenRead)
{
    // antes is the file written before the screen opens, with nullptr meaning no file. The second
    // case's file carries managed_by and is readable by group and others; the save must drop both.
    struct Case { const char* antes; QFileDevice::Permissions permissoes; };
    const Case cases[] = {
        {nullptr, {}},  // no file yet
        {"[database]\nmanaged_by=run.sh\nhost=127.0.0.1\nport=4000\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                              QFileDevice::ReadGroup | QFileDevice::ReadOther},
    };
    // Each case gets a fresh home, so the second case never sees the file the first one saved.
    for (const Case& c : cases) {
        CasaNova casa;
        if (c.antes) {
            // The settings folder does not exist yet in the fresh home, so it is created before
            // the file is written.
            QDir().mkpath(QFileInfo(DbSettingsFile()).absolutePath());
            QFile f(DbSettingsFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.antes);
            f.close();
            // The permissions are set after close, on the written file, so the save below starts
            // from a file that others can read.
            f.setPermissions(c.permissoes);
        }
        auto* t = new TfrmConexao(nullptr);
        ShowActive(t);
        Type(t->edtServidor, QStringLiteral("db.escritorio"));
        TypePort(t, 3307);
        Type(t->edtBanco, QStringLiteral("loja"));
        Type(t->edtUsuario, QStringLiteral("caixa"));
        Type(t->edtSenha, QStringLiteral("s3gr;do\"="));
        // The option is chosen by its visible Portuguese text; LoadDbSettings reads it back as
        // "verify-ca".
        t->cbTls->setCurrentIndex(t->cbTls->findText(QStringLiteral("verificar certificado")));
        Type(t->edtAutoridade, QStringLiteral("/etc/ssl/ca.pem"));
        Grab(t, QStringLiteral("conexao"));
        t->btnSalvar->click();
        // On failure, the result label's text is printed to show why the save was refused.
        EXPECT_EQ(t->result(), QDialog::Accepted) << qPrintable(t->lblResultado->text());
        delete t;

        // Owner read is required, and any group or other bit fails the check. This includes the
        // second case, whose file started readable by group and others.
        const QFileDevice::Permissions p = QFile::permissions(DbSettingsFile());
        EXPECT_TRUE(p & QFileDevice::ReadOwner);
        EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                          QFileDevice::WriteOther));
        EXPECT_FALSE(IniText().contains(QStringLiteral("managed_by")));  // the user's own now
        const DbSettings s = LoadDbSettings();
        EXPECT_EQ(s.host, QStringLiteral("db.escritorio"));
        EXPECT_EQ(s.port, 3307);
        EXPECT_EQ(s.name, QStringLiteral("loja"));
        EXPECT_EQ(s.user, QStringLiteral("caixa"));
        EXPECT_EQ(s.password, QStringLiteral("s3gr;do\"="));
        EXPECT_EQ(s.ssl, QStringLiteral("verify-ca"));
        EXPECT_EQ(s.sslCa, QStringLiteral("/etc/ssl/ca.pem"));

        // the saved password is never shown again; an empty box keeps it, a typed one replaces it
        for (const char* nova : {"", "outra"}) {
            auto* d = new TfrmConexao(nullptr);
            ShowActive(d);
            // The saved password never comes back as text; only the placeholder tells the user
            // that one exists.
            EXPECT_TRUE(d->edtSenha->text().isEmpty());
            EXPECT_EQ(d->edtSenha->placeholderText(), QStringLiteral("(guardada)"));
            // With "", Type presses Backspace in the empty box, so the box stays empty.
            Type(d->edtSenha, QString::fromLatin1(nova));
            d->btnSalvar->click();
            delete d;
            // *nova is '\0' for "", which expects the first password kept; "outra" expects the
            // replacement.
            EXPECT_EQ(LoadDbSettings().password, *nova ? QStringLiteral("outra") : QStringLiteral("s3gr;do\"="));
        }
    }
}

TEST(Conexao, TheEnvironmentWinsAndIsShownNotWritten)
{
    CasaNova casa;
    // Set after CasaNova, so its destructor removes these again.
    qputenv("RETAGUARDA_DB_HOST", "servidor.da.variavel");
    qputenv("RETAGUARDA_DB_PASSWORD", "daVariavel");
    auto* t = new TfrmConexao(nullptr);
    ShowActive(t);
    EXPECT_EQ(t->edtServidor->text(), QStringLiteral("servidor.da.variavel"));
    // Fields given by a variable are disabled, and the password from one is not shown. edtBanco,
    // which has no variable, stays editable.
    EXPECT_FALSE(t->edtServidor->isEnabled());
    EXPECT_FALSE(t->edtSenha->isEnabled());
    EXPECT_TRUE(t->edtSenha->text().isEmpty());
    EXPECT_TRUE(t->edtBanco->isEnabled());
    EXPECT_FALSE(t->lblAmbiente->isHidden());
    EXPECT_TRUE(t->lblAmbiente->text().contains(QStringLiteral("RETAGUARDA_DB_HOST, RETAGUARDA_DB_PASSWORD")));
    Type(t->edtBanco, QStringLiteral("loja"));
    t->btnSalvar->click();
    delete t;
    // Neither the variable's host nor its password reaches the file; only the typed database name
    // does.
    EXPECT_FALSE(IniText().contains(QStringLiteral("servidor.da.variavel")));
    EXPECT_FALSE(IniText().contains(QStringLiteral("daVariavel")));
    EXPECT_EQ(LoadDbSettingsFile().name, QStringLiteral("loja"));
    // LoadDbSettingsFile reads the file alone, while LoadDbSettings lets the variable's host win
    // over it.
    EXPECT_EQ(LoadDbSettings().host, QStringLiteral("servidor.da.variavel"));
}

TEST(Conexao, TestarSaysInPortugueseWhetherTheServerAnswered)
{
    CasaNova casa;
    const int semServidor = PortaSemServidor();
    struct Case { int porta; QString usuario, senha, banco; QString inicio; };
    // The cases use the test run's own server settings, read back from what CasaNova cleared. An
    // unset port reads as 0 through toInt.
    const QString usuario = QString::fromUtf8(casa.Antes("RETAGUARDA_DB_USER"));
    const QString senha = QString::fromUtf8(casa.Antes("RETAGUARDA_DB_PASSWORD"));
    const QString banco = QString::fromUtf8(casa.Antes("RETAGUARDA_DB_NAME"));
    const int porta = casa.Antes("RETAGUARDA_DB_PORT").toInt();
    const Case cases[] = {
        {semServidor, usuario, senha, banco,
         QStringLiteral("Não foi possível conectar ao servidor 127.0.0.1 na porta %1: nenhum servidor de banco de dados "
                        "respondeu.").arg(semServidor)},
        {porta, usuario, QStringLiteral("errada"), banco,
         QStringLiteral("O servidor recusou o usuário \"%1\" ou a senha do banco de dados.").arg(usuario)},
        {porta, usuario, senha, banco,
         QStringLiteral("Conexão bem-sucedida com o banco %1 em 127.0.0.1:%2.").arg(banco).arg(porta)},
    };
    for (const Case& c : cases) {
        auto* t = new TfrmConexao(nullptr);
        ShowActive(t);
        Type(t->edtServidor, QStringLiteral("127.0.0.1"));
        TypePort(t, c.porta);
        Type(t->edtBanco, c.banco);
        Type(t->edtUsuario, c.usuario);
        Type(t->edtSenha, c.senha);
        t->btnTestar->click();
        EXPECT_TRUE(t->lblResultado->text().startsWith(c.inicio)) << qPrintable(t->lblResultado->text());
        EXPECT_FALSE(QFile::exists(DbSettingsFile()));  // testing writes nothing
        if (c.porta == semServidor) Grab(t, QStringLiteral("conexao-testar"));
        delete t;
    }
}

TEST(Conexao, AtStartTheScreenShowsOnlyWithoutAUsableDatabase)
{
    struct Case { bool variaveis; bool mostra; };
    // Without variables there is no file and no server, so the screen must open. With them, the
    // test run's real database is usable and no screen opens.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        CasaNova casa;
        if (c.variaveis)
            for (const char* v : kVariaveis)
                if (QByteArray(v).startsWith("RETAGUARDA_") && !casa.Antes(v).isNull()) qputenv(v, casa.Antes(v));
        ui::ScriptedModal modal;
        QString motivo;
        modal.Drive([&](QDialog* d) {
            motivo = static_cast<TfrmConexao*>(d)->lblMotivo->text();
            static_cast<TfrmConexao*>(d)->btnSair->click();  // the user gives up: the program ends
        });
        // Returns true when it connected without the screen. It returns false in the shown case,
        // because the driven dialog clicks Sair.
        EXPECT_EQ(ConexaoInicial(), !c.mostra);
        EXPECT_EQ(modal.Opened().size(), c.mostra ? 1u : 0u);
        if (c.mostra) EXPECT_EQ(motivo, QStringLiteral("Nenhum banco de dados está configurado nesta estação."));
    }
}

TEST(DialogosDoQt, SpeakPortugueseAndSaveIntoAnExistingFolder)
{
    // Asserted first: without the installed translations, the two checks below would compare
    // English text.
    ASSERT_TRUE(TraduzDialogosDoQt());
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Salvar como"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));

    CasaNova casa;
    // the user's own folder and Documents (on Windows the profile's; the test prefix's own there)
    const QString home = QDir::homePath(), docs = home + QStringLiteral("/Documents");
    // proposto is the name passed in, documentos says whether Documents exists for the case, and
    // inicio is the expected starting path.
    struct Case { QString proposto; bool documentos; QString inicio; };
    // A bare name starts in Documents when it exists and in home otherwise. A path into a missing
    // folder keeps only the file name, in Documents. A path into an existing folder is kept as
    // given.
    const Case cases[] = {
        {QStringLiteral("vendas.csv"), true, docs + QStringLiteral("/vendas.csv")},
        {QStringLiteral("vendas.csv"), false, home + QStringLiteral("/vendas.csv")},
        {QStringLiteral("/pasta/que/nao/existe/vendas.csv"), true, docs + QStringLiteral("/vendas.csv")},
        {home + QStringLiteral("/vendas.csv"), true, home + QStringLiteral("/vendas.csv")},
    };
    for (const Case& c : cases) {
        // Documents is created or removed before each case. The order matters, because the second
        // case removes it and the third needs it again.
        if (c.documentos) QDir().mkpath(docs);
        else QDir(docs).removeRecursively();
        EXPECT_EQ(ui::CaminhoInicialSalvar(c.proposto), c.inicio) << qPrintable(c.proposto);
    }
}

} // namespace
