#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include "core/money.h"

// Where the database is and how to reach it: environment variables RETAGUARDA_DB_HOST, _PORT,
// _NAME, _USER, _PASSWORD, _SSL, _SSL_CA, _TIMEOUT over the [database] group of retaguarda.ini in
// the user's configuration folder (keys host, port, name, user, password, ssl, ssl_ca, timeout).
struct DbSettings {
    // One server, or several that hold the same database (a cluster): "10.0.0.1,10.0.0.2:3307",
    // each with its own port or `port` (see DbServers).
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
    // With several servers, seconds to wait for one to take the connection before trying the
    // next (one server waits `timeout`, as a statement would).
    int connectTimeout = 5;
};

// A server of the host list.
struct DbServer {
    QString host;
    int port = 3306;
    QString text() const;  // "host:port" ("[::1]:3306" for an IPv6 address)
};
// The servers of `s.host`, in order: entries separated by commas, each "host", "host:port",
// "[v6-address]" or "[v6-address]:port"; an entry without a port takes `s.port`. Empty entries are
// skipped; a port that is no number from 1 to 65535 is refused (DbError).
QVector<DbServer> DbServers(const DbSettings& s);

DbSettings LoadDbSettings();
// True when any variable or the settings file says where the database is.
bool DbSettingsConfigured();
// The settings file's path (it need not exist).
QString DbSettingsFile();

// The settings file's own values, without the environment.
DbSettings LoadDbSettingsFile();
// The keys of the file ("host", "port", "name", "user", "password", "ssl", "ssl_ca", "timeout")
// whose value an environment variable gives instead: those win over the file.
QStringList DbSettingsFromEnvironment();
// The variable that gives a key ("host" -> "RETAGUARDA_DB_HOST").
QString DbSettingsVariable(const QString& key);
// Writes the [database] group of the settings file for the user alone: a new file is created
// readable by its owner only, an existing one is made so before the password goes in. The file
// is then the user's own (no longer the run script's local database). Returns "" or what failed.
QString SaveDbSettings(const DbSettings& settings);

// The largest amount one entry may take, either sign: RETAGUARDA_VALOR_MAXIMO over the key
// valor_maximo of the [lancamentos] group of retaguarda.ini ("1000000", "1.000.000,00"); when
// neither gives a positive amount Money holds, 1.000.000,00.
Money ValorMaximoLancamento();
// Refuses (Refusal "Valor acima do permitido …") an amount computed from what was typed, such as a
// line's quantity × price, beyond that ceiling.
void ExigeValorPermitido(double valor);
