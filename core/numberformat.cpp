/*
 * Lays out a double or a Money by a FormatFloat-style mask through a Decimal, which holds the
 * digits plus the place of the point. format picks the section: the zero one first, then the
 * negative one, else the first. formatSection splits that section into a literal prefix, a number
 * mask and a suffix. split gives the rounded integer and fraction digits, which are then trimmed,
 * padded and grouped with the user's separators.
 */
#include "core/numberformat.h"
#include "core/userformats.h"
#include <cmath>
#include <algorithm>

namespace {

// A non-negative decimal: its digits and where the point goes (value = 0.digits * 10^point).
struct Decimal {
    bool negative = false;
    QString digits;  // without leading zeros; empty means zero
    int point = 0;
};

// Reads the magnitude to 15 significant digits through scientific text, which has one digit before
// its point, hence exponent + 1: 2.675 gives "2.67500000000000e+00", so digits "2675" and point 1,
// that is 0.2675 × 10^1. A value that is not finite, or is zero, stays the empty Decimal.
Decimal fromDouble(double v)
{
    Decimal d;
    if (!std::isfinite(v) || v == 0) return d;
    d.negative = v < 0;
    // 15 significant digits, always with a point: the C library's printf would follow the machine's locale
    const QString s = QString::number(std::fabs(v), 'e', 14);
    const int e = s.indexOf(QLatin1Char('e'));
    d.digits = s.left(e).remove(QLatin1Char('.'));
    d.point = s.mid(e + 1).toInt() + 1;
    while (d.digits.endsWith(QLatin1Char('0'))) d.digits.chop(1);
    return d;
}

// Money counts 1/10000, so the point sits four places from the right of the units: 12345 units
// give digits "12345" and point 1 (1.2345); 50 units give "50" and point -2, then "5" once the
// trailing zero is chopped (0.005).
Decimal fromMoney(Money m)
{
    Decimal d;
    if (m.isZero()) return d;
    d.negative = m.units() < 0;
    QString s = QString::number(m.units() < 0 ? -m.units() : m.units());
    d.point = s.size() - 4;
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    while (s.startsWith(QLatin1Char('0'))) { s.remove(0, 1); d.point--; }
    d.digits = s;
    return d;
}

// Integer and fraction digit strings, the fraction rounded half away from zero to `decimals`.
void split(const Decimal& d, int decimals, QString& intPart, QString& fracPart)
{
    // value = 0.d0d1d2... * 10^point, so digits[i] has the place value 10^(point - 1 - i).
    const int hi = std::max(d.point, 1) - 1;
    const int lo = -(decimals + 1);  // one guard digit past the last decimal
    QString fixed;
    // Writes one character per place from hi down to lo, with '0' outside the digits: 0.05 with 2
    // decimals (point -1, hi 0, lo -3) gives "0050", and 2.675 gives "2675".
    for (int p = hi; p >= lo; --p) {
        const int i = d.point - 1 - p;
        fixed += (i >= 0 && i < d.digits.size()) ? d.digits[i] : QLatin1Char('0');
    }
    // Only the guard digit decides, and it is read on the magnitude, so rounding is half away from
    // zero: "2675" becomes "268".
    const bool roundUp = fixed.back().digitValue() >= 5;
    fixed.chop(1);
    if (roundUp) {
        int i = fixed.size() - 1;
        for (; i >= 0; --i) {
            if (fixed[i] == QLatin1Char('9')) { fixed[i] = QLatin1Char('0'); continue; }
            fixed[i] = QChar(fixed[i].unicode() + 1);
            break;
        }
        // A carry past the first digit adds one more digit: 9.996 with 2 decimals goes from "999"
        // to "000", then to "1000", shown as 10 and 00.
        if (i < 0) fixed.prepend(QLatin1Char('1'));
    }
    intPart = fixed.left(fixed.size() - decimals);
    fracPart = fixed.right(decimals);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0'))) intPart.remove(0, 1);
    if (intPart.isEmpty()) intPart = QStringLiteral("0");
}

// Splits on ';' outside quotes and keeps the quotes for unquote; a mask without ';' still gives
// one section, so secs[0] always exists.
QStringList sections(const QString& mask)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) { cur += c; if (c == quote) quote = QChar(); continue; }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { quote = c; cur += c; continue; }
        if (c == QLatin1Char(';')) { out << cur; cur.clear(); continue; }
        cur += c;
    }
    out << cur;
    return out;
}

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

