// Start-up, login and the main window, driven like a user.
#include <gtest/gtest.h>
#include <QFileInfo>
#include <QLineEdit>
#include <QVBoxLayout>
#include "core/userformats.h"
#include "data/datamodule.h"
#include "frame/openscreen.h"
#include "tests/frame/framedriver.h"

namespace {

class Principal : public ::testing::Test {
protected:
    // Every login, password, name and level used below depends on the users ArrangeUsers puts in
    // place before each test.
    void SetUp() override { ArrangeUsers(); }
};

TEST_F(Principal, LevelsDecideTheRestrictedButtons)
{
    struct Case { const char* login; const char* senha; bool super; const char* nome; };
    // Only admin is a super user, and the expected Nivel comes from the row: "1" for the super
    // user, "2" when the login starts with a lowercase 'a' ("ana"), otherwise "5" ("CARLOS" starts
    // with 'C').
    const Case cases[] = {{"admin", "SENHA1", true, "ADMINISTRADOR"},
                          {"ana", "SENHA2", false, "ANA PAULA"},
                          {"CARLOS", "SENHA5", false, "CARLOS SOUZA"}};
    for (const Case& c : cases) {
        ui::ScriptedMessages msgs;
        auto p = LoggedInAs(QString::fromLatin1(c.login), QString::fromLatin1(c.senha));
        ASSERT_TRUE(p->LoggedIn()) << c.login;
        EXPECT_EQ(msgs.Count(), 0);
        // The enabled states are read only after ActionList1Update has run for the newly logged-in
        // session.
        p->ActionList1Update();
        EXPECT_EQ(p->btnCadProduto->isEnabled(), c.super) << c.login;
        EXPECT_EQ(p->btnCadUsuario->isEnabled(), c.super) << c.login;
        EXPECT_EQ(p->btnCadProduto->text(), QStringLiteral("Produtos"));
        EXPECT_EQ(p->btnCadUsuario->text(), QStringLiteral("Usuário"));
        for (QToolButton* b : {p->btnCadCliente, p->btnCadVeiculos, p->btnCadRotas, p->AdvGlowButton1,
                               p->AdvGlowButton3, p->AdvGlowButton4, p->btnLogoff, p->btnSair})
            EXPECT_TRUE(b->isEnabled()) << qPrintable(b->objectName());
        EXPECT_TRUE(p->AdvGlowButton2->isHidden());  // "Despesas" is never shown
        EXPECT_EQ(p->btnAuditoria->isHidden(), !c.super) << c.login;
        EXPECT_EQ(p->btnAuditoria->isEnabled(), c.super) << c.login;
        EXPECT_EQ(p->btnCadFornecedor->isHidden(), !c.super) << c.login;  // suppliers: level 1 only
        EXPECT_EQ(p->btnLogoff->text(), QString::fromUtf8(c.nome));
        EXPECT_EQ(USUARIO, QString::fromUtf8(c.nome));
        EXPECT_EQ(Nivel, QString::fromLatin1(c.super ? "1" : (c.login[0] == 'a' ? "2" : "5")));
        // the program file's own time, day first, whatever the user's regional settings
        const QDateTime t = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
        // Pads each number to two digits with zeros, so 5 becomes "05", matching the label's
        // day/month/year order.
        const auto dois = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
        EXPECT_EQ(p->Label11->text(), QStringLiteral("Atualizado em %1/%2/%3 - %4:%5:%6")
                                          .arg(dois(t.date().day()), dois(t.date().month()))
                                          .arg(t.date().year())
                                          .arg(dois(t.time().hour()), dois(t.time().minute()), dois(t.time().second())));
    }
}

TEST_F(Principal, LoginByFullNameOrEmptyPassword)
{
    // The full name in lower case is accepted as a login, and CODUSUR then holds Ana's code, "3".
    auto p = LoggedInAs(QStringLiteral("ana paula"), QStringLiteral("SENHA2"));
    EXPECT_TRUE(p->LoggedIn());
    EXPECT_EQ(CODUSUR, QStringLiteral("3"));
    // Reassigning p replaces the first window with a new login, here a user with no password.
    p = LoggedInAs(QStringLiteral("vazio"), QString());
    EXPECT_TRUE(p->LoggedIn());
    EXPECT_EQ(USUARIO, QStringLiteral("SEM SENHA"));
}

TEST_F(Principal, RefusalsKeepTheLoginOpenAndTheSessionEmpty)
{
    // The session globals start empty, so the isEmpty checks at the end show that the refusals
    // stored nothing.
    ClearSession();
    ui::ScriptedMessages msgs;
    ui::ScriptedModal modal;
    bool stillOpen = false;
    // Drive's callback is given the modal login dialog that the TfrmPrincipal constructor below
    // opens, so it is set up before that window is built.
    modal.Drive([&](QDialog* d) {
        TypeLogin(d, QStringLiteral("admin"), QStringLiteral("errada"));
        // The three tries are a wrong password, a blocked user and an empty password, which is why
        // three messages are expected, the first and third with the same text.
        TypeLogin(d, QStringLiteral("pedro"), QStringLiteral("SENHA9"));
        TypeLogin(d, QStringLiteral("admin"), QString());
        stillOpen = d->isVisible();
        auto* login = static_cast<TfrmLogin*>(d);
        EXPECT_EQ(login->ValorNome->text(), QStringLiteral("ADMIN"));  // shown in upper case as typed
        QTest::keyClick(login->ValorNome, Qt::Key_Escape);
    });
    TfrmPrincipal p;
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(msgs.Count(), 3);
    EXPECT_EQ(msgs.Shown()[0].text, QStringLiteral("Nome de Usuário ou Senha Incorretos!"));
    EXPECT_EQ(msgs.Shown()[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.Shown()[0].icon, ui::MsgIcon::Warning);
    EXPECT_EQ(msgs.Shown()[1].text, QStringLiteral("Usuário Bloqueado!"));
    EXPECT_EQ(msgs.Shown()[2].text, QStringLiteral("Nome de Usuário ou Senha Incorretos!"));
    EXPECT_FALSE(p.LoggedIn());  // Escape ends the program: the main window never opens
    EXPECT_TRUE(USUARIO.isEmpty());
    EXPECT_TRUE(CODUSUR.isEmpty());
    EXPECT_TRUE(Nivel.isEmpty());
    EXPECT_FALSE(p.isVisible());
}

TEST_F(Principal, ClosingTheLoginAnyOtherWayEndsTooAndAnUnreachableServerIsShown)
{
    // Port 1 makes the connection fail; the global DataModule1 points at this module only while
    // the window is built.
    DbSettings unreachable = testdb::Settings();
    unreachable.port = 1;
    TDataModule1 module(unreachable);
    TDataModule1* saved = DataModule1;
    DataModule1 = &module;
    ui::ScriptedMessages msgs;
    ui::ScriptedModal modal;
    modal.Drive([&](QDialog* d) {
        TypeLogin(d, QStringLiteral("admin"), QStringLiteral("SENHA1"));
        EXPECT_TRUE(d->isVisible());  // the error is shown and the login stays
        d->close();
    });
    TfrmPrincipal p;
    // The global is restored before the ASSERT below, so a failing assertion cannot return and
    // leave it pointing at the local module.
    DataModule1 = saved;
    EXPECT_FALSE(p.LoggedIn());
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Error);
}

TEST_F(Principal, EscapeAsksAndNoKeepsEverything)
{
    auto p = LoggedInAs(QStringLiteral("admin"), QStringLiteral("SENHA1"));
    p->show();
    ui::ScriptedMessages msgs;
    // Scripts the reply to the next question, so the close prompt gets "No" and the window stays.
    msgs.Answer(ui::MsgAnswer::No);
    QTest::keyClick(p.get(), Qt::Key_Escape);
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Deseja fechar o sistema?"));
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
    EXPECT_EQ(msgs.Last().buttons, ui::MsgButtons::YesNo);
    EXPECT_TRUE(p->isVisible());
    // the user's button logs nobody off: it tells who is working and since when
    p->btnLogoff->click();
    EXPECT_EQ(p->btnLogoff->text(), QStringLiteral("ADMINISTRADOR"));
    EXPECT_TRUE(p->isVisible());
    ASSERT_EQ(msgs.Count(), 2);
    EXPECT_EQ(msgs.Last().title, QStringLiteral("Usuário"));
    EXPECT_TRUE(msgs.Last().text.startsWith(QStringLiteral("Usuário: ADMINISTRADOR (código ")));
    EXPECT_TRUE(msgs.Last().text.contains(QStringLiteral("\nConectado desde ") +
                                          FormatShortDate(QDate::currentDate())));
    EXPECT_EQ(p->btnLogoff->toolTip(), msgs.Last().text);
    // With "Yes" scripted, the exit button's confirmation goes through and the window hides.
    msgs.Answer(ui::MsgAnswer::Yes);
    p->btnSair->click();
    EXPECT_FALSE(p->isVisible());
}

// A screen with something to type, opened from the main window.
class Ficha : public TfrmModelo {
public:
    explicit Ficha(QWidget* owner) : TfrmModelo(owner)
    {
        edtNome = new QLineEdit(Panel2);
        edtNome->setObjectName(QStringLiteral("edtNome"));
    }
    QLineEdit* edtNome;
};
// The global reference OpenScreen is given; after each opening the test expects it back at
// nullptr.
Ficha* frmFicha = nullptr;

TEST_F(Principal, EachOpeningIsAFreshInstanceDisposedAfterwards)
{
    ScreenOpeners openers;
    openers.CadCliente = [](QWidget* owner) { OpenScreen(frmFicha, owner); };
    // This opener opens the screen and then throws, so the error path still has to leave frmFicha
    // cleared.
    openers.CadVeiculo = [](QWidget* owner) {
        OpenScreen(frmFicha, owner);
        throw DbError(QStringLiteral("falhou ao abrir"));
    };
    auto p = LoggedInAs(QStringLiteral("admin"), QStringLiteral("SENHA1"), openers);
    ui::ScriptedModal modal;
    // QPointer turns null once its widget is deleted, which is how the test sees each instance
    // disposed of.
    QList<QPointer<Ficha>> seen;
    QStringList typed;
    // One scripted callback is queued per click below, each checking that the dialog is the one
    // frmFicha names.
    for (int i = 0; i < 2; ++i)
        modal.Drive([&](QDialog* d) {
            auto* f = dynamic_cast<Ficha*>(d);
            ASSERT_EQ(f, frmFicha);
            seen << f;
            typed << f->edtNome->text();
            f->edtNome->setText(QStringLiteral("DIGITADO"));
            f->Close();
        });
    p->btnCadCliente->click();
    p->btnCadCliente->click();
    // The first screen had "DIGITADO" typed into it, yet the second reads empty, showing it is a
    // new instance.
    EXPECT_EQ(typed, (QStringList{QString(), QString()}));  // nothing survives into the second
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].isNull());
    EXPECT_TRUE(seen[1].isNull());
    EXPECT_EQ(frmFicha, nullptr);

    // an error escaping a screen is shown; the reference ends cleared and the window stays
    ui::ScriptedMessages msgs;
    // Closes the screen the failing opener shows, so the click returns and the thrown error can be
    // reported.
    modal.Drive([](QDialog* d) { static_cast<TfrmModelo*>(d)->Close(); });
    p->btnCadVeiculos->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("falhou ao abrir"));
    EXPECT_EQ(frmFicha, nullptr);

    // a button whose screen has not been built opens an empty screen with its caption
    QString caption;
    modal.Drive([&](QDialog* d) { caption = d->windowTitle(); static_cast<TfrmModelo*>(d)->Close(); });
    // This button's screen is an empty TfrmModelo whose title is the button's caption.
    p->AdvGlowButton3->click();
    EXPECT_EQ(caption, QStringLiteral("PRESTAÇÃO DE CONTAS"));
}

} // namespace
