#include "data/connection.h"
#ifndef _WIN32
#include <malloc.h>
#endif
#include <QAtomicInt>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <mysql.h>
#include "data/dberror.h"
#include "data/errorlog.h"
#include "data/guardedwrite.h"
#include "data/mensagemservidor.h"
#include "data/servererrors.h"
#include "data/sqlliteral.h"
#include "data/statementtables.h"
#include "data/transaction.h"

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
    using namespace servererror;
    static const QStringList codes = [] {
        QStringList c;
        for (const int code : {kNoSocket, kNoServer, kUnknownHost, kServerGone, kConnectionLost, kConnectionLostDetail,
                               kDisconnectedForInactivity})
            c << QString::number(code);
        return c;
    }();
    return e.type() == QSqlError::ConnectionError || codes.contains(e.nativeErrorCode());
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

// Whether a failure took the whole time the server was given.
bool tookTheTimeout(const DbSettings& s, qint64 elapsedMs) { return elapsedMs >= timeoutSeconds(s) * 1000LL - 250; }

QString noAnswer(const DbSettings& s) { return QStringLiteral("O servidor não respondeu em %1 s").arg(timeoutSeconds(s)); }


enum class StatementKind { Other, Write, Commit };

// What the statement does, by its first word past blanks and comments.
StatementKind statementKind(const QString& statement)
{
    static const QRegularExpression first(QStringLiteral(R"(^(?:\s+|/\*.*?\*/|(?:--\s|#)[^\n]*(?:\n|$))*([A-Za-z]+))"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QString word = first.match(statement).captured(1).toUpper();
    if (word == QLatin1String("COMMIT")) return StatementKind::Commit;
    if (word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") || word == QLatin1String("DELETE") ||
        word == QLatin1String("REPLACE"))
        return StatementKind::Write;
    return StatementKind::Other;
}

// Session modes the statements cannot run under: grouped statements refused, and two that change
// how the text is read (a backslash as text, "..." as a name), which the literals depend on.
const QStringList kModesOff = {QStringLiteral("ONLY_FULL_GROUP_BY"), QStringLiteral("NO_BACKSLASH_ESCAPES"),
                               QStringLiteral("ANSI_QUOTES"), QStringLiteral("ANSI")};
const QStringList kModesRefused = {QStringLiteral("NO_BACKSLASH_ESCAPES"), QStringLiteral("ANSI_QUOTES")};

QString kilobytes(qint64 bytes) { return QString::number((bytes + 1023) / 1024); }

#ifndef _WIN32
// (glibc's tuning: Windows keeps its own zone and heap.)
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
#endif
} // namespace

QString UnknownWriteMessage()
{
    return QStringLiteral("Não foi possível confirmar se a gravação foi feita. Confira antes de gravar de novo.");
}

QString OutcomeMessage(WriteOutcome outcome)
{
    switch (outcome) {
    case WriteOutcome::Done: return QStringLiteral("A gravação foi feita.");
    case WriteOutcome::NotDone: return QStringLiteral("A gravação não foi feita.");
    case WriteOutcome::Unknown: break;
    }
    return QStringLiteral("Ainda não é possível saber se a gravação foi feita.");
}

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
        servers_ = DbServers(settings_);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
        if (!db_.isValid())
            throw DbError(QStringLiteral("O driver MySQL do Qt não está disponível."));
        db_.setDatabaseName(settings_.name);
        db_.setUserName(settings_.user);
    }
    if (db_.isOpen()) return db_;
    // the one in use (or the one after it, when it was lost), then the others in turn
    const int n = int(servers_.size());
    QStringList recusados;
    for (int tentativa = 0; tentativa < n; ++tentativa) {
        try {
            open(servers_[current_], n > 1);
            return db_;
        } catch (const DbError& e) {
            // another server of the list may take it, unless every one would refuse alike
            if (n == 1 || !e.connectionLost() || RecusaDeTodoServidor(e.code())) throw;
            recusados << servers_[current_].text();
            current_ = (current_ + 1) % n;
            if (tentativa + 1 == n) {
                DbError todos(QStringLiteral("Nenhum dos servidores do banco de dados respondeu (%1).")
                                  .arg(recusados.join(QStringLiteral(", "))),
                              QString(), true, e.code());
                todos.setServerText(e.serverText().isEmpty() ? e.message() : e.serverText());
                throw todos;
            }
        }
    }
    return db_;
}

