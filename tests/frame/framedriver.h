#pragma once
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include "frame/session.h"
#include "frame/tfrmlogin.h"
#include "frame/tfrmprincipal.h"
#include "tests/support/testdb.h"
#include "widgets/scriptedui.h"

// Working the login like a person: type the name and the password, press Enter in the password box.
inline void TypeLogin(QDialog* d, const QString& nome, const QString& senha)
{
    auto* login = qobject_cast<TfrmLogin*>(d);
    ASSERT_TRUE(login);
    QApplication::setActiveWindow(login);
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    login->ValorNome->setFocus();
    login->ValorNome->clear();
    QTest::keyClicks(login->ValorNome, nome);
    QTest::keyClick(login->ValorNome, Qt::Key_Return);
    login->ValorSenha->clear();
    QTest::keyClicks(login->ValorSenha, senha);
    QTest::keyClick(login->ValorSenha, Qt::Key_Return);  // leaving the box runs the check
    QCoreApplication::processEvents();
}

inline void ClearSession()
{
    USUARIO.clear();
    CODUSUR.clear();
    Nivel.clear();
}

// Users of the tests: 1 the master, 2 a SUPER, 3 an AUXILIAR, 4 a seller, 5 a blocked one, 6 one
// without password.
inline void ArrangeUsers()
{
    testdb::Clear({QStringLiteral("usuarios")});
    testdb::Exec(QStringLiteral(
        "insert into usuarios (id, nome, login, senha, nivel, ativo, loja) values "
        "(1, 'MASTER', 'MASTER', 'M1', '1', 1, 'MATRIZ'),"
        "(2, 'ADMINISTRADOR', 'ADMIN', 'SENHA1', '1', 1, 'MATRIZ'),"
        "(3, 'ANA PAULA', 'ANA', 'SENHA2', '2', 1, 'MATRIZ'),"
        "(4, 'CARLOS SOUZA', 'CARLOS', 'SENHA5', '5', 1, 'MATRIZ'),"
        "(5, 'PEDRO BLOQUEADO', 'PEDRO', 'SENHA9', '5', 0, 'MATRIZ'),"
        "(6, 'SEM SENHA', 'VAZIO', '', '2', 1, 'MATRIZ')"));
}

// A main window after logging in as the given user; waits for the first monitor refresh.
inline std::unique_ptr<TfrmPrincipal> LoggedInAs(const QString& nome, const QString& senha,
                                                 ScreenOpeners openers = {})
{
    ClearSession();
    ui::ScriptedModal modal;
    modal.Drive([&](QDialog* d) { TypeLogin(d, nome, senha); });
    auto p = std::make_unique<TfrmPrincipal>(std::move(openers));
    if (p->Refreshing()) {
        QSignalSpy done(p.get(), &TfrmPrincipal::ConexoesAtualizadas);
        done.wait(10000);
    }
    return p;
}
