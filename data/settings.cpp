/*
 * Reads the database settings from the [database] group of an ini file in the user's config
 * folder, and lets each RETAGUARDA_DB_* environment variable override one of them. It writes them
 * back with owner-only permissions. kVars and kKeys are parallel: one index names the same setting
 * as a variable and as an ini key. The file also gives the ceiling on a posted value and splits
 * the host setting into servers.
 */
#include "data/settings.h"
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <iterator>
#include "data/dberror.h"
#include "data/errorlog.h"
#include "data/privatefile.h"
#include "data/refusal.h"

namespace {
// Order matters: index i here and in kKeys is the same setting, and DbSettingsConfigured takes the
// first five as those that locate the database.
const char* kVars[] = {"RETAGUARDA_DB_HOST",     "RETAGUARDA_DB_PORT",   "RETAGUARDA_DB_NAME",
                       "RETAGUARDA_DB_USER",     "RETAGUARDA_DB_PASSWORD", "RETAGUARDA_DB_SSL",
                       "RETAGUARDA_DB_SSL_CA",   "RETAGUARDA_DB_TIMEOUT", "RETAGUARDA_DB_CONNECT_TIMEOUT"};

// A settings file that holds the password must be the user's alone; said once per run (and file).
void warnIfOthersCanRead(const QString& path)
{
    // The permission check runs on every call. Only the message is limited, by a set of paths
    // shared across threads under the mutex, so repeated loads of one file warn once.
    if (!ReadableByOthers(path)) return;
    static QMutex mutex;
    static QSet<QString> warned;
    const QMutexLocker lock(&mutex);
    if (warned.contains(path)) return;
    warned.insert(path);
    const QString text = QStringLiteral("Atenção: %1 guarda a senha do banco de dados e pode ser lido por outros "
                                        "usuários desta máquina. Proteja-o com: %2").arg(path, RestrictToOwnerCommand(path));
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
    // Any one of these variables being set counts, even if it is set to empty text; otherwise the
    // file only has to exist.
    for (int i = 0; i < 5; ++i)  // host to password: where the database is
        if (qEnvironmentVariableIsSet(kVars[i])) return true;
    return QFileInfo::exists(DbSettingsFile());
}

namespace {
const char* kKeys[] = {"host", "port", "name", "user", "password", "ssl", "ssl_ca", "timeout", "connect_timeout"};
constexpr int kChaves = int(std::size(kKeys));
}

QString DbSettingsVariable(const QString& key)
{
    // Finds the key's index in kKeys and returns kVars at that index; for example, "ssl_ca" gives
    // RETAGUARDA_DB_SSL_CA. An unknown key gives an empty string.
    for (int i = 0; i < kChaves; ++i)
        if (key == QLatin1String(kKeys[i])) return QString::fromLatin1(kVars[i]);
    return {};
}

QStringList DbSettingsFromEnvironment()
{
    QStringList keys;
    for (int i = 0; i < kChaves; ++i)
        if (qEnvironmentVariableIsSet(kVars[i])) keys << QString::fromLatin1(kKeys[i]);
    return keys;
}

DbSettings LoadDbSettingsFile()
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
    s.connectTimeout = ini.value(QStringLiteral("connect_timeout"), s.connectTimeout).toInt();
    // Only a file that holds a password is checked for others' access.
    if (!s.password.isEmpty()) warnIfOthersCanRead(file);
    ini.endGroup();
    return s;
}

DbSettings LoadDbSettings()
{
    // File values come first; then each environment variable that is set replaces one of them, and
    // an unset variable keeps the file's value.
    DbSettings s = LoadDbSettingsFile();
    auto env = [](const char* var, QString& target) {
        if (qEnvironmentVariableIsSet(var)) target = qEnvironmentVariable(var);
    };
    env(kVars[0], s.host);
    // Numeric variables go through qEnvironmentVariableIntValue, which gives 0 for text that is
    // not a number.
    if (qEnvironmentVariableIsSet(kVars[1])) s.port = qEnvironmentVariableIntValue(kVars[1]);
    env(kVars[2], s.name);
    env(kVars[3], s.user);
    env(kVars[4], s.password);
    env(kVars[5], s.ssl);
    env(kVars[6], s.sslCa);
    if (qEnvironmentVariableIsSet(kVars[7])) s.timeout = qEnvironmentVariableIntValue(kVars[7]);
    if (qEnvironmentVariableIsSet(kVars[8])) s.connectTimeout = qEnvironmentVariableIntValue(kVars[8]);
    return s;
}