QString unquote(const QString& s)
{
    QString out;
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) { if (c == quote) quote = QChar(); else out += c; continue; }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { quote = c; continue; }
        out += c;
    }
    return out;
}

QString formatSection(const QString& section, const Decimal& value, bool withSign)
{
    // Split into literal prefix, the placeholder run, literal suffix (quotes skipped).
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) { if (c == quote) quote = QChar(); continue; }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { quote = c; continue; }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) { if (first < 0) first = i; last = i; }
    }
    if (first < 0) return unquote(section);
    // A ',' or '.' directly before the first digit placeholder belongs to the number (",0.00").
    while (first > 0 && isPlaceholder(section[first - 1])) --first;
    const QString prefix = unquote(section.left(first));
    const QString number = section.mid(first, last - first + 1);
    const QString suffix = unquote(section.mid(last + 1));

    const int dot = number.indexOf(QLatin1Char('.'));
    const QString intMask = dot >= 0 ? number.left(dot) : number;
    const QString fracMask = dot >= 0 ? number.mid(dot + 1) : QString();
    const bool grouping = intMask.contains(QLatin1Char(','));
    // For "#,##0.0#" this gives grouping on, minInt 1, maxDec 2 and minDec 1 (the place after the
    // last '0'). So 1234.5 comes from split as "1234" and "50", is trimmed to "5" and shows as
    // "1.234,5".
    const int minInt = intMask.count(QLatin1Char('0'));
    const int maxDec = fracMask.count(QLatin1Char('0')) + fracMask.count(QLatin1Char('#'));
    int minDec = 0;
    for (int i = 0; i < fracMask.size(); ++i)
        if (fracMask[i] == QLatin1Char('0')) minDec = i + 1;

    QString intPart, fracPart;
    split(value, maxDec, intPart, fracPart);
    while (fracPart.size() > minDec && fracPart.endsWith(QLatin1Char('0'))) fracPart.chop(1);
    if (intPart == QLatin1String("0") && minInt == 0) intPart.clear();
    while (intPart.size() < minInt) intPart.prepend(QLatin1Char('0'));
    if (grouping) {
        const QChar sep = ThousandSeparator();
        for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, sep);
    }
    QString out = intPart;
    if (!fracPart.isEmpty()) out += DecimalSeparator() + fracPart;
    if (withSign) out.prepend(QLatin1Char('-'));
    return prefix + out + suffix;
}

// True when the value rounds to all zeros at the section's decimals, counted as the run of '0' and
// '#' straight after its first '.': -0.004 under "0.00" is such a value.
bool roundsToZero(const QString& section, const Decimal& d)
{
    const int dot = section.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (dot >= 0)
        for (int i = dot + 1; i < section.size() && (section[i] == QLatin1Char('0') || section[i] == QLatin1Char('#')); ++i)
            ++decimals;
    QString i, f;
    split(d, decimals, i, f);
    return i == QLatin1String("0") && f.count(QLatin1Char('0')) == f.size();
}

QString format(const QString& mask, Decimal d)
{
    const QStringList secs = sections(mask);
    if (d.digits.isEmpty() || roundsToZero(secs[0], d)) {
        // zero, also a negative value that shows as zero: never "-0,00"
        Decimal zero;
        // The third section is used only when it is present and not empty; otherwise zero shows
        // through the first section.
        if (secs.size() >= 3 && !secs[2].isEmpty()) return formatSection(secs[2], zero, false);
        return formatSection(secs[0], zero, false);
    }
    // The negative section gets the magnitude and no '-', so its own text must show the sign:
    // "0.00;(0.00)" shows -1.5 as "(1,50)".
    if (d.negative && secs.size() >= 2 && !secs[1].isEmpty()) {
        d.negative = false;
        return formatSection(secs[1], d, false);
    }
    const bool neg = d.negative;
    d.negative = false;
    return formatSection(secs[0], d, neg);
}

} // namespace

QString FormatFloat(const QString& mask, double value) { return format(mask, fromDouble(value)); }
QString FormatMoney(const QString& mask, Money value) { return format(mask, fromMoney(value)); }

QString PadLeft(const QString& text, int width) { return text.rightJustified(width, QLatin1Char(' ')); }
QString PadRight(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' ')); }
