#pragma once
#include <QString>
#include <stdexcept>

// The one error of the data layer: a statement the server refused, a lost connection, a post the
// layer refused ("Field 'nome' must have a value"). Carries the server's text and the statement.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& statement = {}, bool connectionLost = false)
        : std::runtime_error(message.toStdString()), message_(message), statement_(statement),
          connectionLost_(connectionLost) {}
    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }
    bool connectionLost() const { return connectionLost_; }

private:
    QString message_;
    QString statement_;
    bool connectionLost_;
};
