// A message box shows over the middle of the window it belongs to, also when the screen that asks
// has a parent not on screen yet (the login window over the main window still hidden).
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include "widgets/seams.h"

namespace {

// The centre of the first box shown by `pergunta`, answered at once.
QPoint CentroDaCaixa(const std::function<void()>& pergunta)
{
    QPoint centro;
    QTimer::singleShot(0, [&] {
        QCoreApplication::processEvents();
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        centro = box->frameGeometry().center();
        box->close();
    });
    pergunta();
    return centro;
}

TEST(MessageBoxPlace, CentredOverItsWindow)
{
    enum class Dono { Janela, Escondida, Nenhum };
    struct Caso { const char* nome; Dono dono; ui::MsgButtons botoes; QString detalhes; };
    const Caso casos[] = {
        {"OK box of the window", Dono::Janela, ui::MsgButtons::Ok, {}},
        {"question of the window", Dono::Janela, ui::MsgButtons::YesNo, {}},
        {"error with details", Dono::Janela, ui::MsgButtons::Ok, QStringLiteral("select 1")},
        {"box whose parent is not on screen", Dono::Escondida, ui::MsgButtons::Ok, {}},
        {"box without parent", Dono::Nenhum, ui::MsgButtons::Ok, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget principal;  // never shown, like the main window while the login asks
        QDialog login(&principal);
        login.setGeometry(700, 420, 360, 220);
        login.show();
        QApplication::setActiveWindow(&login);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
        const QPoint meio = login.frameGeometry().center();
        QWidget* parent = c.dono == Dono::Janela ? &login : c.dono == Dono::Escondida ? &principal : nullptr;
        ui::MsgRequest r{QStringLiteral("Atenção"), QStringLiteral("Nome de Usuário ou Senha Incorretos!"),
                         ui::MsgIcon::Warning, c.botoes, parent, c.detalhes};
        const QPoint centro = CentroDaCaixa([&] { ui::MsgBox(r); });
        EXPECT_LE((centro - meio).manhattanLength(), 4) << centro.x() << "," << centro.y();
    }
}

} // namespace
