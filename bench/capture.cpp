/*
 * Records what this session sends by emptying the server's general-log table, switching logging on
 * around `work` and off again, then reading back only this thread's Query and Execute rows that
 * are not SET statements. Logging is switched off even when `work` throws, and the exception is
 * passed on.
 */
#include "bench/capture.h"

QStringList CapturedStatements(Connection& c, const std::function<void()>& work)
{
    // Opens the connection first, so connection_id() names the thread that `work` will run on.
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
