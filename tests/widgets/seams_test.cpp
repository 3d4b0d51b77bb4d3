// The message box, modal and beep seams, their scripted stand-ins, and the error boundary.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include "tests/support/userfiles.h"
#include "data/datamodule.h"
#include "data/dberror.h"
#include "data/errorlog.h"
#include "data/privatefile.h"
#include "data/query.h"
#include "data/refusal.h"
#include "widgets/errorboundary.h"
#include "widgets/scriptedui.h"
#include "tests/widgets/qtprint.h"
#include "widgets/seams.h"

using namespace ui;

namespace {

// A screen with one button whose click runs `onClick` through the error boundary.
struct Screen : QDialog {
    // Parented to the dialog, so the dialog deletes it.
    QPushButton* btn = new QPushButton(QStringLiteral("Salvar"), this);
    // Each test assigns this before clicking, and the click calls whatever it holds at that
    // moment.
    std::function<void()> onClick;
    Screen()
    {
        // `ScriptedModal::Opened` records this name, and the error log writes it as "tela:
        // frmTeste (QDialog)".
        setObjectName(QStringLiteral("frmTeste"));
        (new QVBoxLayout(this))->addWidget(btn);
        // The lambda reads `onClick` when the click happens, so reassigning it changes the next
        // click. An exception thrown from it ends as a message box instead of reaching the test.
        OnClick(btn, this, [this] { onClick(); });
    }
};

} // namespace

// Scripted answers are used first to last: the first box gets Yes and the second No. Because both
// boxes had an answer, `Unscripted` stays 0.
TEST(Messages, ScriptedAnswersAreGivenInOrderAndBoxesRecorded)
{
    ScriptedMessages msgs;
    // `Answer` returns the script itself, which lets the answers chain.
    msgs.Answer(MsgAnswer::Yes).Answer(MsgAnswer::No);
    EXPECT_EQ(MsgBox(QStringLiteral("Atenção"), QStringLiteral("Excluir?"), MsgIcon::Question, MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(MsgBox(QStringLiteral("Atenção"), QStringLiteral("De novo?"), MsgIcon::Question, MsgButtons::YesNo), MsgAnswer::No);
    ASSERT_EQ(msgs.Count(), 2);
    EXPECT_EQ(msgs.Shown()[0].text, QStringLiteral("Excluir?"));
    EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.Last().icon, MsgIcon::Question);
    EXPECT_EQ(msgs.Unscripted(), 0);
}

// With no scripted answer each box gets the declining one: Ok where OK is the only button, Cancel
// where Cancel exists, and No for YesNo. All four boxes are counted.
TEST(Messages, UnscriptedBoxesGetTheRefusingAnswerAndAreCounted)
{
    ScriptedMessages msgs;
    const struct { MsgButtons buttons; MsgAnswer expected; } cases[] = {
        {MsgButtons::Ok, MsgAnswer::Ok},
        {MsgButtons::OkCancel, MsgAnswer::Cancel},
        {MsgButtons::YesNo, MsgAnswer::No},
        {MsgButtons::YesNoCancel, MsgAnswer::Cancel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MsgBox(QStringLiteral("t"), QStringLiteral("x"), MsgIcon::Warning, c.buttons), c.expected);
    EXPECT_EQ(msgs.Unscripted(), 4);
}

// Scripts stack: while the inner one lives it takes the boxes, and once it is destroyed the outer
// one is active again and never sees the inner box.
TEST(Messages, NestedScriptsRestoreTheOuterOne)
{
    ScriptedMessages outer;
    {
        ScriptedMessages inner;
        MsgBox(QStringLiteral("t"), QStringLiteral("inner"), MsgIcon::None);
        EXPECT_EQ(inner.Count(), 1);
    }
    MsgBox(QStringLiteral("t"), QStringLiteral("outer"), MsgIcon::None);
    ASSERT_EQ(outer.Count(), 1);
    EXPECT_EQ(outer.Last().text, QStringLiteral("outer"));
}

// With no script installed, `MsgBox` opens a real `QMessageBox`. A zero-delay timer runs inside
// the box's own event loop, where the box is the active modal widget.
TEST(Messages, TheRealBoxSpeaksPortugueseAndReportsTheButtonPressed)
{
    QStringList seen;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        QAbstractButton* no = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            seen << b->text();
            if (b->text() == QStringLiteral("Não")) no = b;
        }
        ASSERT_NE(no, nullptr);
        no->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Atenção"), QStringLiteral("Deseja fechar o sistema?"), MsgIcon::Question, MsgButtons::YesNo),
              MsgAnswer::No);
    // Button order in a message box depends on the platform style, so the captions are sorted
    // before comparing.
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Não"), QStringLiteral("Sim")}));
    EXPECT_EQ(title, QStringLiteral("Atenção"));

    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.clear();
        for (QAbstractButton* b : box->buttons()) seen << b->text();
        // Only the captions are checked here, so clicking whichever button comes first is enough
        // to close the box.
        box->buttons().constFirst()->click();
    });
    MsgBox(QStringLiteral("Atenção"), QStringLiteral("Continuar?"), MsgIcon::Warning, MsgButtons::OkCancel);
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("OK")}));
}

