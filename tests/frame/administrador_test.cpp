// The first start on a database without users: the login offers to create the administrator, the
// master account, once for the whole database, and logs in with it.
#include <gtest/gtest.h>
#include <QPushButton>
#include "tests/frame/framedriver.h"
#include "tests/support/screendriver.h"

namespace {

struct Administrador {
    QString nome, login, senha, confirma;
};

// Types the administrator into the first-start boxes, Enter from box to box; Enter in the last one creates it.
void TypeAdministrador(TfrmLogin* login, const Administrador& a)
{
    QApplication::setActiveWindow(login);
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    const std::pair<QLineEdit*, QString> caixas[] = {{login->edtAdmNome, a.nome},
                                                     {login->edtAdmLogin, a.login},
                                                     {login->edtAdmSenha, a.senha},
                                                     {login->edtAdmConfirma, a.confirma}};
    login->edtAdmNome->setFocus();
    for (const auto& [caixa, texto] : caixas) {
        ASSERT_TRUE(caixa->hasFocus()) << qPrintable(caixa->objectName());
        caixa->clear();
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
}

QString UsuariosGravados()
{
    return testdb::Scalar(QStringLiteral(
                              "select coalesce(group_concat(concat_ws('|', id, nome, login, senha, nivel, ativo)), '') "
                              "from usuarios"))
        .toString();
}

class PrimeiroAcesso : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdb::Clear({QStringLiteral("usuarios")});
        ClearSession();
    }
};

TEST_F(PrimeiroAcesso, TheLoginCreatesTheAdministratorAndLogsInWithIt)
{
    ui::ScriptedMessages msgs;
    ui::ScriptedModal modal;
    bool ofereceu = false;
    modal.Drive([&](QDialog* d) {
        auto* login = static_cast<TfrmLogin*>(d);
        ofereceu = login->CriandoAdministrador() && login->pnlAdministrador->isVisible() &&
                   !login->pnlLogin->isVisible() && login->btnCriarAdmin->text() == QStringLiteral("Criar o administrador");
        Grab(login, QStringLiteral("login-administrador"));
        // refused, nothing stored: an empty box, then two different passwords
        TypeAdministrador(login, {QString(), QStringLiteral("chefe"), QStringLiteral("s1"), QStringLiteral("s1")});
        TypeAdministrador(login, {QStringLiteral("maria gerente"), QStringLiteral("chefe"), QStringLiteral("s1"),
                                  QStringLiteral("s2")});
        EXPECT_TRUE(login->isVisible());
        EXPECT_TRUE(login->edtAdmConfirma->text().isEmpty());
        EXPECT_EQ(UsuariosGravados(), QString());
        TypeAdministrador(login, {QStringLiteral("maria gerente"), QStringLiteral("chefe"), QStringLiteral("Se1"),
                                  QStringLiteral("Se1")});
    });
    TfrmPrincipal p;
    EXPECT_TRUE(ofereceu);
    ASSERT_EQ(msgs.Count(), 2);
    EXPECT_EQ(msgs.Shown()[0].text, QStringLiteral("Preencha o NOME do administrador."));
    EXPECT_EQ(msgs.Shown()[1].text,
              QStringLiteral("As senhas digitadas não são iguais. Digite a mesma senha duas vezes."));
    // the master account, stored as the user register stores users
    EXPECT_EQ(UsuariosGravados(), QStringLiteral("1|MARIA GERENTE|CHEFE|SE1|1|1"));
    EXPECT_TRUE(p.LoggedIn());
    EXPECT_EQ(CODUSUR, QStringLiteral("1"));
    EXPECT_EQ(Nivel, QStringLiteral("1"));
    EXPECT_EQ(p.btnLogoff->text(), QStringLiteral("MARIA GERENTE"));
}

TEST_F(PrimeiroAcesso, OnlyOneWorkstationCreatesIt)
{
    // two workstations opened the login while the database had no user
    Connection conexaoA(testdb::Settings()), conexaoB(testdb::Settings());
    TfrmLogin a(nullptr, &conexaoA), b(nullptr, &conexaoB);
    ASSERT_TRUE(a.CriandoAdministrador());
    ASSERT_TRUE(b.CriandoAdministrador());
    ui::ScriptedMessages msgs;
    for (TfrmLogin* login : {&a, &b}) {
        ShowActive(login);
        TypeAdministrador(login, {QStringLiteral("ana"), QStringLiteral("ana"), QStringLiteral("x"), QStringLiteral("x")});
    }
    EXPECT_TRUE(a.Sucesso());
    EXPECT_FALSE(b.Sucesso());
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("O administrador já foi criado em outra estação."));
    EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(UsuariosGravados(), QStringLiteral("1|ANA|ANA|X|1|1"));
    // the second one is now the usual login, and a database with users never offers the creation
    EXPECT_FALSE(b.CriandoAdministrador());
    EXPECT_TRUE(b.pnlLogin->isVisible());
    EXPECT_FALSE(b.pnlAdministrador->isVisible());
    TfrmLogin c(nullptr, &conexaoB);
    EXPECT_FALSE(c.CriandoAdministrador());
}

} // namespace
