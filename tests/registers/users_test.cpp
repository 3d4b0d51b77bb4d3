// The user register: who is listed to whom, the login duplicate check, what a new user is, how
// logins and passwords are stored, the refusals of Salvar and the login typed as a CPF.
#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QPointer>
#include <QTest>
#include "frame/session.h"
#include "registers/tfrmcadusuario.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdb.h"
#include "widgets/scriptedui.h"

namespace {

// Empties usuarios and fills it with four users: MASTER (id 1), ADMINISTRADOR (id 2, login ADMIN),
// ANA PAULA (id 3) and SUSANA LIMA (id 4, inactive, at FILIAL); ids and logins are fixed so the
// tests can name them in queries and duplicate checks.
void ArrangeUsers()
{
    testdb::Clear({QStringLiteral("usuarios")});
    testdb::Exec(QStringLiteral(
        "insert into usuarios (id, nome, login, senha, nivel, ativo, loja) values "
        "(1, 'MASTER', 'MASTER', 'M1', '1', 1, 'MATRIZ'),"
        "(2, 'ADMINISTRADOR', 'ADMIN', 'SENHA1', '1', 1, 'MATRIZ'),"
        "(3, 'ANA PAULA', 'ANA', 'SENHA2', '2', 1, 'MATRIZ'),"
        "(4, 'SUSANA LIMA', 'SUSANA', 'SENHA5', '5', 0, 'FILIAL')"));
}

// The screen as the given user sees it, shown and active.
class UsersScreen : public ::testing::Test {
protected:
    void Open(const QString& codusur = QStringLiteral("2"))
    {
        // The logged-in user is set before the screen is built, since which rows the list shows
        // depends on it (see TheMasterIsListedOnlyToItself); the default "2" is ADMINISTRADOR.
        CODUSUR = codusur;
        t = new TfrmCadUsuario(nullptr);
        t->show();
        QApplication::setActiveWindow(t);
        // Waits until the window really is active, so the focus and key events the tests send
        // reach its boxes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(t));
    }
    void SetUp() override { ArrangeUsers(); }
    void TearDown() override
    {
        // QPointer reads null once the screen has been destroyed, and deleting null does nothing,
        // so tests that delete it themselves are also covered.
        delete t.data();
        // Clears the logged-in user so the next test does not inherit it.
        CODUSUR.clear();
    }

