#pragma once
#include <QString>

// The arithmetic of the calculator drop-down: a pocket calculator that works each operation as the
// next one (or "=") is pressed. Division by zero gives 0 with an error mark.
class Calculator {
public:
    void Clear();
    void Start(double value);          // shows a value, as a fresh entry
    void Digit(int d);
    void Decimal();
    void Backspace();
    void Negate();
    void Operator(QChar op);           // '+', '-', '*', '/'
    void Equals();

    double Value() const;
    QString Display() const;           // with the user's decimal separator
    bool Error() const { return error_; }

private:
    void apply();

    QString entry_ = QStringLiteral("0");   // digits with '.' as the decimal point
    double acc_ = 0;
    QChar op_;
    bool fresh_ = true;
    bool error_ = false;
};
