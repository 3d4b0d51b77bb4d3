// The admin tool's password typed at a real terminal (a pseudo-terminal on Linux, a console on
// Windows): asked twice, never echoed, and read whole, accents included.
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#ifdef _WIN32
#include <windows.h>
#else
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <poll.h>
#endif

namespace {

// The accented letters are multi-byte in UTF-8, so the result file shows whether the password was
// read whole.
const QString kSenha = QStringLiteral("Segredo-Ção-7");

// Returns an empty string when the driver never wrote the file, for example when it did not start
// or exited early.
QString Resultado(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

#ifdef _WIN32

// Types the lines into this process's console, as keys, and returns what the console shows once
// the driver has ended.
QString DigitaNoConsole(const QString& arquivo, const QStringList& linhas)
{
    // A process can own one console only, so any current console is released before a fresh one is
    // allocated.
    FreeConsole();
    if (!AllocConsole()) return QStringLiteral("(sem console)");
    // The handles are inheritable because CreateProcessW is called with handle inheritance on.
    // That makes them the driver's standard input and output.
    SECURITY_ATTRIBUTES herda{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &herda,
                            OPEN_EXISTING, 0, nullptr);
    HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &herda,
                             OPEN_EXISTING, 0, nullptr);
    // Every character becomes a key-down and a key-up record, and '\r' carries VK_RETURN so the
    // reader sees Enter. Two 13-character lines give (13+1)*2*2 = 56 records, all queued before
    // the driver starts.
    std::vector<INPUT_RECORD> teclas;
    for (const QString& linha : linhas) {
        for (QChar c : linha + QLatin1Char('\r')) {
            INPUT_RECORD r{};
            r.EventType = KEY_EVENT;
            r.Event.KeyEvent.wRepeatCount = 1;
            r.Event.KeyEvent.uChar.UnicodeChar = c.unicode();
            r.Event.KeyEvent.wVirtualKeyCode = c == QLatin1Char('\r') ? VK_RETURN : 0;
            r.Event.KeyEvent.bKeyDown = TRUE;
            teclas.push_back(r);
            r.Event.KeyEvent.bKeyDown = FALSE;
            teclas.push_back(r);
        }
    }
    DWORD escritas = 0;
    WriteConsoleInputW(in, teclas.data(), DWORD(teclas.size()), &escritas);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = out;
    PROCESS_INFORMATION pi{};
    // Both the program path and the file path are quoted, so paths with spaces stay one argument
    // each.
    std::wstring linha = L"\"" RETAGUARDA_SENHA_DRIVER_W L"\" \"" + arquivo.toStdWString() + L"\"";
    if (!CreateProcessW(nullptr, linha.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
        return QStringLiteral("(não iniciou)");
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out, &info);
    QString tela;
    // Each row down to the cursor is read and trimmed, so the returned text holds only what the
    // console displayed.
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        std::wstring buffer(size_t(info.dwSize.X), L' ');
        DWORD lidos = 0;
        ReadConsoleOutputCharacterW(out, buffer.data(), DWORD(buffer.size()), COORD{0, y}, &lidos);
        tela += QString::fromStdWString(buffer.substr(0, lidos)).trimmed() + QLatin1Char('\n');
    }
    CloseHandle(in);
    CloseHandle(out);
    FreeConsole();
    return tela;
}

#else

// Types the lines at a pseudo-terminal where the driver runs, each after the question it answers,
// and returns everything the terminal showed.
QString DigitaNoConsole(const QString& arquivo, const QStringList& linhas)
{
    int terminal = -1;
    // The child gets the pseudo-terminal as its controlling terminal and standard streams. If exec
    // fails it exits with 127, and the parent then finds no prompt and no result file.
    const pid_t filho = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (filho < 0) return QStringLiteral("(sem terminal)");
    if (filho == 0) {
        const QByteArray caminho = arquivo.toLocal8Bit();
        execl(RETAGUARDA_SENHA_DRIVER, RETAGUARDA_SENHA_DRIVER, caminho.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    QByteArray tela;
    // Reads while output arrives. The first wait uses the given time; after each read the wait
    // becomes 200 ms, so it returns once the terminal has been quiet that long.
    const auto le = [&](int espera) {
        pollfd p{terminal, POLLIN, 0};
        char buffer[512];
        while (poll(&p, 1, espera) > 0) {
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            if (n <= 0) break;
            tela.append(buffer, n);
            espera = 200;
        }
    };
    // Counts the answers already typed. "enha: " matches both "Senha: " and "Repita a senha: ", so
    // the first line waits for one prompt and the second waits for two.
    int perguntas = 0;
    for (const QString& linha : linhas) {
        // each line once its question is on the screen, as a person types
        for (int i = 0; i < 300 && tela.count("enha: ") <= perguntas; ++i) le(100);  // "Senha: ", "Repita a senha: "
        ++perguntas;
        // '\r' is what the Enter key sends at a terminal.
        const QByteArray bytes = linha.toUtf8() + '\r';
        if (write(terminal, bytes.constData(), size_t(bytes.size())) != bytes.size()) break;
    }
    int status = 0;
    // While waiting up to 600 rounds for the driver to exit, output keeps being drained so the
    // driver never blocks on a full terminal buffer. A final read catches what it printed last.
    for (int i = 0; i < 600 && waitpid(filho, &status, WNOHANG) == 0; ++i) le(100);
    le(100);
    close(terminal);
    return QString::fromUtf8(tela);
}

#endif

TEST(SenhaNoTerminal, IsAskedTwiceWithoutEchoAndReadWhole)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("senha.txt"));
    const QString tela = DigitaNoConsole(arquivo, {kSenha, kSenha});
    EXPECT_EQ(Resultado(arquivo), QStringLiteral("ok:") + kSenha) << qPrintable(tela);
    EXPECT_TRUE(tela.contains(QStringLiteral("Senha: "))) << qPrintable(tela);
    EXPECT_TRUE(tela.contains(QStringLiteral("Repita a senha: "))) << qPrintable(tela);
    // The password's own letters never appear on screen, so nothing was echoed.
    EXPECT_FALSE(tela.contains(QStringLiteral("Segredo"))) << qPrintable(tela);  // nothing echoed
}

TEST(SenhaNoTerminal, TwoDifferentPasswordsAreRefused)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("senha.txt"));
    DigitaNoConsole(arquivo, {kSenha, QStringLiteral("Outra-1")});
    // The mismatch reason reaches the file with the "erro:" prefix.
    EXPECT_EQ(Resultado(arquivo), QStringLiteral("erro:As senhas digitadas não conferem."));
}

} // namespace
