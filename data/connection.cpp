#include "data/connection.h"
#include <malloc.h>
#include <QAtomicInt>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <mysql.h>
#include "data/dberror.h"
#include "data/sqlliteral.h"

namespace {
QString uniqueName()
{
    static QAtomicInt counter;
    return QStringLiteral("retaguarda-%1").arg(counter.fetchAndAddOrdered(1));
}

// Client error codes of a connection that is gone: server gone away, lost during a query,
// lost at connect, and connection refused / unknown host.
bool isConnectionLoss(const QSqlError& e)
{
    static const QStringList codes = {QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2005"),
                                      QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                      QStringLiteral("4031")};
    return e.type() == QSqlError::ConnectionError || codes.contains(e.nativeErrorCode());
}

QString errorText(const QSqlError& e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.driverText().trimmed();
    if (text.isEmpty()) text = e.text().trimmed();
    return text;
}

// The client library's handle under Qt's driver.
MYSQL* handleOf(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "MYSQL*") != 0 && qstrcmp(h.typeName(), "st_mysql*") != 0)) return nullptr;
    return *static_cast<MYSQL* const*>(h.constData());
}

enum class Ssl { Off, Required, VerifyCa };

Ssl sslMode(const DbSettings& s)
{
    const QString v = s.ssl.trimmed().toLower();
    if (v.isEmpty() || v == QLatin1String("off")) return Ssl::Off;
    if (v == QLatin1String("required")) return Ssl::Required;
    if (v == QLatin1String("verify-ca")) {
        if (s.sslCa.isEmpty())
            throw DbError(QStringLiteral("A configuração ssl=verify-ca precisa do certificado da autoridade em ssl_ca."));
        if (s.sslCa.contains(QLatin1Char(';')))
            throw DbError(QStringLiteral("O caminho de ssl_ca não pode conter ';'."));
        return Ssl::VerifyCa;
    }
    throw DbError(QStringLiteral("Configuração ssl inválida: '%1' (use off, required ou verify-ca).").arg(s.ssl));
}

int timeoutSeconds(const DbSettings& s) { return s.timeout > 0 ? s.timeout : 30; }

// Session modes the statements cannot run under: grouped statements refused, and two that change
// how the text is read (a backslash as text, "..." as a name), which the literals depend on.
const QStringList kModesOff = {QStringLiteral("ONLY_FULL_GROUP_BY"), QStringLiteral("NO_BACKSLASH_ESCAPES"),
                               QStringLiteral("ANSI_QUOTES"), QStringLiteral("ANSI")};
const QStringList kModesRefused = {QStringLiteral("NO_BACKSLASH_ESCAPES"), QStringLiteral("ANSI_QUOTES")};

QString kilobytes(qint64 bytes) { return QString::number((bytes + 1023) / 1024); }

// Without TZ the C library looks for a new local zone (a stat of /etc/localtime) at every local
// time conversion, and Qt's driver makes one for each DATETIME value it reads. Naming the same
// zone file in TZ gives the same times, read once. Before main, while the process has one thread.
[[maybe_unused]] const bool kZonaLocalLidaUmaVez = [] {
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
    return true;
}();

// Each list opened allocates its rows and frees the previous ones: with the C library's defaults the
// freed memory went back to the system at once and came back page by page on the next open (page
// faults were a third of the time of opening a 1 000-row list). Up to 64 MB stay with the process.
[[maybe_unused]] const bool kMemoriaReaproveitada = [] {
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    return true;
}();
} // namespace

Connection::Connection(const DbSettings& settings) : settings_(settings), name_(uniqueName()) {}

