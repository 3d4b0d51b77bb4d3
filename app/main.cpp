/*
 * Starts the route-sales back office. It first answers --version or --help on standard output and
 * exits, before any application object exists. Otherwise it builds the Qt application and sets its
 * name, version, icon, desktop file name, Brazilian formats, dialog translation and appearance. It
 * then shows the connection screen when it is needed, and hands control to RunProgram with the
 * subsystem screens. The program stays alive when windows close, so the main window's close is
 * what ends the event loop.
 */
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>
#include "app/console/console.h"
#include "app/program.h"
#include "core/userformats.h"
#include "frame/idioma.h"
#include "frame/tfrmconexao.h"
#include "widgets/appearance.h"

namespace {

const char kUso[] =
    "Uso: retaguarda [opções do Qt]\n"
    "Retaguarda de vendas por rota: cadastros, rotas, pedidos e prestação de contas.\n"
    "\n"
    "  --help, -h     mostra este texto\n"
    "  --version, -v  mostra a versão\n"
    "\n"
    "O banco de dados vem das variáveis RETAGUARDA_DB_HOST, _PORT, _NAME, _USER,\n"
    "_PASSWORD, _SSL, _SSL_CA e _TIMEOUT, que prevalecem sobre o grupo [database]\n"
#ifdef _WIN32
    "de retaguarda.ini na pasta de dados locais do usuário (%LOCALAPPDATA%).\n";
#else
    "de retaguarda.ini na pasta de configuração do usuário ($XDG_CONFIG_HOME,\n"
    "normalmente ~/.config). Veja: man retaguarda\n";
#endif

// --version and --help answer before the application object exists: no display, no database.
// Returns -1 when the program should start.
int RespondeOpcoes(int argc, char** argv)
{
    // The first argument that is a known option decides. Other arguments are skipped, so "-style
    // fusion --help" still prints the usage.
    for (int i = 1; i < argc; ++i) {
        const bool versao = !std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v");
        const bool ajuda = !std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h");
        // Runs for both options, before either text is printed.
        if (versao || ajuda) UsaConsoleDeQuemChamou();
        if (versao) {
            std::printf("retaguarda %s\n", RETAGUARDA_VERSION);
            return 0;
        }
        if (ajuda) {
            std::fputs(kUso, stdout);
            return 0;
        }
    }
    // -1 rather than 0, because 0 is a real exit status for the two answered options.
    return -1;
}

// The picture of the menu entry, in each size it comes in (app/CMakeLists.txt).
QIcon IconePrograma()
{
    QIcon icon;
    // One file per size from the resources. QIcon chooses among them by the size asked for.
    for (const char* tamanho : {"16x16", "22x22", "24x24", "32x32"})
        icon.addFile(QStringLiteral(":/icone/%1/apps/retaguarda.png").arg(QLatin1String(tamanho)));
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    // A value of 0 or more means an option was answered, and it becomes the exit status.
    if (const int rc = RespondeOpcoes(argc, argv); rc >= 0) return rc;
    DatasBrasileirasNosDialogos();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RETAGUARDA"));
    QApplication::setApplicationVersion(QStringLiteral(RETAGUARDA_VERSION));
    QApplication::setWindowIcon(IconePrograma());
    QApplication::setDesktopFileName(QStringLiteral("retaguarda"));
    // Closing the connection or login dialog must not end the program. RunProgram ties quitting to
    // the main window's finished signal instead.
    QApplication::setQuitOnLastWindowClosed(false);
    UseBrazilianFormats();
    TraduzDialogosDoQt();
    AplicaAparencia();
    // no database configured, or the configured one out of reach: the connection screen first
    if (!ConexaoInicial()) return 0;
    return RunProgram(ProgramScreens());
}
