#pragma once
#include <QAbstractButton>
#include <QObject>
#include <QString>
#include <functional>
#include <type_traits>

class QWidget;

// The one place where errors stop: a handler runs inside Guard, and a DbError (or any other
// exception) that escapes it is shown in the error box with its own text, the statement under
// "Detalhes". The action stops where it failed, what was already written stays written, and the
// screen stays open. No exception ever reaches Qt's event loop. Every database error is also
// written to the program's log (see data/errorlog.h) with the screen it happened on. A Refusal
// (data/refusal.h: a change the business refuses, not a failure) is shown instead as a warning
// titled "Atenção" over the screen, with OK only, and is not logged.
//
// A write the server did not confirm (DbError::outcomeUnknown) is shown like any error; once the
// connection is back and has checked whether it took effect, the handler that reconnected ends by
// telling it ("... A gravação foi feita."), unless the screen that made the write told it itself.
struct CheckedWrite;
namespace ui {

// The title of the error box.
inline const QString kErrorTitle = QStringLiteral("Erro");

// Runs fn; returns false when it failed (the error has been shown). It is one action of the user
// (see guarded::Acao): a write whose outcome stays unknown keeps its operation key for the same
// action — `control` (the button clicked, the box left) with what the screen holds typed — started
// again on the screen. A write found made already (JaFeita) is told so, "A gravação já tinha sido
// feita.", with the choice to write it again as a new entry ("Sim": the action runs again under a
// new key).
bool Guard(QWidget* screen, const std::function<void()>& fn, const QObject* control = nullptr);

// What tells one action on the screen from another: the control's name and what the screen's
// boxes hold (the fields they show, their texts, choices and marks).
QString ScreenAction(const QWidget* screen, const QObject* control);

// Shows an error text the way Guard does, with the details (a statement) under "Detalhes".
void ShowError(QWidget* screen, const QString& message, const QString& details = {});

// "Conferida no servidor a gravação que não pôde ser confirmada (inclusão em produtos). A gravação
// foi feita."
QString MensagemGravacaoConferida(const CheckedWrite& gravacao);

// The screen as the log names it: the window's objectName and class ("frmCadCliente (TfrmCadCliente)").
QString ScreenName(QWidget* screen);

// Connects a signal to a handler that runs inside Guard, with `screen` as the box's parent and
// the connection's context. The handler takes the signal's arguments or none.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QWidget* screen, Handler handler)
{
    return QObject::connect(sender, signal, screen, [sender, screen, handler](auto&&... args) {
        Guard(screen, [&] {
            if constexpr (std::is_invocable_v<Handler, decltype(args)...>) handler(args...);
            else handler();
        }, sender);
    });
}

// A button's click through Guard: OnClick(btnSalvar, this, [this] { btnSalvarClick(); }).
template <typename Handler>
QMetaObject::Connection OnClick(QAbstractButton* button, QWidget* screen, Handler handler)
{
    return QObject::connect(button, &QAbstractButton::clicked, screen,
                            [button, screen, handler] { Guard(screen, handler, button); });
}

} // namespace ui
