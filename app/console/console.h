#pragma once
#include <QString>

// The command-line tools' standard output and error are bytes, the same on every system: UTF-8
// text with bare line ends (on Windows the C library would add a CR before each LF, and a console
// would read the bytes in its own code page).
void PreparaConsole();
// A line of text on standard error (the tools' messages) or standard output.
void DizNoErro(const QString& texto);
void DizNaSaida(const QString& texto);
// A Windows program without a console of its own (the window program) writes its answer to
// --version or --help in the console it was started from; elsewhere this does nothing.
void UsaConsoleDeQuemChamou();
