/*
 * Console helpers the command-line tools share: setting up the streams, writing one-line messages,
 * and the common command-line start. On Windows the console is switched to UTF-8 output and stdout
 * and stderr to binary mode, so "\n" is not turned into CRLF; elsewhere PreparaConsole does
 * nothing.
 */
#include "app/console/console.h"
#include <QCoreApplication>
#include <cstdio>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

void PreparaConsole()
{
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

void DizNoErro(const QString& texto)
{
    std::fprintf(stderr, "%s\n", texto.toUtf8().constData());
}

void DizNaSaida(const QString& texto)
{
    std::printf("%s\n", texto.toUtf8().constData());
}

void UsaConsoleDeQuemChamou()
{
#ifdef _WIN32
    // output already going somewhere (a file, a pipe) stays there
    const HANDLE saida = GetStdHandle(STD_OUTPUT_HANDLE);
    // The streams are reopened on the parent console only when there is no output handle and
    // attaching to the parent succeeds.
    if ((saida == nullptr || saida == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
#endif
    PreparaConsole();
}

std::optional<int> LeLinhaDeComando(QCommandLineParser& parser, const QList<QCommandLineOption>& options, const char* uso)
{
    const QString nome = QCoreApplication::applicationName();
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra o uso."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Mostra a versão."));
    parser.addOptions(options);
    parser.addOptions({help, version});
    // parse, unlike process, prints nothing and does not exit, so the message stays in Portuguese;
    // only the first unknown option is named.
    if (!parser.parse(QCoreApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        DizNoErro((unknown.isEmpty() ? QStringLiteral("Linha de comando inválida.")
                                     : QStringLiteral("Opção desconhecida: %1.").arg(unknown.first())) +
                  QStringLiteral(" Veja: %1 --help").arg(nome));
        return 2;
    }
    // --help is checked before --version, so with both only the usage is printed.
    if (parser.isSet(help)) {
        std::fputs(uso, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", nome.toUtf8().constData(), RETAGUARDA_VERSION);
        return 0;
    }
    return std::nullopt;
}
