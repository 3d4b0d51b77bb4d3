#include <QApplication>
#include "app/program.h"
#include "core/userformats.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RETAGUARDA"));
    QApplication::setQuitOnLastWindowClosed(false);
    UseBrazilianFormats();
    return RunProgram(ProgramScreens());
}