void Connection::open(const DbServer& server, bool oneOfSeveral)
{
    // what is said of a failure names the server tried
    DbSettings tried = settings_;
    tried.host = server.host;
    tried.port = server.port;
    db_.setHostName(server.host);
    db_.setPort(server.port);
    const Ssl ssl = sslMode(settings_);
    const QString t = QString::number(timeoutSeconds(settings_));
    // One server: connecting (its greeting included) waits as long as a statement would. Several:
    // each is given the short connect timeout before the next is tried.
    const QString conecta =
        oneOfSeveral ? QString::number(settings_.connectTimeout > 0 ? settings_.connectTimeout : 5) : t;
    // affected rows count the rows found, so an update that changes nothing still counts its row
    QStringList options{QStringLiteral("CLIENT_FOUND_ROWS"), QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=") + conecta,
                        QStringLiteral("MYSQL_OPT_READ_TIMEOUT=") + t, QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=") + t};
    // Any SSL_ option makes the driver ask for TLS (an empty cipher list: the library's own);
    // with the authority given, the library checks the server's certificate against it. A
    // server that does not offer TLS is still let through here and refused below.
    if (ssl == Ssl::Required) options << QStringLiteral("SSL_CIPHER=");
    if (ssl == Ssl::VerifyCa) options << QStringLiteral("SSL_CA=") + settings_.sslCa;
    db_.setConnectOptions(options.join(QLatin1Char(';')));
    db_.setPassword(settings_.password);
    QElapsedTimer clock;
    clock.start();
    const bool ok = db_.open();
    db_.setPassword(QString());  // not kept in the driver's settings longer than needed
    if (!ok) {
        const QSqlError e = db_.lastError();
        db_.close();
        const int code = e.nativeErrorCode().toInt();
        if (code == servererror::kTlsFailed)
            throw DbError(QStringLiteral("A conexão criptografada com o servidor falhou: ") + TextoDoServidor(e), QString(),
                          true, code);
        // a server that takes the connection and never greets (frozen, or a network that drops
        // it) is told like a statement it did not answer
        if (isConnectionLoss(e) && tookTheTimeout(settings_, clock.elapsed()))
            throw DbError(noAnswer(settings_), QString(), true, code);
        throw ErroDoServidor(e, QString(), true, tried);
    }
    try {
        setUpSession();
    } catch (...) {
        db_.close();
        throw;
    }
}

QString Connection::server() const { return isOpen() && !servers_.isEmpty() ? servers_[current_].text() : QString(); }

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
        QElapsedTimer clock;
        clock.start();
        if (!q.exec(s)) fail(q.lastError(), s, clock.elapsed(), 0);
    };
    exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_general_ci"));
    exec(QStringLiteral("SELECT @@SESSION.sql_mode, @@max_allowed_packet, CONNECTION_ID(), "
                        "CONCAT(@@hostname, ':', @@port), UNIX_TIMESTAMP()"));
    q.next();
    QStringList modes = q.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    maxPacket_ = q.value(1).toLongLong();
    const Session session{q.value(2).toLongLong(), q.value(3).toString(), q.value(4).toLongLong()};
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
    // A node of a Galera cluster applies what other nodes wrote a moment later: the session's reads
    // wait until it has, so a search after a save at another workstation sees the save. A server
    // that is no cluster node (or not MariaDB) says nothing here and nothing changes.
    exec(QStringLiteral("SHOW VARIABLES LIKE 'wsrep_on'"));
    if (q.next() && q.value(1).toString().compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0)
        exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    checkEscapes(QString());
    session_ = session;
    session_.entry = current_;
    ++sessions_;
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
    // A write on its way when the connection went (a COMMIT, or a write that commits by itself):
    // the server may still apply it, so its session is to be made sure gone before anyone looks.
    const StatementKind kind = statementKind(statement);
    const bool unknown = lost && code != servererror::kDisconnectedForInactivity &&
                         (kind == StatementKind::Commit || (kind == StatementKind::Write && !Transaction::OpenOn(*this)));
    // Drop a dead connection so the next statement connects again: with several servers, to the
    // next of the list first.
    if (lost) {
        if (unknown && session_.id > 0) lost_ << session_;
        session_ = {};
        db_.close();
        if (servers_.size() > 1 && code != servererror::kDisconnectedForInactivity) current_ = (current_ + 1) % int(servers_.size());
    }
    if (code == servererror::kPacketTooLarge || code == servererror::kResultTooLarge)
        throw DbError(QStringLiteral("O valor é grande demais para o servidor: o comando tem %1 KB e o servidor aceita "
                                     "até %2 KB (max_allowed_packet).").arg(kilobytes(bytes), kilobytes(maxPacket_)),
                      statement, lost, code);
    const bool timedOut = lost && tookTheTimeout(settings_, elapsedMs);
    if (unknown) {
        DbError e((timedOut ? noAnswer(settings_) + QLatin1Char('.') : QStringLiteral("A conexão com o servidor caiu.")) +
                      QLatin1Char(' ') + UnknownWriteMessage(),
                  statement, true, code);
        e.setOutcomeUnknown();
        throw e;
    }
    if (timedOut) throw DbError(noAnswer(settings_), statement, true, code);
    throw ErroDoServidor(error, statement, lost, settings_);
}

