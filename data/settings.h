#pragma once
#include <QString>

// Where the database is and how to reach it: environment variables RETAGUARDA_DB_HOST, _PORT,
// _NAME, _USER, _PASSWORD, _SSL, _SSL_CA, _TIMEOUT over the [database] group of retaguarda.ini in
// the user's configuration folder (keys host, port, name, user, password, ssl, ssl_ca, timeout).
struct DbSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString name = QStringLiteral("retaguarda");
    QString user = QStringLiteral("retaguarda");
    QString password;  // never logged or shown
    // TLS to the server: "off", "required" (encrypted, any certificate) or "verify-ca" (encrypted,
    // the server's certificate signed by the authority in sslCa).
    QString ssl = QStringLiteral("off");
    QString sslCa;
    // Seconds a statement may wait for the server before the connection is given up.
    int timeout = 30;
};

DbSettings LoadDbSettings();
// True when any variable or the settings file says where the database is.
bool DbSettingsConfigured();
// The settings file's path (it need not exist).
QString DbSettingsFile();
