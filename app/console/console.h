#pragma once
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <optional>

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

// The start the command-line tools share: reads `options`, with --help (-h) and --version (-v),
// from the command line of the application (named as the tool). Returns the status the tool exits
// with when its run ends there: --help prints `uso` and --version the tool's name and version (0);
// a command line that cannot be read is told on standard error, "… Veja: NOME --help" (2).
// Nothing when the tool goes on with what `parser` read.
std::optional<int> LeLinhaDeComando(QCommandLineParser& parser, const QList<QCommandLineOption>& options, const char* uso);