QString SaveDbSettings(const DbSettings& s)
{
    const QString file = DbSettingsFile();
    const QFileDevice::Permissions soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(QFileInfo(file).absolutePath());
    if (!QFileInfo::exists(file)) {
        // created with the owner's permissions from its first moment, never readable by others
        QFile novo(file);
        // NewOnly fails when the file already exists. A failure with the file present is not an
        // error, since the protection below still applies to it.
        if (!novo.open(QIODevice::WriteOnly | QIODevice::NewOnly, soDono) && !QFileInfo::exists(file))
            return QStringLiteral("Não foi possível criar %1: %2").arg(file, novo.errorString());
    }
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Windows keeps no mode bits: the access list is set every time, before the password is written.
    if ((IsWindows() || (QFile::permissions(file) & outros)) && !RestrictToOwner(file))
        return QStringLiteral("Não foi possível proteger %1 (%2).").arg(file, RestrictToOwnerCommand(file));
    {
        // written through a temporary file that takes the permissions of the one it replaces
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("database"));
        ini.remove(QStringLiteral("managed_by"));  // the user's own now, not the run script's
        ini.setValue(QStringLiteral("host"), s.host);
        ini.setValue(QStringLiteral("port"), s.port);
        ini.setValue(QStringLiteral("name"), s.name);
        ini.setValue(QStringLiteral("user"), s.user);
        // An empty password or CA path removes the key instead of writing an empty value, so a
        // later load keeps the DbSettings default.
        if (s.password.isEmpty()) ini.remove(QStringLiteral("password"));
        else ini.setValue(QStringLiteral("password"), s.password);
        ini.setValue(QStringLiteral("ssl"), s.ssl);
        if (s.sslCa.isEmpty()) ini.remove(QStringLiteral("ssl_ca"));
        else ini.setValue(QStringLiteral("ssl_ca"), s.sslCa);
        ini.setValue(QStringLiteral("timeout"), s.timeout);
        ini.endGroup();
        ini.sync();
        if (ini.status() != QSettings::NoError) return QStringLiteral("Não foi possível gravar %1.").arg(file);
    }
    // the file written anew through a temporary one: on Windows it took the folder's access list
    if (IsWindows() || (QFile::permissions(file) & outros)) RestrictToOwner(file);
    // An empty string means saved; every failure above returns a message naming the file or
    // folder.
    return {};
}

Money ValorMaximoLancamento()
{
    // The environment variable takes precedence over the lancamentos/valor_maximo key, and both
    // are read again on every call.
    QString texto = qEnvironmentVariable("RETAGUARDA_VALOR_MAXIMO");
    if (texto.isEmpty())
        texto = QSettings(DbSettingsFile(), QSettings::IniFormat).value(QStringLiteral("lancamentos/valor_maximo")).toString();
    Money teto;
    // Text that does not parse, or a ceiling of zero or less, falls back to 1'000'000 ×
    // Money::kScale units; for example, an empty setting or "-5" gives that fallback.
    if (!Money::tryParse(texto.trimmed(), teto) || teto <= Money()) teto = Money::fromUnits(1'000'000 * Money::kScale);
    return teto;
}

void ExigeValorPermitido(double valor)
{
    const Money teto = ValorMaximoLancamento();
    // The ceiling is read again on each check, so a changed setting applies from the next call.
    if (!DentroDoTeto(valor, teto)) throw Refusal(MensagemAcimaDoPermitido(teto));
}

QString DbServer::text() const
{
    // A host containing a colon is bracketed so the port separator stays unambiguous: "::1" with
    // port 3306 gives "[::1]:3306", while "db1" gives "db1:3306".
    return (host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':') +
           QString::number(port);
}

QVector<DbServer> DbServers(const DbSettings& s)
{
    QVector<DbServer> servidores;
    // Entries are separated by commas and trimmed, and empty ones, as in "a,,b", are skipped; for
    // example, "db1, db2:3307" with port 3306 gives db1:3306 and db2:3307.
    for (QString entrada : s.host.split(QLatin1Char(','))) {
        entrada = entrada.trimmed();
        if (entrada.isEmpty()) continue;
        DbServer d{entrada, s.port};
        QString porta;
        if (entrada.startsWith(QLatin1Char('['))) {  // [v6-address] or [v6-address]:port
            const qsizetype fim = entrada.indexOf(QLatin1Char(']'));
            if (fim < 0) throw DbError(QStringLiteral("Servidor inválido na configuração: %1").arg(entrada));
            d.host = entrada.mid(1, fim - 1);
            const QString resto = entrada.mid(fim + 1);
            if (!resto.isEmpty()) {
                if (!resto.startsWith(QLatin1Char(':')))
                    throw DbError(QStringLiteral("Servidor inválido na configuração: %1").arg(entrada));
                porta = resto.mid(1);
            }
        } else if (entrada.count(QLatin1Char(':')) == 1) {  // host:port (more colons: a bare v6 address)
            const qsizetype doisPontos = entrada.indexOf(QLatin1Char(':'));
            d.host = entrada.left(doisPontos).trimmed();
            porta = entrada.mid(doisPontos + 1).trimmed();
        }
        // porta stays null when the entry names no port, keeping s.port. A named port must parse
        // and lie in 1–65535, so "db:70000" throws.
        if (!porta.isNull()) {
            bool ok = false;
            d.port = porta.toInt(&ok);
            if (!ok || d.port < 1 || d.port > 65535)
                throw DbError(QStringLiteral("Porta inválida na configuração: %1").arg(entrada));
        }
        servidores << d;
    }
    // A host setting that is empty, or holds only commas, falls back to the local address at the
    // configured port.
    if (servidores.isEmpty()) servidores << DbServer{QStringLiteral("127.0.0.1"), s.port};
    return servidores;
}