// Each `ShowModal` takes the next queued script. The outer script runs with the screen shown and
// opens the inner dialog, which takes the `Then` script and returns 7. The outer script then
// accepts, so the screen's result is Accepted.
TEST(Modal, ScriptsDriveNestedScreensAndGiveTheirResults)
{
    ScriptedModal modal;
    QStringList trace;
    modal.Drive([&](QDialog* outer) {
        trace << QStringLiteral("outer visible=%1").arg(outer->isVisible());
        QDialog inner(outer);
        inner.setObjectName(QStringLiteral("frmInterna"));
        trace << QStringLiteral("inner returned %1").arg(ShowModal(&inner));
        // Accepting ends the screen's modal run, which is why the screen is hidden afterwards.
        outer->accept();
    });
    modal.Then([&](QDialog*) { trace << QStringLiteral("inner ran"); return 7; });

    Screen screen;
    EXPECT_EQ(ShowModal(&screen), QDialog::Accepted);
    EXPECT_EQ(trace, (QStringList{QStringLiteral("outer visible=1"), QStringLiteral("inner ran"),
                                  QStringLiteral("inner returned 7")}));
    // The object names of the shown dialogs, in the order they were opened.
    EXPECT_EQ(modal.Opened(), (std::vector<QString>{QStringLiteral("frmTeste"), QStringLiteral("frmInterna")}));
    EXPECT_FALSE(screen.isVisible());

    // Nothing left to drive: the screen is rejected at once.
    Screen again;
    // With the queue empty, the dialog is rejected without being driven.
    EXPECT_EQ(ShowModal(&again), QDialog::Rejected);
}

TEST(Beep, CounterCountsInsteadOfBeeping)
{
    // While it exists, `Beep` increments its counter instead of sounding.
    BeepCounter beeps;
    Beep();
    Beep();
    EXPECT_EQ(beeps.Count(), 2);
}

TEST(ErrorBoundary, ErrorsAreShownAndTheActionStopsWhereItFailed)
{
    ScriptedMessages msgs;
    Screen screen;
    screen.show();
    QStringList done;
    screen.onClick = [&] {
        done << QStringLiteral("first");
        // The boundary stops the handler at the throw, so "never" is never appended.
        throw DbError(QStringLiteral("Field 'nome' must have a value"));
        done << QStringLiteral("never");
    };
    screen.btn->click();
    EXPECT_EQ(done, QStringList{QStringLiteral("first")});
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().title, kErrorTitle);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Field 'nome' must have a value"));
    EXPECT_EQ(msgs.Last().icon, MsgIcon::Error);
    EXPECT_EQ(msgs.Last().buttons, MsgButtons::Ok);
    // An error does not close the screen it happened on.
    EXPECT_TRUE(screen.isVisible());

    // Other exceptions stop at the boundary too; a handler that succeeds shows nothing.
    screen.onClick = [] { throw std::runtime_error("falhou"); };
    screen.btn->click();
    EXPECT_EQ(msgs.Last().text, QStringLiteral("falhou"));
    screen.onClick = [&] { done << QStringLiteral("ok"); };
    screen.btn->click();
    EXPECT_EQ(msgs.Count(), 2);
    EXPECT_EQ(done.last(), QStringLiteral("ok"));
    // `Guard` returns true when the action throws nothing.
    EXPECT_TRUE(Guard(&screen, [] {}));
}

TEST(ErrorBoundary, AServerErrorShowsTheServersTextAndTheScreenStaysOpen)
{
    // `DataModule1` is null when no test database is configured.
    if (!DataModule1) GTEST_SKIP() << "no test database";
    ScriptedMessages msgs;
    Screen screen;
    screen.show();
    // The same query object is used by both clicks, to show it still works after a failed
    // statement.
    Query qry;
    int after = 0;
    screen.onClick = [&] {
        qry.Close();
        qry.SQL.Clear();
        qry.SQL.Add(QStringLiteral("select * from tabela_que_nao_existe"));
        // The missing table makes `Open` throw, so `++after` is skipped. The box gives an
        // instruction, and the server's text goes under details.
        qry.Open();
        ++after;
    };
    screen.btn->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().title, kErrorTitle);
    // said in words the office can act on; the server's own text under "Detalhes"
    EXPECT_EQ(msgs.Last().text, QStringLiteral("O banco de dados precisa ser atualizado: peça ao responsável para "
                                               "rodar retaguarda-admin atualizar."));
    EXPECT_TRUE(msgs.Last().details.contains(QStringLiteral("tabela_que_nao_existe"))) << qPrintable(msgs.Last().details);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(screen.isVisible());

    // The screen still works: the next statement runs.
    screen.onClick = [&] {
        qry.Close();
        qry.SQL.Clear();
        qry.SQL.Add(QStringLiteral("select 1 as um"));
        qry.Open();
        ++after;
    };
    screen.btn->click();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(msgs.Count(), 1);
    // The second statement's row can be read after the earlier failure.
    EXPECT_EQ(qry.FieldByName(QStringLiteral("um")).AsInteger(), 1);
}

