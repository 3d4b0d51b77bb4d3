// The program as main() runs it, with a scripted user: logs in with the name and password given on
// the command line (or leaves the login with Escape when none is given), then presses Escape on the
// main window and answers "Sim". Prints every message box it answered, one per line, and exits
// with the program's own status, so a test can see the whole run end as a user's would.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include "app/program.h"
#include "core/userformats.h"
#include "data/datamodule.h"
#include "frame/tfrmprincipal.h"
#include "tests/frame/framedriver.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    UseBrazilianFormats();
    TDataModule1::unguardedWrites = UnguardedWrite::Refused;  // as in every test
    const QStringList args = QCoreApplication::arguments();

    ui::ScriptedMessages msgs;
    msgs.Answer(ui::MsgAnswer::Yes);
    ui::ScriptedModal modal;
    modal.Drive([&](QDialog* d) {
        if (args.size() < 3) {
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        TypeLogin(d, args[1], args[2]);
    });
    // once the main window is up, Escape as the user would press it
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (!frmPrincipal || !frmPrincipal->isVisible()) return;
        escape.stop();
        QTest::keyClick(frmPrincipal, Qt::Key_Escape);
    });
    escape.start(20);

    const int rc = RunProgram(ProgramScreens());
    for (const ui::MsgRequest& m : msgs.Shown()) std::printf("%s|%s\n", qPrintable(m.title), qPrintable(m.text));
    std::fflush(stdout);
    return rc;
}
