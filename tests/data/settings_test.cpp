// Where the settings come from, and a settings file that gives the password away.
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include "data/errorlog.h"
#include "data/settings.h"
#include "tests/support/userfiles.h"

namespace {

// Points the user's folders at a temporary place while it lives.
struct FreshHome {
    QTemporaryDir dir;
    // Both values are read before the constructor body overwrites them. A null QByteArray means
    // the variable was unset, and the destructor then unsets it again instead of setting it to an
    // empty value.
    QByteArray config = qgetenv("XDG_CONFIG_HOME"), state = qgetenv("XDG_STATE_HOME");
    FreshHome()
    {
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_STATE_HOME", (dir.path() + QStringLiteral("/state")).toUtf8());
        QDir().mkpath(dir.path() + QStringLiteral("/config"));
        RemoveUserFilesOnWindows();
    }
    ~FreshHome()
    {
        RemoveUserFilesOnWindows();
        for (auto [name, value] : {std::pair{"XDG_CONFIG_HOME", config}, std::pair{"XDG_STATE_HOME", state}}) {
            if (value.isNull()) qunsetenv(name);
            else qputenv(name, value);
        }
    }
    // Yields an empty string when the log file cannot be opened, so a log that was never written
    // compares equal to an empty one.
    static QString log()
    {
        QFile f(LogFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

void writeIni(const QString& text, QFileDevice::Permissions permissions)
{
    QFile f(DbSettingsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    f.close();
    // The permissions are applied after the file is closed; the warning test depends on these
    // bits, not on the file's contents alone.
    f.setPermissions(permissions);
}

constexpr auto kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

TEST(Settings, TheFileAndTheEnvironment)
{
    FreshHome home;
    writeIni(QStringLiteral("[database]\nhost=db.exemplo\nssl=verify-ca\nssl_ca=/etc/ca.pem\ntimeout=12\n"), kOwner);
    // The previous value is saved and put back right after loading, so the override does not leak
    // into other tests in the same process.
    const QByteArray ssl = qgetenv("RETAGUARDA_DB_SSL");
    qputenv("RETAGUARDA_DB_SSL", "required");
    const DbSettings s = LoadDbSettings();
    if (ssl.isNull()) qunsetenv("RETAGUARDA_DB_SSL");
    else qputenv("RETAGUARDA_DB_SSL", ssl);
    EXPECT_EQ(s.ssl, QStringLiteral("required"));  // the variable wins
    EXPECT_EQ(s.sslCa, QStringLiteral("/etc/ca.pem"));
    // Checked only when RETAGUARDA_DB_TIMEOUT is unset, because a variable overrides the file's
    // value, as RETAGUARDA_DB_SSL does above.
    if (!qEnvironmentVariableIsSet("RETAGUARDA_DB_TIMEOUT")) EXPECT_EQ(s.timeout, 12);
    EXPECT_EQ(DbSettings().timeout, 30);
    EXPECT_EQ(DbSettings().ssl, QStringLiteral("off"));
}

TEST(Settings, APasswordFileOthersCanReadIsWarnedOnce)
{
    FreshHome home;
    // Neither of the first two loads may warn: the first file is readable by others but holds no
    // password, and the second holds one but is the owner's alone.
    writeIni(QStringLiteral("[database]\nuser=u\n"), kOwner | QFileDevice::ReadOther);  // no password in it
    LoadDbSettings();
    writeIni(QStringLiteral("[database]\nuser=u\npassword=Senha-Do-Banco-1\n"), kOwner);  // only the user's
    LoadDbSettings();
    EXPECT_EQ(FreshHome::log(), QString());

    writeIni(QStringLiteral("[database]\nuser=u\npassword=Senha-Do-Banco-1\n"), kOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The file is loaded twice with a password that group and others can read, yet the log must
    // hold the restrict command exactly once and must never contain the password itself.
    LoadDbSettings();
    LoadDbSettings();
    const QString log = FreshHome::log();
    EXPECT_EQ(log.count(RestrictToOwnerCommand(DbSettingsFile())), 1) << qPrintable(log);
    EXPECT_FALSE(log.contains(QStringLiteral("Senha-Do-Banco-1")));
}

} // namespace