// A refusal of the business is no failure: a warning over the screen, and nothing in the log.
TEST(ErrorBoundary, ARefusalIsAWarningAndAnErrorStillAnError)
{
    // The log path follows `XDG_STATE_HOME`. Pointing it at a fresh temporary directory means the
    // test starts with no log, and the previous value is kept to be restored afterwards.
    QTemporaryDir state;
    const QByteArray previous = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    RemoveUserFilesOnWindows();
    ScriptedMessages msgs;
    Screen screen;
    const QString fechada = QStringLiteral("Rota fechada em 05/03/2026 17:40 por MARIA. Reabra a rota para corrigir.");
    // A `Refusal` becomes a warning titled "Atenção" and writes no log, while a `DbError` becomes
    // an error under `kErrorTitle` and is logged.
    const struct {
        std::function<void()> thrown;
        QString text, title;
        MsgIcon icon;
        bool logged;
    } cases[] = {
        {[&] { throw Refusal(fechada); }, fechada, QStringLiteral("Atenção"), MsgIcon::Warning, false},
        {[] { throw DbError(QStringLiteral("Lock wait timeout exceeded"), QStringLiteral("update rotas")); },
         QStringLiteral("Lock wait timeout exceeded"), kErrorTitle, MsgIcon::Error, true},
    };
    for (const auto& c : cases) {
        // Clearing per case makes the count of one belong to this case alone.
        msgs.Clear();
        screen.onClick = c.thrown;
        screen.btn->click();
        ASSERT_EQ(msgs.Count(), 1) << qPrintable(c.title);
        EXPECT_EQ(msgs.Last().text, c.text);
        EXPECT_EQ(msgs.Last().title, c.title);
        EXPECT_EQ(msgs.Last().icon, c.icon);
        EXPECT_EQ(msgs.Last().buttons, MsgButtons::Ok);
        // The box is parented to the screen whose action failed.
        EXPECT_EQ(msgs.Last().parent, &screen);
        // Case order matters: the refusal runs first, so no log exists yet, and then the error
        // creates one. Swapped, the refusal case would find the error's log.
        EXPECT_EQ(QFile::exists(LogFilePath()), c.logged) << qPrintable(c.title);
    }
    // A null previous value means the variable was unset before the test.
    if (previous.isNull()) qunsetenv("XDG_STATE_HOME");
    else qputenv("XDG_STATE_HOME", previous);
    RemoveUserFilesOnWindows();
}

TEST(ErrorBoundary, ConnectGuardedPassesTheSignalsArguments)
{
    ScriptedMessages msgs;
    Screen screen;
    // The `OnClick` connection made in the constructor also fires on click, so `onClick` needs a
    // callable here.
    screen.onClick = [] {};
    int got = -1;
    // The button is not checkable, so `clicked` carries false, which stores 0 in `got`. The throw
    // still ends as one box.
    ConnectGuarded(screen.btn, &QAbstractButton::clicked, &screen, [&](bool checked) {
        got = checked;
        throw DbError(QStringLiteral("x"));
    });
    screen.btn->click();
    EXPECT_EQ(got, 0);
    EXPECT_EQ(msgs.Count(), 1);
}

