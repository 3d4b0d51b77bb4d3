/*
 * A four-function calculator that keeps the typed entry as a string, an accumulator and one
 * pending operator. `fresh_` marks that the next digit starts a new entry. `Operator` applies the
 * pending operator to the entry, and `Equals` finishes the sum. For example, `Start(5)`, then `+`,
 * then 3, then `=` gives 8.
 */
#include "widgets/calculator.h"
#include "core/userformats.h"

static QString plain(double v)
{
    // Ten decimals with trailing zeros trimmed: 2.5 gives "2.5000000000", then "2.5", and "-0" is
    // shown as "0".
    QString s = QString::number(v, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

void Calculator::Clear() { *this = Calculator(); }

void Calculator::Start(double value)
{
    Clear();
    entry_ = plain(value);
}

void Calculator::Digit(int d)
{
    if (fresh_ || entry_ == QLatin1String("0")) entry_.clear();
    if (fresh_) error_ = false;
    fresh_ = false;
    // The entry stops growing at 18 characters, and further digits are ignored.
    if (entry_.size() < 18) entry_ += QChar(u'0' + d);
}

void Calculator::Decimal()
{
    if (fresh_) { entry_ = QStringLiteral("0"); fresh_ = false; error_ = false; }
    if (!entry_.contains(QLatin1Char('.'))) entry_ += QLatin1Char('.');
}

void Calculator::Backspace()
{
    if (fresh_) return;
    entry_.chop(1);
    if (entry_.isEmpty() || entry_ == QLatin1String("-")) entry_ = QStringLiteral("0");
}

void Calculator::Negate()
{
    if (entry_.startsWith(QLatin1Char('-'))) entry_.remove(0, 1);
    else if (entry_ != QLatin1String("0")) entry_.prepend(QLatin1Char('-'));
}

void Calculator::apply()
{
    const double x = entry_.toDouble();
    switch (op_.unicode()) {
    case '+': acc_ += x; break;
    case '-': acc_ -= x; break;
    case '*': acc_ *= x; break;
    case '/':
        // Division by zero leaves 0 and raises `error_`, which the next fresh digit or decimal
        // point clears.
        if (x == 0) { acc_ = 0; error_ = true; }
        else acc_ /= x;
        break;
    default: acc_ = x; break;
    }
    entry_ = plain(acc_);
}

void Calculator::Operator(QChar op)
{
    // A second operator pressed right after another only replaces the pending one; with none
    // pending the entry becomes the accumulator.
    if (!fresh_ || op_.isNull()) apply();
    op_ = op;
    fresh_ = true;
}

void Calculator::Equals()
{
    if (!op_.isNull()) apply();
    op_ = QChar();
    fresh_ = true;
}

double Calculator::Value() const { return entry_.toDouble(); }

QString Calculator::Display() const
{
    QString s = entry_;
    return s.replace(QLatin1Char('.'), DecimalSeparator());
}
