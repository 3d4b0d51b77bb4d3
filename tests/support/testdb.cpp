/*
 * Gives each test executable its own database, named after the base database plus a suite name,
 * created as empty copies of the base tables on the first Admin call. Exec, Scalar and Clear all
 * run on that single admin connection, with one retry when the connection is lost. StopServer and
 * StartServer drive an external control program, and FreezeServer and ThawServer signal the server
 * process by its pid file.
 */
#include "tests/support/testdb.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#ifndef _WIN32
#include <csignal>
#endif
#include <QRegularExpression>
#include <QSqlRecord>
#include <memory>
#include "data/datamodule.h"
#include "data/dberror.h"

namespace testdb {
namespace {

QString suiteName()
{
    QString n = qEnvironmentVariable("RETAGUARDA_TEST_NAME", QStringLiteral("adhoc"));
    // For example, "acerto-vendas" becomes "acerto_vendas"; without the variable the name is
    // "adhoc".
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return n;
}

QString baseName() { return LoadDbSettings().name; }

std::unique_ptr<Connection>& adminPtr()
{
    // The connection lives in a function-local static so that Shutdown can reset it. After a
    // reset, the next Admin call drops and recreates the suite database.
    static std::unique_ptr<Connection> c;
    return c;
}

void createSuiteDatabase()
{
    DbSettings base = LoadDbSettings();
    Connection root(base);
    const QString suite = Settings().name;
    // Dropping first means each run starts from empty tables. CREATE TABLE ... LIKE copies each
    // table's structure but none of its rows.
    root.run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(suite), {});
    root.run(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(suite), {});
    for (const QString& t : Tables())
        root.run(QStringLiteral("CREATE TABLE `%1`.`%2` LIKE `%3`.`%2`").arg(suite, t, baseName()), {});
}

} // namespace

DbSettings Settings()
{
    DbSettings s = LoadDbSettings();
    s.name = baseName() + QStringLiteral("_") + suiteName();
    return s;
}

QStringList Tables()
{
    static QStringList tables;
    // The table list is read once from the base database and cached; an empty result is read again
    // on the next call.
    if (tables.isEmpty()) {
        Connection c(LoadDbSettings());
        QSqlQuery q = c.run(QStringLiteral("SHOW TABLES"), {});
        while (q.next()) tables << q.value(0).toString();
    }
    return tables;
}

Connection& Admin()
{
    auto& c = adminPtr();
    // The first call creates the suite database, so any data left from an earlier run is gone
    // before any test uses it.
    if (!c) {
        createSuiteDatabase();
        c = std::make_unique<Connection>(Settings());
    }
    return *c;
}

void Shutdown() { adminPtr().reset(); }

// The tests' own connection may meet a server restarted by an earlier test: one more try.
static QSqlQuery adminRun(const QString& sql, const QVariantList& values)
{
    try {
        return Admin().run(sql, values);
    } catch (const DbError& e) {
        // Only a lost connection gets the second try; if that try fails too, its error reaches the
        // caller.
        if (!e.connectionLost()) throw;
        return Admin().run(sql, values);
    }
}

void Exec(const QString& sql, const QVariantList& values) { adminRun(sql, values); }

QVariant Scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = adminRun(sql, values);
    // If there is no row, a null QVariant is returned.
    return q.next() ? q.value(0) : QVariant();
}

void Clear(const QStringList& tables)
{
    // An empty list means every table.
    for (const QString& t : tables.isEmpty() ? Tables() : tables)
        Exec(QStringLiteral("TRUNCATE TABLE `%1`").arg(t));
}

bool CanControlServer()
{
    return !qEnvironmentVariable("RETAGUARDA_TEST_DBCTL").isEmpty() &&
           !qEnvironmentVariable("RETAGUARDA_TEST_DBDIR").isEmpty();
}

static void control(const QStringList& args)
{
    QProcess p;
    p.start(qEnvironmentVariable("RETAGUARDA_TEST_DBCTL"), args);
    // The wait is capped at two minutes; a non-zero exit becomes a DbError carrying the program's
    // stderr.
    p.waitForFinished(120000);
    if (p.exitCode() != 0)
        throw DbError(QStringLiteral("server control failed: ") + QString::fromLocal8Bit(p.readAllStandardError()));
}

void StopServer() { control({QStringLiteral("stop"), qEnvironmentVariable("RETAGUARDA_TEST_DBDIR")}); }

void StartServer()
{
    // The port and SQL mode are passed as well, so the restarted server listens where the tests
    // connect.
    control({QStringLiteral("start"), qEnvironmentVariable("RETAGUARDA_TEST_DBDIR"),
             QString::number(LoadDbSettings().port), qEnvironmentVariable("RETAGUARDA_TEST_SQL_MODE")});
}

#ifdef _WIN32
// The test server runs on Linux; a Windows test program does not control it (CanControlServer is false).
void FreezeServer() { throw DbError(QStringLiteral("the server is not controlled from Windows")); }
// Both calls throw the same DbError.
void ThawServer() { FreezeServer(); }
#else
static qint64 signalServer(int sig)
{
    QFile pidFile(qEnvironmentVariable("RETAGUARDA_TEST_DBDIR") + QStringLiteral("/mysqld.pid"));
    // A missing or unreadable pid file gives pid 0, which throws just like a failed kill.
    const qint64 pid = pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toLongLong() : 0;
    if (pid <= 0 || ::kill(pid_t(pid), sig) != 0) throw DbError(QStringLiteral("server signal failed"));
    return pid;
}

// The stop reaches each thread of the server in its own time (a busy machine may let one answer a
// statement meanwhile): frozen means every thread shows as stopped.
void FreezeServer()
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(signalServer(SIGSTOP)));
    // The check runs up to 500 times at 2 ms intervals, about a second in all, and then returns
    // without error even if some thread is still running.
    for (int i = 0; i < 500; ++i) {
        bool stopped = true;
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
            const QByteArray text = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
            // lastIndexOf is used because the command name in parentheses may itself contain ')'.
            // An unreadable file gives state 1, so the state > 1 test makes that task count as
            // stopped.
            const qsizetype state = text.lastIndexOf(')') + 2;  // the state follows the command's name
            // 'T' and 't' are the stopped and traced states.
            if (state > 1 && state < text.size() && text[state] != 'T' && text[state] != 't') stopped = false;
        }
        if (stopped) return;
        QThread::msleep(2);
    }
}

// SIGCONT resumes every thread stopped by FreezeServer.
void ThawServer() { signalServer(SIGCONT); }
#endif

} // namespace testdb