// One action whose handlers (one run inside another by a signal) each find the server gone tells
// it once; the next action tells it again. The server's own text and the statement go under
// "Detalhes".
TEST(ErrorBoundary, AServerThatIsGoneIsToldOncePerActionWithItsOwnTextUnderDetalhes)
{
    ScriptedMessages msgs;
    Screen screen;
    // `caiu` throws an error of the kind the boundary reports only once per action.
    auto caiu = [] {
        DbError e(QStringLiteral("A conexão com o servidor 10.0.0.1 caiu."), QStringLiteral("select * from rotas"), true,
                  2013);
        e.setServerText(QStringLiteral("Lost connection to server during query"));
        throw e;
    };
    screen.onClick = [&] {
        // Each nested `Guard` catches its own throw. Within one action the first catch shows the
        // box, and the later ones show nothing.
        Guard(&screen, caiu);  // a signal's handler, run by this one
        Guard(&screen, caiu);
        caiu();
    };
    // Two clicks each give exactly one box, so the once-only reporting starts over with each
    // action.
    for (int acao = 0; acao < 2; ++acao) {
        msgs.Clear();
        screen.btn->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QStringLiteral("A conexão com o servidor 10.0.0.1 caiu."));
        // The details hold the server's own text, a blank line, then the statement.
        EXPECT_EQ(msgs.Last().details, QStringLiteral("Lost connection to server during query\n\nselect * from rotas"));
    }
    // an error that is no lost connection is still told after one that was
    msgs.Clear();
    screen.onClick = [&] {
        Guard(&screen, caiu);
        throw DbError(QStringLiteral("Duplicate entry"), QStringLiteral("insert into rotas"));
    };
    screen.btn->click();
    // The different `DbError` after the lost-connection one is not silenced, so two boxes appear.
    EXPECT_EQ(msgs.Count(), 2);
}

TEST(ErrorBoundary, TheErrorBoxShowsTheStatementUnderDetalhes)
{
    bool hiddenFirst = false, shownAfter = false;
    QString details;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        // The box is found by its object name, and so are its memo and buttons below.
        ASSERT_EQ(box->objectName(), QStringLiteral("CaixaDetalhes"));
        auto* memo = box->findChild<QPlainTextEdit*>(QStringLiteral("memDetalhes"));
        auto* more = box->findChild<QPushButton*>(QStringLiteral("btnDetalhes"));
        ASSERT_TRUE(memo && more);
        EXPECT_EQ(more->text(), QStringLiteral("Detalhes"));
        // The details memo is hidden until "Detalhes" is clicked.
        hiddenFirst = !memo->isVisible();
        more->click();
        shownAfter = memo->isVisible();
        details = memo->toPlainText();
        box->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    // `ShowError` opens the real box, with no parent here.
    ShowError(nullptr, QStringLiteral("Unknown column 'nada'"), QStringLiteral("select nada\nfrom usuarios"));
    EXPECT_TRUE(hiddenFirst);
    EXPECT_TRUE(shownAfter);
    EXPECT_EQ(details, QStringLiteral("select nada\nfrom usuarios"));
}

TEST(ErrorBoundary, DatabaseErrorsAreLoggedWithScreenAndStatementNeverValues)
{
    if (!DataModule1) GTEST_SKIP() << "no test database";
    QTemporaryDir state;
    const QByteArray previous = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    RemoveUserFilesOnWindows();
    ScriptedMessages msgs;
    Screen screen;
    Query qry;
    screen.onClick = [&] {
        qry.Close();
        qry.SQL.Clear();
        qry.SQL.Add(QStringLiteral("select * from usuarios"));
        // Two bound parameters and one literal. The log must show the parameter names, put "…" for
        // the literal, and never write the values.
        qry.SQL.Add(QStringLiteral("where login = :login and senha = :senha and coluna_que_nao_existe = 'x-literal'"));
        qry.ParamByName(QStringLiteral("login")).SetAsString(QStringLiteral("ADMIN"));
        qry.ParamByName(QStringLiteral("senha")).SetAsString(QStringLiteral("Segredo-123"));
        qry.Open();
    };
    // Two clicks write two log entries, which are counted by their "tela:" line below.
    screen.btn->click();
    screen.btn->click();
    ASSERT_EQ(msgs.Count(), 2);
    // the server's text, then the statement by parameter name
    EXPECT_TRUE(msgs.Last().details.startsWith(QStringLiteral("Unknown column 'coluna_que_nao_existe'")));
    // The details end with the statement text itself, holding parameter names, not values.
    EXPECT_TRUE(msgs.Last().details.endsWith(QStringLiteral("\n\n") + qry.SQL.Text()));

    QFile log(LogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << qPrintable(LogFilePath());
    const QString text = QString::fromUtf8(log.readAll());
    // The log file must not be readable by other users.
    EXPECT_FALSE(ReadableByOthers(LogFilePath()));
    EXPECT_EQ(text.count(QStringLiteral("tela: frmTeste (QDialog)")), 2) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("where login = :login and senha = :senha and coluna_que_nao_existe = '…'")));
    // The log entry records the server's error code.
    EXPECT_TRUE(text.contains(QStringLiteral("código: 1054")));
    for (const char* secret : {"Segredo-123", "ADMIN", "x-literal"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(secret))) << secret;
    if (previous.isNull()) qunsetenv("XDG_STATE_HOME");
    else qputenv("XDG_STATE_HOME", previous);
    RemoveUserFilesOnWindows();
}
