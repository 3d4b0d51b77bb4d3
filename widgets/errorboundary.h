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

// Runs fn; returns false when it failed (the error has been shown).
bool Guard(QWidget* screen, const std::function<void()>& fn);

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
    return QObject::connect(sender, signal, screen, [screen, handler](auto&&... args) {
        Guard(screen, [&] {
            if constexpr (std::is_invocable_v<Handler, decltype(args)...>) handler(args...);
            else handler();
        });
    });
}

// A button's click through Guard: OnClick(btnSalvar, this, [this] { btnSalvarClick(); }).
template <typename Handler>
QMetaObject::Connection OnClick(QAbstractButton* button, QWidget* screen, Handler handler)
{
    return QObject::connect(button, &QAbstractButton::clicked, screen,
                            [screen, handler] { Guard(screen, handler); });
}

} // namespace ui
