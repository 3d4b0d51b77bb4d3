#include "data/connection.h"
#include <QAtomicInt>
#include <QSqlError>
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
        // affected rows count the rows found, so an update that changes nothing still counts its row
        db_.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS;MYSQL_OPT_CONNECT_TIMEOUT=5"));
    }
    if (!db_.isOpen()) {
        db_.setPassword(settings_.password);
        const bool ok = db_.open();
        db_.setPassword(QString());  // not kept in the driver's settings longer than needed
        if (!ok) {
            const QSqlError e = db_.lastError();
            db_.close();
            throw DbError(errorText(e), QString(), true);
        }
        QSqlQuery setup(db_);
        const QString init[] = {
            QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_general_ci"),
            // Grouped statements run as written; backslash escapes stay on for SqlLiteral.
            QStringLiteral("SET SESSION sql_mode = TRIM(BOTH ',' FROM REPLACE(REPLACE(REPLACE(@@SESSION.sql_mode, "
                           "'ONLY_FULL_GROUP_BY', ''), 'NO_BACKSLASH_ESCAPES', ''), ',,', ','))"),
        };
        for (const QString& s : init)
            if (!setup.exec(s)) fail(setup.lastError(), s);
    }
    return db_;
}

void Connection::fail(const QSqlError& error, const QString& statement)
{
    const bool lost = isConnectionLoss(error);
    // Drop a dead connection so the next statement connects again.
    if (lost) db_.close();
    throw DbError(errorText(error), statement, lost);
}

QSqlQuery Connection::run(const QString& statement, const QVariantList& values, bool forwardOnly)
{
    QSqlDatabase& db = database();
    QSqlQuery q(db);
    q.setForwardOnly(forwardOnly);
    // Values travel as escaped literals in the text protocol: the server-side prepared statements of
    // the Qt driver mistype columns that come from parameters ("select :x as y").
    QString text = statement;
    if (!values.isEmpty()) {
        int next = 0;
        text = ReplacePlaceholders(statement, [&](const QString&) {
            if (next >= values.size()) throw DbError(QStringLiteral("Faltam valores para os parâmetros"), statement);
            return SqlLiteral(values[next++]);
        });
    }
    if (!q.exec(text)) fail(q.lastError(), statement);
    return q;
}
