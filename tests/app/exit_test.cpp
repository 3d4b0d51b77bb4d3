// The built program's whole run, in a process of its own: start, login, Escape, "Sim", exit.
#include <gtest/gtest.h>
#include <QProcess>
#include "tests/frame/framedriver.h"

namespace {

struct DriverRun {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
};

// Runs the driver named by RETAGUARDA_PROGRAM_DRIVER with the test database's name and the
// offscreen platform in its environment, so it needs no display. It waits up to 120 s and kills
// the driver if it has not finished. A killed run reports CrashExit, so the status check fails and
// prints the captured output.
DriverRun RunDriver(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RETAGUARDA_DB_NAME"), testdb::Settings().name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RETAGUARDA_PROGRAM_DRIVER), args);
    DriverRun r;
    if (!p.waitForFinished(120000)) { p.kill(); p.waitForFinished(); }
    r.exitCode = p.exitCode();
    r.status = p.exitStatus();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

TEST(ProgramRun, LoginEscapeSimEndsCleanly)
{
    ArrangeUsers();
    // With a user and password the driver logs in, and the closing question is the only message
    // box answered, printed as "title|text".
    const DriverRun r = RunDriver({QStringLiteral("admin"), QStringLiteral("SENHA1")});
    EXPECT_EQ(r.status, QProcess::NormalExit) << qPrintable(r.out);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.out);
    EXPECT_EQ(r.out, QStringLiteral("Atenção|Deseja fechar o sistema?\n"));
}

TEST(ProgramRun, EscapeOnTheLoginEndsWithoutTheMainWindow)
{
    ArrangeUsers();
    // With no arguments the driver presses Escape on the login itself.
    const DriverRun r = RunDriver({});
    EXPECT_EQ(r.status, QProcess::NormalExit) << qPrintable(r.out);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QString());  // nothing asked: the main window never opened
}

} // namespace