quint64 Connection::checkOnReconnect(const WriteCheck& check)
{
    // the ones told long ago are let go
    while (checks_.size() > 32 && checks_.front().told) checks_.erase(checks_.begin());
    checks_.push_back(PendingCheck{nextCheck_, check, false, false, {}});
    return nextCheck_++;
}

QVector<CheckedWrite> Connection::takeChecked()
{
    QVector<CheckedWrite> out;
    for (PendingCheck& p : checks_)
        if (p.done && !p.told) {
            out << p.result;
            p.told = true;
        }
    return out;
}

CheckedWrite Connection::check(quint64 number)
{
    auto p = std::find_if(checks_.begin(), checks_.end(), [&](const PendingCheck& c) { return c.number == number; });
    if (p == checks_.end()) return CheckedWrite{number, QString(), WriteOutcome::Unknown, {}};
    const quint64 at = quint64(p - checks_.begin());
    database();
    if (!checking_) runChecks();
    PendingCheck& c = checks_[at];
    c.told = true;
    if (!lost_.isEmpty()) return CheckedWrite{number, c.check.what, WriteOutcome::Unknown, {}};
    checking_ = true;
    const auto done = qScopeGuard([this] { checking_ = false; });
    c.result = lookUp(number, c.check);  // again, if it ran at the reconnect: the same answer now
    c.done = true;
    return c.result;
}

void Connection::runChecks()
{
    checking_ = true;
    const auto done = qScopeGuard([this] { checking_ = false; });
    if (!fenceLostSessions()) {
        // a server of the list out of reach may still commit what its lost session sent: until it
        // is reached, what the checks would find could change, so they are told as not yet known
        if (!unreachable_.isValid()) return;
        for (PendingCheck& p : checks_) {
            if (p.done) continue;
            p.result = CheckedWrite{p.number, p.check.what, WriteOutcome::Unknown, {}};
            p.done = true;
        }
        return;
    }
    for (PendingCheck& p : checks_) {
        if (p.done) continue;
        p.result = lookUp(p.number, p.check);
        p.done = true;
    }
}

