#include "data/settings.h"
#include <QSettings>
#include <QStandardPaths>
#include <QFileInfo>
#include <QDir>

namespace {
const char* kVars[] = {"RETAGUARDA_DB_HOST", "RETAGUARDA_DB_PORT", "RETAGUARDA_DB_NAME",
                       "RETAGUARDA_DB_USER", "RETAGUARDA_DB_PASSWORD"};
}

QString DbSettingsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("retaguarda.ini"));
}

bool DbSettingsConfigured()
{
    for (const char* v : kVars)
        if (qEnvironmentVariableIsSet(v)) return true;
    return QFileInfo::exists(DbSettingsFile());
}

DbSettings LoadDbSettings()
{
    DbSettings s;
    QSettings ini(DbSettingsFile(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("database"));
    s.host = ini.value(QStringLiteral("host"), s.host).toString();
    s.port = ini.value(QStringLiteral("port"), s.port).toInt();
    s.name = ini.value(QStringLiteral("name"), s.name).toString();
    s.user = ini.value(QStringLiteral("user"), s.user).toString();
    s.password = ini.value(QStringLiteral("password"), s.password).toString();
    ini.endGroup();
    auto env = [](const char* var, QString& target) {
        if (qEnvironmentVariableIsSet(var)) target = qEnvironmentVariable(var);
    };
    env(kVars[0], s.host);
    if (qEnvironmentVariableIsSet(kVars[1])) s.port = qEnvironmentVariableIntValue(kVars[1]);
    env(kVars[2], s.name);
    env(kVars[3], s.user);
    env(kVars[4], s.password);
    return s;
}