    // Reads column 1 (the name) of every grid row, in the order the grid shows them.
    QStringList ListedNames() const
    {
        QStringList names;
        for (int r = 0; r < t->DBGrid1->GridModel()->rowCount(); ++r) names << t->DBGrid1->CellText(r, 1);
        return names;
    }
    // Gives -1 when the name is not listed, which is how the tests check that a user is hidden.
    int RowOf(const QString& nome) const { return int(ListedNames().indexOf(nome)); }
    // A double-click on the list row of this user, as the user opens a row.
    void OpenRow(const QString& nome)
    {
        const int row = RowOf(nome);
        ASSERT_GE(row, 0) << qPrintable(nome);
        // Clicks the centre of the name cell: the first click selects the row and the double-click
        // then opens it.
        const QPoint at = t->DBGrid1->visualRect(t->DBGrid1->GridModel()->index(row, 1)).center();
        QTest::mouseClick(t->DBGrid1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(t->DBGrid1->viewport(), Qt::LeftButton, {}, at);
    }
    // Leaves a box by Enter and lets the exit check run.
    static void Leave(QWidget* box)
    {
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static void Type(DBEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    QPointer<TfrmCadUsuario> t;
};

TEST_F(UsersScreen, TheMasterIsListedOnlyToItself)
{
    // Only user 1 (MASTER) sees itself; users 2 and 3 must not see it.
    const struct { const char* codusur; bool mestreListado; } casos[] = {{"1", true}, {"2", false}, {"3", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codusur);
        Open(QString::fromLatin1(c.codusur));
        EXPECT_EQ(RowOf(QStringLiteral("MASTER")) >= 0, c.mestreListado);
        EXPECT_GE(RowOf(QStringLiteral("ANA PAULA")), 0);
        // a search goes on hiding it
        t->MaskEdit1->setFocus();
        // "a" also matches MASTER, so a hidden MASTER means the search keeps the exclusion rather
        // than merely missing it.
        QTest::keyClicks(t->MaskEdit1, QStringLiteral("a"));
        QTest::keyClick(t->MaskEdit1, Qt::Key_Return);
        EXPECT_EQ(RowOf(QStringLiteral("MASTER")) >= 0, c.mestreListado);
        EXPECT_GE(RowOf(QStringLiteral("SUSANA LIMA")), 0);  // matches anywhere in the name
        // nor does a new row given up bring it onto the record page
        t->btnNovo->click();
        t->btnCancelar->click();
        // After Novo and Cancelar the record set is open again, and Locate on id 1 finds the
        // master only when the logged-in user may see it.
        EXPECT_EQ(t->qryUsuario->Locate(QStringLiteral("id"), 1), c.mestreListado);
        // Each case opens its own screen, so the previous one is destroyed before the next Open.
        delete t.data();
    }
}

TEST_F(UsersScreen, TheListNamesTheActiveState)
{
    Open();
    // Column 4 shows the ativo flag as text: 1 reads ATIVADO and 0 reads DESATIVO.
    EXPECT_EQ(t->DBGrid1->ColumnTitle(4), QStringLiteral("ATIVO"));
    EXPECT_EQ(t->DBGrid1->CellText(RowOf(QStringLiteral("ANA PAULA")), 4), QStringLiteral("ATIVADO"));
    EXPECT_EQ(t->DBGrid1->CellText(RowOf(QStringLiteral("SUSANA LIMA")), 4), QStringLiteral("DESATIVO"));
    EXPECT_EQ(t->PageControl1->currentWidget(), t->TabListagem);
    Grab(t, QStringLiteral("usuarios-lista.png"));
}

TEST_F(UsersScreen, ANewUserIsAnActiveSellerStoredInUpperCase)
{
    Open();
    ui::ScriptedMessages msgs;
    t->btnNovo->click();
    EXPECT_EQ(t->PageControl1->currentWidget(), t->TabCadastro);
    // Tab 1 is the list; it stays hidden while a record is being edited.
    EXPECT_FALSE(t->PageControl1->isTabVisible(1));
    // The default level is shown as VENDEDOR and stored as "5", as the query below checks.
    EXPECT_EQ(t->cdNivel->Text(), QStringLiteral("VENDEDOR"));
    EXPECT_EQ(t->DBCheckBox1->checkState(), Qt::Checked);
    // Lower-case input is used on purpose; every text field must be stored in upper case.
    Type(t->edtNome, QStringLiteral("joao da silva"));
    Type(t->edtLogin, QStringLiteral("joao"));
    Type(t->edtSenha, QStringLiteral("segredo1"));
    Type(t->edtLoja, QStringLiteral("matriz"));
    Grab(t, QStringLiteral("usuarios-cadastro.png"));
    t->btnSalvar->click();
    EXPECT_EQ(msgs.Count(), 0);
    // The new id is taken from the database rather than assumed, because the server assigns it.
    const QVariant id = testdb::Scalar(QStringLiteral("select id from usuarios where nome = 'JOAO DA SILVA'"));
    ASSERT_TRUE(id.isValid());
    const QString where = QStringLiteral(" from usuarios where id = ") + id.toString();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select login") + where).toString(), QStringLiteral("JOAO"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select senha") + where).toString(), QStringLiteral("SEGREDO1"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select loja") + where).toString(), QStringLiteral("MATRIZ"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select nivel") + where).toString(), QStringLiteral("5"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select ativo") + where).toInt(), 1);
    // stored, the record set closed and the list read again with the new user
    EXPECT_FALSE(t->qryUsuario->Active());
    EXPECT_GE(RowOf(QStringLiteral("JOAO DA SILVA")), 0);
    EXPECT_TRUE(t->btnNovo->isEnabled());
    EXPECT_FALSE(t->btnSalvar->isEnabled());
    // Editar then reopens the user just stored, not some other row
    t->btnAlterar->click();
    ASSERT_TRUE(t->qryUsuario->Editing());
    // DBText1 shows the id of the open record, so this proves that Editar reopened the row just
    // stored.
    EXPECT_EQ(t->DBText1->text(), id.toString());
    EXPECT_EQ(t->edtNome->text(), QStringLiteral("JOAO DA SILVA"));
}

// Logins as long as their column (100 characters) are saved, each apart from one that differs
// only at its end: the shared row each save writes is named by a digest of the login.
TEST_F(UsersScreen, ALoginAsLongAsItsColumnIsSavedApartFromOneThatDiffersAtItsEnd)
{
    Open();
    ui::ScriptedMessages msgs;
    // 99 'l' plus one final letter gives 100 characters, the full width of the login column, and
    // the two logins differ only in their last character.
    const QString base = QString(99, QLatin1Char('l'));
    for (const QString& login : {base + QLatin1Char('a'), base + QLatin1Char('b')}) {
        SCOPED_TRACE(login.right(1).toStdString());
        t->btnNovo->click();
        Type(t->edtNome, QStringLiteral("login longo ") + login.right(1));
        Type(t->edtLogin, login);
        Type(t->edtSenha, QStringLiteral("segredo1"));
        Type(t->edtLoja, QStringLiteral("matriz"));
        t->btnSalvar->click();
        // When a message does appear, its title and text are printed to make the failure readable.
        EXPECT_EQ(msgs.Count(), 0) << (msgs.Count() ? (msgs.Last().title + QStringLiteral(": ") + msgs.Last().text).toStdString() : std::string());
        // Logins are stored in upper case, so the query uses the upper-cased login.
        EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from usuarios where login = ?"), {login.toUpper()}).toInt(), 1);
    }
    // The longest name in travas is 47 characters, although each login is 100, so the row name is
    // not the login itself.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select max(length(nome)) from travas")).toInt(), 47);
}

TEST_F(UsersScreen, ThePasswordBoxMasksWhatIsTyped)
{
    Open();
    OpenRow(QStringLiteral("ANA PAULA"));
    ASSERT_EQ(t->PageControl1->currentWidget(), t->TabCadastro);
    EXPECT_EQ(t->edtSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(t->edtSenha->text(), QStringLiteral("SENHA2"));
    EXPECT_FALSE(t->edtSenha->displayText().contains(QStringLiteral("SENHA2")));
    t->btnAlterar->click();
    Type(t->edtSenha, QStringLiteral("nova"));
    EXPECT_FALSE(t->edtSenha->displayText().contains(QStringLiteral("NOVA")));
    t->btnSalvar->click();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select senha from usuarios where id = 3")).toString(), QStringLiteral("NOVA"));
}

TEST_F(UsersScreen, ALoginInUseIsRefusedOnlyForANewUser)
{
    // A new user with a login already in use is refused; an edited user given the same login
    // passes the exit check.
    const struct { bool novo; bool recusado; } casos[] = {{true, true}, {false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.novo ? "novo" : "editando");
        // The data is reset for each case, because the second case runs on a fresh screen.
        ArrangeUsers();
        Open();
        ui::ScriptedMessages msgs;
        if (c.novo) {
            t->btnNovo->click();
        } else {
            OpenRow(QStringLiteral("ANA PAULA"));
            t->btnAlterar->click();
        }
        ASSERT_TRUE(t->qryUsuario->Editing());
        // Typed in lower case and upper-cased to ADMIN, which is already the login of user 2.
        Type(t->edtLogin, QStringLiteral("admin"));  // ADMINISTRADOR's login
        Leave(t->edtLogin);
        ASSERT_EQ(msgs.Count(), c.recusado ? 1 : 0);
        if (c.recusado) {
            EXPECT_EQ(msgs.Last().text, QStringLiteral("O LOGIN já está cadastrado! Verifique!"));
            EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção!"));
            EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
            // On refusal the box is emptied and keeps the focus, so the user must type another
            // login.
            EXPECT_EQ(t->edtLogin->text(), QString());
            EXPECT_EQ(QApplication::focusWidget(), t->edtLogin);
        } else {
            EXPECT_EQ(t->edtLogin->text(), QStringLiteral("ADMIN"));
            // When accepted, Enter moves the focus on to the password box.
            EXPECT_EQ(QApplication::focusWidget(), t->edtSenha);
        }
        // a login nobody has passes
        msgs.Clear();
        Type(t->edtLogin, QStringLiteral("outro"));
        Leave(t->edtLogin);
        EXPECT_EQ(msgs.Count(), 0);
        t->btnCancelar->click();
        delete t.data();
    }
}

// A login given to a user at another workstation after its box was left here is refused at
// Salvar: one user with it, and what was typed here stays to be corrected.
TEST_F(UsersScreen, ALoginTakenAtAnotherWorkstationAfterItsBoxWasLeftIsRefusedAtSalvar)
{
    Open();
    ui::ScriptedMessages msgs;
    t->btnNovo->click();
    Type(t->edtNome, QStringLiteral("joao da silva"));
    Type(t->edtLogin, QStringLiteral("joao"));
    Leave(t->edtLogin);
    Type(t->edtSenha, QStringLiteral("segredo1"));
    Type(t->edtLoja, QStringLiteral("matriz"));
    EXPECT_EQ(msgs.Count(), 0);
    // Inserted directly in the database, as another workstation would do, after the exit check of
    // the login box has already passed.
    testdb::Exec(QStringLiteral("insert into usuarios (nome, login, senha, nivel, ativo, loja) "
                                "values ('JOAO PEREIRA', 'JOAO', 'X', '5', 1, 'MATRIZ')"));
    t->btnSalvar->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("O LOGIN já está cadastrado! Verifique!"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from usuarios where login = 'JOAO'")).toInt(), 1);
    ASSERT_TRUE(t->qryUsuario->Editing());
    EXPECT_EQ(t->edtNome->text(), QStringLiteral("JOAO DA SILVA"));
    // Salvar repeats the check: it empties the login and gives the box focus, while the other
    // typed fields stay.
    EXPECT_EQ(t->edtLogin->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), t->edtLogin);
    // another login, and it is saved
    Type(t->edtLogin, QStringLiteral("joaos"));
    t->btnSalvar->click();
    // The count is still 1 because msgs was not cleared, so the second Salvar showed nothing.
    EXPECT_EQ(msgs.Count(), 1);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select nome from usuarios where login = 'JOAOS'")).toString(),
              QStringLiteral("JOAO DA SILVA"));
}

TEST_F(UsersScreen, SalvarRefusesAnEmptyBoxInOrder)
{
    // each case leaves one box empty; the earlier ones are filled
    const struct { const char* vazio; const char* mensagem; } casos[] = {
        {"edtNome", "Preencha o NOME do VENDEDOR antes de Salvar!"},
        {"edtLogin", "Preencha o LOGIN do VENDEDOR antes de Salvar!"},
        {"edtSenha", "Preencha a SENHA do VENDEDOR antes de Salvar!"},
        {"edtLoja", "Preencha a LOJA do VENDEDOR antes de Salvar!"},
    };
    Open();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vazio);
        ui::ScriptedMessages msgs;
        t->btnNovo->click();
        for (DBEdit* box : {t->edtNome, t->edtLogin, t->edtSenha, t->edtLoja}) {
            // The loop stops at the empty box, so every later box is empty as well; the message
            // must name the first empty box in order, not just any one.
            if (box->objectName() == QLatin1String(c.vazio)) break;
            Type(box, box->objectName().mid(3) + QStringLiteral("x"));
            // Lets the exit check of the box just typed in run before focus moves to the next one.
            QCoreApplication::processEvents();
        }
        msgs.Clear();
        t->btnSalvar->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.vazio));
        EXPECT_EQ(t->qryUsuario->State(), DataSetState::Insert);
        EXPECT_TRUE(t->btnSalvar->isEnabled());
        t->btnCancelar->click();
    }
    // All four cases were refused and cancelled, so only the four arranged users remain.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from usuarios")).toInt(), 4);
}

