#include <QApplication>
#include <QScreen>
#include <memory>
#include "data/datamodule.h"
#include "frame/screens.h"
#include "frame/tfrmprincipal.h"

// The screens of the subsystems, as the main window's buttons open them.
ScreenOpeners ProgramScreens();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RETAGUARDA"));
    QApplication::setQuitOnLastWindowClosed(false);

    // the connection opens at the first statement, not here
    auto module = std::make_unique<TDataModule1>();
    DataModule1 = module.get();

    auto principal = std::make_unique<TfrmPrincipal>(ProgramScreens());  // shows the login first
    if (!principal->LoggedIn()) return 0;  // Escape on the login ends the program
    QObject::connect(principal.get(), &QDialog::finished, &app, &QCoreApplication::quit);
    // maximised; the geometry also serves where no window manager maximises
    if (QScreen* screen = QGuiApplication::primaryScreen()) principal->setGeometry(screen->availableGeometry());
    principal->showMaximized();
    const int rc = app.exec();
    principal.reset();
    DataModule1 = nullptr;
    return rc;
}
