#pragma once
#include <QString>
#include <stdexcept>

// A change the business does not allow now (a closed route, a value out of range): not a database
// failure. The error boundary shows its text as a warning titled "Atenção" and logs nothing; the
// transaction it leaves takes back what was written.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
