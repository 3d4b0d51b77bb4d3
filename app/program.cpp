#include "app/program.h"
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <memory>
#include "data/datamodule.h"
#include "frame/session.h"
#include "frame/tfrmprincipal.h"
#include "widgets/lembranca.h"

int RunProgram(ScreenOpeners openers)
{
    // the connection opens at the first statement, not here
    auto module = std::make_unique<TDataModule1>();
    DataModule1 = module.get();

    // The main window disposes of itself when it closes; the pointer only learns that it did.
    QPointer<TfrmPrincipal> principal = new TfrmPrincipal(std::move(openers));  // shows the login first
    int rc = 0;
    if (principal->LoggedIn()) {
        // from here on the screens open as this user left them
        lembranca::Liga(CODUSUR);
        QObject::connect(principal.data(), &QDialog::finished, qApp, &QCoreApplication::quit);
        // maximised; the geometry also serves where no window manager maximises
        if (QScreen* screen = QGuiApplication::primaryScreen()) principal->setGeometry(screen->availableGeometry());
        principal->showMaximized();
        rc = QApplication::exec();
    }
    delete principal.data();  // whichever comes first: a pending disposal is dropped with it
    lembranca::Desliga();
    DataModule1 = nullptr;
    return rc;
}
