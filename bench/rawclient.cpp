#include "bench/rawclient.h"
#include <mysql.h>
#include <stdexcept>

RawClient::RawClient(const DbSettings& s) : mysql_(mysql_init(nullptr))
{
    mysql_options(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(mysql_, s.host.toUtf8().constData(), s.user.toUtf8().constData(),
                            s.password.toUtf8().constData(), s.name.toUtf8().constData(), unsigned(s.port), nullptr, 0))
        throw std::runtime_error(mysql_error(mysql_));
}

RawClient::~RawClient() { mysql_close(mysql_); }

long long RawClient::Run(const QStringList& statements)
{
    long long rows = 0;
    for (const QString& statement : statements) {
        const QByteArray sql = statement.toUtf8();
        if (mysql_real_query(mysql_, sql.constData(), sql.size()) != 0) throw std::runtime_error(mysql_error(mysql_));
        MYSQL_RES* result = mysql_store_result(mysql_);
        if (!result) continue;
        while (mysql_fetch_row(result)) ++rows;
        mysql_free_result(result);
    }
    return rows;
}

QStringList CapturedStatements(Connection& c, const std::function<void()>& work)
{
    c.run(QStringLiteral("select 1"), {});
    QSqlQuery id = c.run(QStringLiteral("select connection_id()"), {});
    id.next();
    const qlonglong thread = id.value(0).toLongLong();
    c.run(QStringLiteral("set global general_log=0"), {});
    c.run(QStringLiteral("set global log_output='TABLE'"), {});
    c.run(QStringLiteral("truncate table mysql.general_log"), {});
    c.run(QStringLiteral("set global general_log=1"), {});
    try {
        work();
    } catch (...) {
        c.run(QStringLiteral("set global general_log=0"), {});
        throw;
    }
    c.run(QStringLiteral("set global general_log=0"), {});
    QSqlQuery q = c.run(QStringLiteral("select command_type, convert(argument using utf8mb4) from mysql.general_log where thread_id=?"), {thread});
    QStringList statements;
    while (q.next()) {
        const QString type = q.value(0).toString(), text = q.value(1).toString().trimmed();
        if (type != QLatin1String("Query") && type != QLatin1String("Execute")) continue;
        if (text.startsWith(QLatin1String("set "), Qt::CaseInsensitive)) continue;
        statements << text;
    }
    return statements;
}
