#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include "data/settings.h"

// One connection to the server. It opens at the first statement, speaks utf8mb4, and runs its
// session without ONLY_FULL_GROUP_BY so grouped statements run as written on MySQL 8 defaults.
// It takes one statement per text (the server is told so too) and makes sure the session reads
// backslash escapes, which the literals of SqlLiteral rely on: a session that will not is closed
// and refused. A statement waits at most the settings' timeout for the server. After a lost
// connection or a timeout the error is raised once and the next statement connects again.
// With ssl "required" or "verify-ca" a connection that is not encrypted is refused.
// A connection belongs to the thread that created it.
class Connection {
public:
    explicit Connection(const DbSettings& settings);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement whose placeholders ('?' or ':name') take the values in order. Throws DbError.
    QSqlQuery run(const QString& statement, const QVariantList& values, bool forwardOnly = true);
    bool isOpen() const;
    void close();
    const DbSettings& settings() const { return settings_; }
    QString connectionName() const { return name_; }
    // The TLS cipher of the open connection ("" when not encrypted).
    QString sslCipher();

private:
    QSqlDatabase& database();
    void setUpSession();
    void checkEscapes(const QString& statement);
    [[noreturn]] void fail(const QSqlError& error, const QString& statement, qint64 elapsedMs, qint64 bytes);

    DbSettings settings_;
    QString name_;
    QSqlDatabase db_;
    qint64 maxPacket_ = 0;  // the server's max_allowed_packet
};
