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
    // The folder and the log are the user's alone. On Windows a new log would inherit that from the
    // folder, but not where the folder was made by something else or the system does not inherit
    // (Wine): the new file is restricted itself.
    const bool novaPasta = !QFileInfo::exists(dir);
    if (!QDir().mkpath(dir)) return;
    if (novaPasta || !IsWindows()) RestrictToOwner(dir);
    const bool novo = !QFileInfo::exists(path);
    QFile f(path);
    if (!f.open(QIODevice::Append)) return;
    if (novo || !IsWindows()) RestrictToOwner(path);
    QString entry = QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char('\n');
    for (const QString& l : lines) entry += QStringLiteral("  ") + QString(l).replace(QLatin1Char('\n'), QLatin1String("\n  ")) + QLatin1Char('\n');
    f.write(entry.toUtf8());
}

QString MessageForLog(const QString& message)
{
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
