#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include "data/settings.h"

// One connection to the server. It opens at the first statement, speaks utf8mb4, and runs its
// session without ONLY_FULL_GROUP_BY so grouped statements run as written on MySQL 8 defaults.
// After a lost connection the error is raised once and the next statement connects again.
// A connection belongs to the thread that created it.
class Connection {
public:
    explicit Connection(const DbSettings& settings);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs a statement whose '?' placeholders take the values in order. Throws DbError.
    QSqlQuery run(const QString& statement, const QVariantList& values, bool forwardOnly = true);
    bool isOpen() const;
    void close();
    const DbSettings& settings() const { return settings_; }
    QString connectionName() const { return name_; }

private:
    QSqlDatabase& database();
    [[noreturn]] void fail(const QSqlError& error, const QString& statement);

    DbSettings settings_;
    QString name_;
    QSqlDatabase db_;
};
