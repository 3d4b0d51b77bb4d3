#include "data/settings.h"
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QMutex>
#include <QSet>
#include "data/errorlog.h"

namespace {
const char* kVars[] = {"RETAGUARDA_DB_HOST", "RETAGUARDA_DB_PORT", "RETAGUARDA_DB_NAME", "RETAGUARDA_DB_USER",
                       "RETAGUARDA_DB_PASSWORD", "RETAGUARDA_DB_SSL", "RETAGUARDA_DB_SSL_CA", "RETAGUARDA_DB_TIMEOUT"};

// A settings file that holds the password must be the user's alone; said once per run (and file).
void warnIfOthersCanRead(const QString& path)
{
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    if (!(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther))) return;
    static QMutex mutex;
    static QSet<QString> warned;
    const QMutexLocker lock(&mutex);
    if (warned.contains(path)) return;
    warned.insert(path);
    const QString text = QStringLiteral("Atenção: %1 guarda a senha do banco de dados e pode ser lido por outros "
                                        "usuários desta máquina. Proteja-o com: chmod 600 %1").arg(path);
    fprintf(stderr, "%s\n", text.toUtf8().constData());
    AppendLog({text});
}
} // namespace

QString DbSettingsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("retaguarda.ini"));
}

bool DbSettingsConfigured()
{
    for (int i = 0; i < 5; ++i)  // host to password: where the database is
        if (qEnvironmentVariableIsSet(kVars[i])) return true;
    return QFileInfo::exists(DbSettingsFile());
}

DbSettings LoadDbSettings()
{
    DbSettings s;
    const QString file = DbSettingsFile();
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("database"));
    s.host = ini.value(QStringLiteral("host"), s.host).toString();
    s.port = ini.value(QStringLiteral("port"), s.port).toInt();
    s.name = ini.value(QStringLiteral("name"), s.name).toString();
    s.user = ini.value(QStringLiteral("user"), s.user).toString();
    s.password = ini.value(QStringLiteral("password"), s.password).toString();
    s.ssl = ini.value(QStringLiteral("ssl"), s.ssl).toString();
    s.sslCa = ini.value(QStringLiteral("ssl_ca"), s.sslCa).toString();
    s.timeout = ini.value(QStringLiteral("timeout"), s.timeout).toInt();
    if (!s.password.isEmpty()) warnIfOthersCanRead(file);
    ini.endGroup();
    auto env = [](const char* var, QString& target) {
        if (qEnvironmentVariableIsSet(var)) target = qEnvironmentVariable(var);
    };
    env(kVars[0], s.host);
    if (qEnvironmentVariableIsSet(kVars[1])) s.port = qEnvironmentVariableIntValue(kVars[1]);
    env(kVars[2], s.name);
    env(kVars[3], s.user);
    env(kVars[4], s.password);
    env(kVars[5], s.ssl);
    env(kVars[6], s.sslCa);
    if (qEnvironmentVariableIsSet(kVars[7])) s.timeout = qEnvironmentVariableIntValue(kVars[7]);
    return s;
}
