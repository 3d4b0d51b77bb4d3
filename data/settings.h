#pragma once
#include <QString>

// Where the database is: environment variables RETAGUARDA_DB_HOST, _PORT, _NAME, _USER, _PASSWORD
// over the [database] group of retaguarda.ini in the user's configuration folder.
struct DbSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString name = QStringLiteral("retaguarda");
    QString user = QStringLiteral("retaguarda");
    QString password;  // never logged or shown
};

DbSettings LoadDbSettings();
// True when any variable or the settings file says where the database is.
bool DbSettingsConfigured();
// The settings file's path (it need not exist).
QString DbSettingsFile();
