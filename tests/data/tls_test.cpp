// TLS to the database, against a throwaway server of its own with a self-made certificate.
#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include "data/connection.h"
#include "data/dberror.h"
#include "tests/support/testdb.h"

namespace {

QString script() { return qEnvironmentVariable("RETAGUARDA_TEST_DBCTL"); }

// Starts the program, writes the given input to its standard input and waits up to 120 s; returns
// true only on a normal exit with code 0, and prints standard error whenever the exit code is not
// 0.
bool run(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted()) return false;
    p.write(input);  // secrets go through standard input, never the command line
    p.closeWriteChannel();
    p.waitForFinished(120000);
    if (p.exitCode() != 0) fprintf(stderr, "%s\n", p.readAllStandardError().constData());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class TlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // With no script there is no server and no directory: dir_ stays null, so
        // TearDownTestSuite does nothing, and SetUp skips every test.
        if (script().isEmpty()) return;
        dir_ = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/retaguarda-tls.XXXXXX"));
        const QString d = dir_->path();
        QProcess port;
        port.start(script(), {QStringLiteral("freeport")});
        port.waitForFinished();
        // The port is whatever the script printed, trimmed; output that is not a number becomes 0.
        port_ = port.readAllStandardOutput().trimmed().toInt();
        // The && chain runs each step only if the one before succeeded: make the certificates in
        // d, start the server on port_, then create the database and user through the root socket.
        // up_ keeps the result, and SetUp fails each test when it is false.
        up_ = run(script(), {QStringLiteral("tls"), d}) &&
              run(script(), {QStringLiteral("start"), d, QString::number(port_)}) &&
              run(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + d + QStringLiteral("/mysqld.sock"), QStringLiteral("-uroot")},
                  QStringLiteral("CREATE DATABASE tls_test; CREATE USER 'tls'@'127.0.0.1' IDENTIFIED BY '%1';"
                                 "GRANT ALL ON tls_test.* TO 'tls'@'127.0.0.1';").arg(password()).toUtf8());
    }
    static void TearDownTestSuite()
    {
        if (!dir_) return;
        run(script(), {QStringLiteral("stop"), dir_->path()});
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override
    {
        // Checked before up_, so a machine without the script skips instead of failing.
        if (script().isEmpty()) GTEST_SKIP() << "no throwaway servers here";
        ASSERT_TRUE(up_) << "the TLS server did not start";
    }
    static QString password() { return QStringLiteral("Tls-Senha-De-Teste-9"); }
    // ca is a file name inside the directory's tls folder, e.g. "ca.pem" becomes d +
    // "/tls/ca.pem"; an empty ca leaves sslCa empty.
    static DbSettings settings(const QString& ssl, const QString& ca = {})
    {
        DbSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = port_;
        s.name = QStringLiteral("tls_test");
        s.user = QStringLiteral("tls");
        s.password = password();
        s.ssl = ssl;
        s.sslCa = ca.isEmpty() ? QString() : dir_->path() + QStringLiteral("/tls/") + ca;
        return s;
    }
    // Reads the server's own Ssl_cipher status (value column 1) and expects it to match what the
    // Connection reports; an empty cipher means the session is not encrypted.
    static QString cipherOf(const DbSettings& s)
    {
        Connection c(s);
        QSqlQuery q = c.run(QStringLiteral("show status like 'Ssl_cipher'"), {});
        EXPECT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), c.sslCipher());
        return c.sslCipher();
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline int port_ = 0;
    static inline bool up_ = false;
};

TEST_F(TlsTest, RequiredAndVerifiedConnectionsAreEncrypted)
{
    EXPECT_TRUE(cipherOf(settings(QStringLiteral("off"))).isEmpty());
    EXPECT_FALSE(cipherOf(settings(QStringLiteral("required"))).isEmpty());
    EXPECT_FALSE(cipherOf(settings(QStringLiteral("verify-ca"), QStringLiteral("ca.pem"))).isEmpty());
}

TEST_F(TlsTest, ACertificateFromAnotherAuthorityIsRefused)
{
    // other-ca.pem is an authority that did not sign the server's certificate, so verify-ca must
    // fail the handshake.
    Connection c(settings(QStringLiteral("verify-ca"), QStringLiteral("other-ca.pem")));
    try {
        c.run(QStringLiteral("select 1"), {});
        FAIL() << "connected";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("A conexão criptografada com o servidor falhou: "))) << qPrintable(e.message());
    }
    // A refused handshake must leave no open connection behind.
    EXPECT_FALSE(c.isOpen());
}

TEST_F(TlsTest, AServerWithoutTlsIsRefusedWhenTlsIsAskedFor)
{
    // the test command's own server runs without TLS
    for (const DbSettings& tls : {settings(QStringLiteral("required")), settings(QStringLiteral("verify-ca"), QStringLiteral("ca.pem"))}) {
        // The test command's server, without TLS; only ssl and sslCa are copied from the TLS
        // settings, so host, port and user stay those of that server.
        DbSettings s = testdb::Settings();
        s.ssl = tls.ssl;
        s.sslCa = tls.sslCa;
        Connection c(s);
        try {
            c.run(QStringLiteral("select 1"), {});
            ADD_FAILURE() << "ran without TLS: " << qPrintable(s.ssl);
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("O servidor não aceitou conexão criptografada (ssl=%1): nada foi enviado a ele.").arg(s.ssl));
        }
        EXPECT_FALSE(c.isOpen());
    }
}

TEST_F(TlsTest, SettingsThatMakeNoSenseAreRefusedBeforeConnecting)
{
    // "sim" is not one of the modes used above, and verify-ca is given with no CA file; each must
    // throw DbError.
    for (const DbSettings& s : {settings(QStringLiteral("sim")), settings(QStringLiteral("verify-ca"))}) {
        Connection c(s);
        EXPECT_THROW(c.run(QStringLiteral("select 1"), {}), DbError) << qPrintable(s.ssl);
    }
}

} // namespace
