// The admin tool's password question alone, at whatever terminal or console it is started in:
// asks twice and writes what it got to the file named on its command line ("ok:" and the password,
// or "erro:" and the reason), so that a test can type at the terminal and read the screen.
#include <QCoreApplication>
#include <QFile>
#include "app/admin/senha.h"
#include "app/console/console.h"

int main(int argc, char** argv)
{
    PreparaConsole();
    QCoreApplication app(argc, argv);
    QString erro;
    const std::optional<QString> senha = LeSenha(QStringLiteral("Senha: "), true, &erro);
    QFile out(QCoreApplication::arguments().value(1));
    if (!out.open(QIODevice::WriteOnly)) return 1;
    out.write((senha ? QStringLiteral("ok:") + *senha : QStringLiteral("erro:") + erro).toUtf8());
    return 0;
}
