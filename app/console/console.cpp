#include "app/console/console.h"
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
    if ((saida == nullptr || saida == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
#endif
    PreparaConsole();
}