TEST_F(UsersScreen, SalvarCancelarAndExcluirBringTheHiddenListBack)
{
    Open();
    ui::ScriptedMessages msgs;
    // Answers Yes to the delete confirmation that Excluir asks later.
    msgs.Answer(ui::MsgAnswer::Yes);
    OpenRow(QStringLiteral("SUSANA LIMA"));
    t->btnAlterar->click();
    EXPECT_FALSE(t->PageControl1->isTabVisible(1));
    t->btnCancelar->click();
    EXPECT_EQ(t->PageControl1->currentWidget(), t->TabListagem);
    EXPECT_TRUE(t->PageControl1->isTabVisible(1));
    EXPECT_TRUE(t->btnSair->isEnabled());

    OpenRow(QStringLiteral("SUSANA LIMA"));
    t->btnAlterar->click();
    EXPECT_FALSE(t->PageControl1->isTabVisible(1));
    t->btnSalvar->click();
    EXPECT_TRUE(t->PageControl1->isTabVisible(1));  // the list comes back after Salvar too
    EXPECT_EQ(t->PageControl1->currentWidget(), t->TabListagem);

    OpenRow(QStringLiteral("SUSANA LIMA"));
    t->btnExcluir->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Tem certeza que deseja excluir esse USUARIO?"));
    // The Yes answer deleted SUSANA LIMA (id 4).
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from usuarios where id = 4")).toInt(), 0);
    EXPECT_EQ(t->PageControl1->currentWidget(), t->TabListagem);
    EXPECT_FALSE(t->btnAlterar->isEnabled());
    EXPECT_FALSE(t->btnExcluir->isEnabled());
    EXPECT_FALSE(t->edtNome->isEnabled());
    EXPECT_FALSE(t->cdNivel->isEnabled());
}

TEST_F(UsersScreen, ARightClickTypesTheLoginOfTheOpenRowAsACpf)
{
    Open();
    auto rightClick = [this] {
        // A context-menu event at (5,5) on the record page, as a right click there would send.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), t->TabCadastro->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(t->TabCadastro, &e);
    };
    // Without an open record the right click leaves the login box unmasked.
    rightClick();  // no row open: nothing
    EXPECT_FALSE(t->edtLogin->IsMasked());
    t->btnNovo->click();
    rightClick();
    EXPECT_TRUE(t->edtLogin->IsMasked());
    t->edtLogin->setFocus();
    // The eleven digits pass through the CPF mask, so the field receives them with the mask's dots
    // and dash.
    QTest::keyClicks(t->edtLogin, QStringLiteral("12345678909"));
    EXPECT_EQ(t->qryUsuario->FieldByName(QStringLiteral("login")).AsString(), QStringLiteral("123.456.789-09"));
    t->btnCancelar->click();
    OpenRow(QStringLiteral("ANA PAULA"));  // the set opened again: the mask is gone
    EXPECT_FALSE(t->edtLogin->IsMasked());
    EXPECT_EQ(t->edtLogin->text(), QStringLiteral("ANA"));
}

} // namespace
