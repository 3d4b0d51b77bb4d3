/*
 * Reads a password either as the next plain line of standard input, when that is not a terminal,
 * or as typed at the terminal with echo turned off. SemEco is a scoped guard that turns echo off
 * on construction and restores the saved mode on destruction, only if it managed to change it;
 * Digitada wraps the prompt and the read in one such guard. On Windows the typed line is read from
 * the console as UTF-16, elsewhere with std::getline. LeSenha picks the way and, when asked to
 * confirm, reads a typed password twice and compares.
 */
#include "app/admin/senha.h"
#include <cstdio>
#include <iterator>
#include <iostream>
#include <string>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

bool Terminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stdin));
#else
    return isatty(STDIN_FILENO);
#endif
}

// Echo of the terminal off while it lives.
class SemEco {
public:
    SemEco()
    {
#ifdef _WIN32
        handle_ = GetStdHandle(STD_INPUT_HANDLE);
        // ok_ is set only when both getting and setting the mode succeeded, so the destructor
        // restores only a mode it did change.
        ok_ = GetConsoleMode(handle_, &antes_) && SetConsoleMode(handle_, antes_ & ~ENABLE_ECHO_INPUT);
#else
        ok_ = tcgetattr(STDIN_FILENO, &antes_) == 0;
        if (ok_) {
            termios sem = antes_;
            sem.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH drops input typed but not yet read before the change.
            ok_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &sem) == 0;
        }
#endif
    }
    ~SemEco()
    {
        if (!ok_) return;
#ifdef _WIN32
        SetConsoleMode(handle_, antes_);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes_);
#endif
    }
    SemEco(const SemEco&) = delete;
    SemEco& operator=(const SemEco&) = delete;

private:
    bool ok_ = false;
#ifdef _WIN32
    HANDLE handle_;
    DWORD antes_ = 0;
#else
    termios antes_{};
#endif
};

#ifdef _WIN32
// A Windows console gives its text in its own code page through the C library; read as UTF-16
// instead, a password with accents arrives as it was typed.
std::optional<QString> LinhaDoConsole()
{
    QString linha;
    wchar_t c[256];
    DWORD lidos = 0;
    // Reads chunks of up to 256 UTF-16 units until a chunk ends the line; a failed read or zero
    // units read ends the loop.
    while (ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), c, DWORD(std::size(c)), &lidos, nullptr) && lidos > 0) {
        linha += QString::fromWCharArray(c, int(lidos));
        if (linha.endsWith(QLatin1Char('\n'))) break;
    }
    // Nothing read at all gives no line; text read without a line end is still returned.
    if (!linha.endsWith(QLatin1Char('\n')) && linha.isEmpty()) return std::nullopt;
    while (linha.endsWith(QLatin1Char('\n')) || linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
    return linha;
}
#endif

std::optional<QString> Linha()
{
    std::string linha;
    if (!std::getline(std::cin, linha)) return std::nullopt;
    // Removes the CR of a CRLF line end, as a pipe from Windows can send.
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    return QString::fromStdString(linha);
}

std::optional<QString> Digitada(const QString& pergunta)
{
    std::optional<QString> s;
    {
        // the echo off before the question shows: nothing typed after it is ever echoed
        SemEco semEco;
        std::fputs(pergunta.toUtf8().constData(), stderr);
        std::fflush(stderr);
#ifdef _WIN32
        s = LinhaDoConsole();
#else
        s = Linha();
#endif
    }
    // Written after the guard has restored echo, because the Enter that ended the line was not
    // echoed.
    std::fputs("\n", stderr);  // the Enter was not echoed
    return s;
}

} // namespace

std::optional<QString> LeSenha(const QString& pergunta, bool confirmar, QString* erro)
{
    // A non-terminal input gives one line, with no prompt and no confirmation.
    if (!Terminal()) {
        std::optional<QString> s = Linha();
        if (!s) *erro = QStringLiteral("A entrada padrão acabou antes da senha.");
        return s;
    }
    std::optional<QString> s = Digitada(pergunta);
    if (!s) {
        *erro = QStringLiteral("Senha não digitada.");
        return std::nullopt;
    }
    if (confirmar) {
        const std::optional<QString> de_novo = Digitada(QStringLiteral("Repita a senha: "));
        // A missing second entry counts as a mismatch.
        if (!de_novo || *de_novo != *s) {
            *erro = QStringLiteral("As senhas digitadas não conferem.");
            return std::nullopt;
        }
    }
    return s;
}
