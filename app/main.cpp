#include <QApplication>
#include "app/program.h"
#include "core/userformats.h"
#include "widgets/appearance.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RETAGUARDA"));
    QApplication::setQuitOnLastWindowClosed(false);
    UseBrazilianFormats();
    AplicaAparencia();
    return RunProgram(ProgramScreens());
}