Connection::Fence Connection::fenceOn(Connection& on, const Session& old, bool sideConnection)
{
    QSqlQuery here = on.run(QStringLiteral("SELECT CONCAT(@@hostname, ':', @@port), UNIX_TIMESTAMP()"), {});
    here.next();
    bool sameRun = here.value(0).toString() == old.server;
    // another server of a cluster: the lost one may still be running there
    if (!sameRun && !sideConnection && servers_.size() > 1 && old.entry >= 0 && old.entry < servers_.size())
        return Fence::Elsewhere;
    if (sameRun) {
        QSqlQuery uptime = on.run(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Uptime'"), {});
        sameRun = uptime.next() && here.value(1).toLongLong() - uptime.value(1).toLongLong() <= old.since + 1;
    }
    if (!sameRun) return Fence::Gone;
    try {
        on.run(QStringLiteral("KILL CONNECTION ") + QString::number(old.id), {});
    } catch (const DbError& e) {
        if (e.code() != servererror::kNoSuchThread && e.code() != servererror::kNotOwnerOfThread) throw;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QSqlQuery left = on.run(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"), {old.id});
        if (!left.next() || left.value(0).toLongLong() == 0) return Fence::Gone;
        if (tookTheTimeout(settings_, waited.elapsed())) return Fence::Waiting;  // tried again at the next statement
        QThread::msleep(20);
    }
}

Connection::Fence Connection::fenceElsewhere(const Session& old)
{
    DbSettings there = settings_;
    there.host = servers_[old.entry].text();
    // as long as connecting to one of the list is given
    there.timeout = settings_.connectTimeout > 0 ? settings_.connectTimeout : 5;
    try {
        Connection side(there);
        return fenceOn(side, old, true);
    } catch (const DbError& e) {
        if (e.connectionLost()) return Fence::Unreachable;
        throw;
    }
}

// A lost session on the same run of the same server may still be running the write: it is killed
// and waited for, so that what the checks find stays so. Once the server was restarted it is gone
// already (and its id may be someone else's now). A session lost on another server of a cluster's
// list is looked for there, through a connection of its own: a node that still runs may still
// commit it. False while one is left (its server out of reach: unreachable_ runs).
bool Connection::fenceLostSessions()
{
    bool outOfReach = false;
    for (int i = 0; i < lost_.size();) {
        const Session old = lost_[i];
        Fence f = fenceOn(*this, old, false);
        if (f == Fence::Elsewhere) f = fenceElsewhere(old);
        if (f == Fence::Waiting) return false;
        if (f == Fence::Gone) {
            lost_.removeAt(i);
            continue;
        }
        outOfReach = true;
        ++i;
    }
    if (outOfReach) unreachable_.start();
    else unreachable_.invalidate();
    return !outOfReach;
}

CheckedWrite Connection::lookUp(quint64 number, const WriteCheck& check)
{
    CheckedWrite r{number, check.what, WriteOutcome::Unknown, {}};
    try {
        QSqlQuery q = run(check.statement, check.values);
        r.outcome = q.next() ? WriteOutcome::Done : WriteOutcome::NotDone;
        if (r.outcome == WriteOutcome::Done) r.id = q.value(0);
    } catch (const DbError& e) {
        if (e.connectionLost()) throw;
        // a look-up the server refuses: the outcome stays unknown, and is told so
    }
    return r;
}

void Connection::keepToGuardedWrites(const QStringList& tables, UnguardedWrite policy)
{
    guardedTables_ = tables;
    unguarded_ = policy;
}

void Connection::checkGuarded(const QString& statement)
{
    if (guardedTables_.isEmpty() || statementKind(statement) != StatementKind::Write || guarded::Open(*this)) return;
    for (const TableRef& t : WrittenTables(statement)) {
        if (!guardedTables_.contains(t.name, Qt::CaseInsensitive)) continue;
        const QString message = QStringLiteral("Gravação em %1 fora de uma gravação protegida").arg(t.name);
        if (unguarded_ == UnguardedWrite::Refused)
            throw DbError(message + QStringLiteral(": recusada, nada foi gravado."), statement);
        AppendLog({message + QLatin1Char('.'), QStringLiteral("comando:"), StatementForLog(statement)});
        return;
    }
}

QSqlQuery Connection::run(const QString& statement, const QVariantList& values, bool forwardOnly)
{
    checkGuarded(statement);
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
    if (const Transaction* t = Transaction::OpenOn(*this); t && t->Session() != sessions_)
        throw DbError(Transaction::InterruptedMessage(), statement);
    // a lost session's server out of reach is tried again after a while, not at every statement
    const bool fenceDue = !lost_.isEmpty() && (!unreachable_.isValid() || unreachable_.hasExpired(30000));
    if (!checking_ && (fenceDue || std::any_of(checks_.begin(), checks_.end(), [](const PendingCheck& p) { return !p.done; })))
        runChecks();
    // a statement beyond the server's limit would only come back as "server has gone away"
    qint64 bytes = text.size();
    if (maxPacket_ > 0 && text.size() * 3 >= maxPacket_) bytes = text.toUtf8().size();
    if (maxPacket_ > 0 && bytes + 1 > maxPacket_) {
        const QSqlError tooBig(QString(), QString(), QSqlError::StatementError,
                                 QString::number(servererror::kPacketTooLarge));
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
