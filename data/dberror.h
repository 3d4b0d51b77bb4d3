#pragma once
#include <QString>
#include <QtGlobal>
#include <stdexcept>

// The one error of the data layer: a statement the server refused, a lost connection, a post the
// layer refused ("Field 'nome' must have a value"). Carries the message, the statement as it was
// written (parameters by name, never their values) and the server's error number when there is one.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& statement = {}, bool connectionLost = false, int code = 0)
        : std::runtime_error(message.toStdString()), message_(message), statement_(statement),
          connectionLost_(connectionLost), code_(code) {}
    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }
    bool connectionLost() const { return connectionLost_; }
    // The server's or client library's error number; 0 for the layer's own errors.
    int code() const { return code_; }
    // The server's or library's own text when the message says it in other words ("" when the
    // message is that text): shown under "Detalhes" and kept in the log.
    const QString& serverText() const { return serverText_; }
    void setServerText(const QString& text) { serverText_ = text; }
    // The message followed by the server's own text, for a log or a terminal.
    QString fullText() const
    {
        return serverText_.isEmpty() ? message_ : message_ + QStringLiteral(" (") + serverText_ + QLatin1Char(')');
    }
    // Replaces the statement with the one the caller wrote (a query's text with its parameter names).
    void setStatement(const QString& statement) { statement_ = statement; }
    // A write the server may or may not have applied: the connection timed out or was lost while it
    // ran outside a transaction, or while a transaction committed. It is never to be sent again
    // blindly: `check()` numbers the look-up that tells whether it took effect (0: none), which the
    // connection runs once it is connected again (see Connection::runChecks).
    bool outcomeUnknown() const { return outcomeUnknown_; }
    quint64 check() const { return check_; }
    void setOutcomeUnknown(quint64 check = 0)
    {
        outcomeUnknown_ = true;
        check_ = check;
    }

private:
    QString message_;
    QString statement_;
    QString serverText_;
    bool connectionLost_;
    int code_;
    bool outcomeUnknown_ = false;
    quint64 check_ = 0;
};
