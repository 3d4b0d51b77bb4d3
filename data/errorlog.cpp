/*
 * Finds the log file for the platform and appends time-stamped entries to it under one
 * process-wide lock. It also turns a DbError into entry lines with all quoted text replaced.
 * LogDbError gathers the screen, message, server text, code and statement, then hands them to
 * AppendLog. AppendLog makes the folder and file when they are absent, and gives up silently when
 * either cannot be made or opened.
 */
#include "data/errorlog.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>
#include "data/dberror.h"
#include "data/privatefile.h"
#include "data/sqlliteral.h"

QString LogFilePath()
{
#ifdef _WIN32
    // the user's local application data (AppData\Local), which a roaming profile does not carry
    const QString state = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty()) state = QDir::homePath() + QStringLiteral("/.local/state");
#endif
    return state + QStringLiteral("/retaguarda/retaguarda.log");
}

void AppendLog(const QStringList& lines)
{
    static QMutex mutex;  // the monitor's thread may log too
    const QMutexLocker lock(&mutex);
    const QString path = LogFilePath();
    const QString dir = QFileInfo(path).absolutePath();
    // The folder is the user's alone; on Windows what it holds inherits that from it.
    const bool nova = !QFileInfo::exists(dir);
    if (!QDir().mkpath(dir)) return;
    if (nova || !IsWindows()) RestrictToOwner(dir);
    QFile f(path);
    if (!f.open(QIODevice::Append)) return;
    if (!IsWindows()) RestrictToOwner(path);
    QString entry = QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char('\n');
    // Newlines inside a line get the same two-space indent, so a statement spread over several
    // lines stays within its entry.
    for (const QString& l : lines) entry += QStringLiteral("  ") + QString(l).replace(QLatin1Char('\n'), QLatin1String("\n  ")) + QLatin1Char('\n');
    f.write(entry.toUtf8());
}

QString MessageForLog(const QString& message)
{
    // Double-quoted text also becomes '…' in single quotes, and a quote with no closing partner is
    // left as it is.
    static const QRegularExpression quoted(QStringLiteral("'[^']*'|\"[^\"]*\""));
    QString out = message;
    out.replace(quoted, QStringLiteral("'…'"));
    return out;
}

void LogDbError(const DbError& error, const QString& screen)
{
    QStringList lines{QStringLiteral("tela: ") + screen, QStringLiteral("erro: ") + MessageForLog(error.message())};
    if (!error.serverText().isEmpty()) lines << QStringLiteral("servidor: ") + MessageForLog(error.serverText());
    if (error.code() != 0) lines << QStringLiteral("código: ") + QString::number(error.code());
    if (!error.statement().isEmpty()) lines << QStringLiteral("comando:") << StatementForLog(error.statement());
    AppendLog(lines);
}
