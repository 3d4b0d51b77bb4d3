#include "core/money.h"
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>

int64_t divRoundHalfEven(__int128 num, int64_t den)
{
    if (den < 0) { num = -num; den = -den; }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) { r = -r; }
    const __int128 twice = r * 2;
    const bool negative = num < 0;
    if (twice > den || (twice == den && (q % 2 != 0)))
        q += negative ? -1 : 1;
    return int64_t(q);
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    // The shortest text that reads back as the same double ("0.1", "100.005") is the value the
    // database meant; rounding that decimal text, not the binary value, avoids 0.1 becoming 0.09999.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    for (int prec = 15; prec <= 17; ++prec) {
        char tryBuf[64];
        std::snprintf(tryBuf, sizeof tryBuf, "%.*g", prec, value);
        if (std::strtod(tryBuf, nullptr) == value) { std::snprintf(buf, sizeof buf, "%s", tryBuf); break; }
    }
    // buf is now a decimal with an optional exponent: scale it to units exactly.
    const QString text = QString::fromLatin1(buf);
    const int ePos = text.indexOf(QLatin1Char('e'));
    QString mantissa = ePos >= 0 ? text.left(ePos) : text;
    int exponent = ePos >= 0 ? text.mid(ePos + 1).toInt() : 0;
    bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative) mantissa.remove(0, 1);
    const int dot = mantissa.indexOf(QLatin1Char('.'));
    QString digits = mantissa;
    int fraction = 0;
    if (dot >= 0) { digits.remove(dot, 1); fraction = mantissa.size() - dot - 1; }
    // value = digits * 10^(exponent - fraction); units = value * 10^4
    int shift = exponent - fraction + 4;
    __int128 n = 0;
    for (QChar c : digits) n = n * 10 + (c.unicode() - '0');
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i) n *= 10;
        return fromUnits(int64_t(negative ? -n : n));
    }
    if (-shift > 30) return {};
    int64_t den = 1;
    for (int i = 0; i < -shift; ++i) den *= 10;
    return fromUnits(divRoundHalfEven(negative ? -n : n, den));
}

bool Money::tryParse(const QString& input, Money& out)
{
    QString t = input.trimmed();
    if (t.isEmpty()) return false;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) { negative = true; t.remove(0, 1); }
    int lastSep = -1;
    for (int i = t.size() - 1; i >= 0; --i)
        if (t[i] == QLatin1Char(',') || t[i] == QLatin1Char('.')) { lastSep = i; break; }
    QString intPart = t, fracPart;
    if (lastSep >= 0 && t.size() - lastSep - 1 <= 4 &&
        !(t.count(t[lastSep]) > 1)) {
        intPart = t.left(lastSep);
        fracPart = t.mid(lastSep + 1);
    }
    // thousands groups after the first must have three digits ("1.234", not "1,2,3")
    const QStringList groups = intPart.split(QRegularExpression(QStringLiteral("[.,]")));
    for (int i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3) return false;
    intPart.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    if (intPart.isEmpty() && fracPart.isEmpty()) return false;
    for (QChar c : intPart + fracPart)
        if (!c.isDigit()) return false;
    if (intPart.size() > 14) return false;
    int64_t units = intPart.toLongLong() * kScale;
    fracPart = fracPart.leftJustified(4, QLatin1Char('0'));
    units += fracPart.toLongLong();
    out = fromUnits(negative ? -units : units);
    return true;
}

QString Money::toDecimalString() const
{
    const int64_t a = units_ < 0 ? -units_ : units_;
    return QStringLiteral("%1%2.%3")
        .arg(units_ < 0 ? QStringLiteral("-") : QString())
        .arg(a / kScale)
        .arg(a % kScale, 4, 10, QLatin1Char('0'));
}

Money Money::operator*(Money o) const
{
    return fromUnits(divRoundHalfEven(__int128(units_) * o.units_, kScale));
}
