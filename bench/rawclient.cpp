/*
 * Sends statements through the MySQL C client with no data layer in between. A client either opens
 * its own utf8mb4 connection or borrows the handle of a Qt MySQL driver connection, and own_
 * decides whether the destructor closes it. Run only counts the rows fetched.
 */
#include "bench/rawclient.h"
#include <QSqlDriver>
#include <mysql.h>
#include <stdexcept>

RawClient::RawClient(const DbSettings& s) : mysql_(mysql_init(nullptr))
{
    mysql_options(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(mysql_, s.host.toUtf8().constData(), s.user.toUtf8().constData(),
                            s.password.toUtf8().constData(), s.name.toUtf8().constData(), unsigned(s.port), nullptr, 0))
        throw std::runtime_error(mysql_error(mysql_));
}

RawClient::RawClient(Connection& shared) : own_(false)
{
    shared.run(QStringLiteral("select 1"), {});  // opens it
    const QSqlDatabase db = QSqlDatabase::database(shared.connectionName(), false);
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // The handle's type name is checked before the variant's data is read as a MYSQL pointer.
    if (!h.isValid() || (qstrcmp(h.typeName(), "MYSQL*") != 0 && qstrcmp(h.typeName(), "st_mysql*") != 0))
        throw std::runtime_error("no MySQL handle");
    mysql_ = *static_cast<MYSQL* const*>(h.constData());
}

RawClient::~RawClient()
{
    if (own_) mysql_close(mysql_);
}

long long RawClient::Run(const QStringList& statements)
{
    long long rows = 0;
    for (const QString& statement : statements) {
        const QByteArray sql = statement.toUtf8();
        if (mysql_real_query(mysql_, sql.constData(), sql.size()) != 0) throw std::runtime_error(mysql_error(mysql_));
        MYSQL_RES* result = mysql_store_result(mysql_);
        // Statements with no result set give a null result and add no rows.
        if (!result) continue;
        while (mysql_fetch_row(result)) ++rows;
        mysql_free_result(result);
    }
    return rows;
}