Connection::~Connection()
{
    if (db_.isValid()) {
        db_.close();
        db_ = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase(name_);
}

bool Connection::isOpen() const { return db_.isValid() && db_.isOpen(); }

void Connection::close()
{
    if (db_.isValid()) db_.close();
}

QString Connection::sslCipher()
{
    MYSQL* m = isOpen() ? handleOf(db_) : nullptr;
    const char* cipher = m ? mysql_get_ssl_cipher(m) : nullptr;
    return cipher ? QString::fromLatin1(cipher) : QString();
}

QSqlDatabase& Connection::database()
{
    if (!db_.isValid()) {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
        if (!db_.isValid())
            throw DbError(QStringLiteral("O driver MySQL do Qt não está disponível."));
        db_.setHostName(settings_.host);
        db_.setPort(settings_.port);
        db_.setDatabaseName(settings_.name);
        db_.setUserName(settings_.user);
    }
    if (!db_.isOpen()) {
        const Ssl ssl = sslMode(settings_);
        const QString t = QString::number(timeoutSeconds(settings_));
        // affected rows count the rows found, so an update that changes nothing still counts its row
        QStringList options{QStringLiteral("CLIENT_FOUND_ROWS"), QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"),
                            QStringLiteral("MYSQL_OPT_READ_TIMEOUT=") + t, QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=") + t};
        // Any SSL_ option makes the driver ask for TLS (an empty cipher list: the library's own);
        // with the authority given, the library checks the server's certificate against it. A
        // server that does not offer TLS is still let through here and refused below.
        if (ssl == Ssl::Required) options << QStringLiteral("SSL_CIPHER=");
        if (ssl == Ssl::VerifyCa) options << QStringLiteral("SSL_CA=") + settings_.sslCa;
        db_.setConnectOptions(options.join(QLatin1Char(';')));
        db_.setPassword(settings_.password);
        const bool ok = db_.open();
        db_.setPassword(QString());  // not kept in the driver's settings longer than needed
        if (!ok) {
            const QSqlError e = db_.lastError();
            db_.close();
            const int code = e.nativeErrorCode().toInt();
            constexpr int kTlsFailed = 2026;
            throw DbError(code == kTlsFailed ? QStringLiteral("A conexão criptografada com o servidor falhou: ") + errorText(e)
                                             : errorText(e),
                          QString(), true, code);
        }
        try {
            setUpSession();
        } catch (...) {
            db_.close();
            throw;
        }
    }
    return db_;
}

void Connection::setUpSession()
{
    MYSQL* m = handleOf(db_);
    if (!m) throw DbError(QStringLiteral("O driver MySQL do Qt não dá acesso à conexão."));
    if (sslMode(settings_) != Ssl::Off && !mysql_get_ssl_cipher(m))
        throw DbError(QStringLiteral("O servidor não aceitou conexão criptografada (ssl=%1): nada foi enviado a ele.")
                          .arg(settings_.ssl.trimmed().toLower()), QString(), true);
    // one statement per text, whatever the driver asked for
    if (mysql_set_server_option(m, MYSQL_OPTION_MULTI_STATEMENTS_OFF) != 0)
        throw DbError(QStringLiteral("O servidor não desligou vários comandos por texto: %1")
                          .arg(QString::fromUtf8(mysql_error(m))), QString(), false, int(mysql_errno(m)));
    QSqlQuery q(db_);
    auto exec = [&](const QString& s) {
        if (!q.exec(s)) fail(q.lastError(), s, 0, 0);
    };
    exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_general_ci"));
    exec(QStringLiteral("SELECT @@SESSION.sql_mode, @@max_allowed_packet"));
    q.next();
    QStringList modes = q.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    maxPacket_ = q.value(1).toLongLong();
    static const QRegularExpression modeName(QStringLiteral("^[A-Z0-9_]+$"));
    modes.removeIf([](const QString& mode) { return kModesOff.contains(mode) || !modeName.match(mode).hasMatch(); });
    exec(QStringLiteral("SET SESSION sql_mode = '%1'").arg(modes.join(QLatin1Char(','))));
    exec(QStringLiteral("SELECT @@SESSION.sql_mode"));
    q.next();
    const QStringList now = q.value(0).toString().split(QLatin1Char(','));
    for (const QString& mode : kModesRefused)
        if (now.contains(mode))
            throw DbError(QStringLiteral("A sessão do servidor não aceitou desligar %1; sem isso os textos não são "
                                         "enviados com segurança e a conexão foi recusada.").arg(mode));
    checkEscapes(QString());
}

// The server tells after every statement whether the session reads backslashes as text.
void Connection::checkEscapes(const QString& statement)
{
    unsigned int status = 0;
    MYSQL* m = handleOf(db_);
    if (m) mariadb_get_infov(m, MARIADB_CONNECTION_SERVER_STATUS, &status);
    if (!(status & SERVER_STATUS_NO_BACKSLASH_ESCAPES)) return;
    db_.close();
    throw DbError(QStringLiteral("A sessão do servidor passou a usar NO_BACKSLASH_ESCAPES; a conexão foi fechada e "
                                 "será aberta de novo no próximo comando."), statement);
}

void Connection::fail(const QSqlError& error, const QString& statement, qint64 elapsedMs, qint64 bytes)
{
    const int code = error.nativeErrorCode().toInt();
    const bool lost = isConnectionLoss(error);
    // Drop a dead connection so the next statement connects again.
    if (lost) db_.close();
    const int timeout = timeoutSeconds(settings_);
    if (code == 1153 || code == 1301)
        throw DbError(QStringLiteral("O valor é grande demais para o servidor: o comando tem %1 KB e o servidor aceita "
                                     "até %2 KB (max_allowed_packet).").arg(kilobytes(bytes), kilobytes(maxPacket_)),
                      statement, lost, code);
    if (lost && elapsedMs >= timeout * 1000LL - 250)
        throw DbError(QStringLiteral("O servidor não respondeu em %1 s").arg(timeout), statement, true, code);
    throw DbError(errorText(error), statement, lost, code);
}

QSqlQuery Connection::run(const QString& statement, const QVariantList& values, bool forwardOnly)
{
    // Values travel as escaped literals in the text protocol: the server-side prepared statements of
    // the Qt driver mistype columns that come from parameters ("select :x as y").
    int next = 0;
    const QString text = ReplacePlaceholders(statement, [&](const Placeholder& p) {
        if (next >= values.size()) throw DbError(QStringLiteral("Faltam valores para os parâmetros"), statement);
        const QVariant& v = values[next++];
        return p.likePattern ? SqlLikeLiteral(v) : SqlLiteral(v);
    });
    if (next < values.size()) throw DbError(QStringLiteral("Sobram valores para os parâmetros"), statement);
    QSqlDatabase& db = database();
    // a statement beyond the server's limit would only come back as "server has gone away"
    qint64 bytes = text.size();
    if (maxPacket_ > 0 && text.size() * 3 >= maxPacket_) bytes = text.toUtf8().size();
    if (maxPacket_ > 0 && bytes + 1 > maxPacket_) {
        const QSqlError tooBig(QString(), QString(), QSqlError::StatementError, QStringLiteral("1153"));
        fail(tooBig, statement, 0, bytes + 1);
    }
    QSqlQuery q(db);
    q.setForwardOnly(forwardOnly);
    QElapsedTimer clock;
    clock.start();
    if (!q.exec(text)) fail(q.lastError(), statement, clock.elapsed(), bytes + 1);
    checkEscapes(statement);
    return q;
}
