/*
 * Reads a number written the Brazilian way into its sign, integer digits and fraction digits, then
 * optionally into a double. SplitBrNumber trims the text, strips a leading minus, and takes the
 * single comma as the decimal separator, or else a lone dot when there is no comma. It then checks
 * the integer part either as plain digits or, when dots remain, as thousands groups through
 * ungroup. ParseBrNumber rebuilds a C-form text from those parts and lets QString convert it.
 */
#include "core/brnumber.h"
#include <QStringList>
#include <cmath>

namespace {

bool asciiDigits(QStringView s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// "1.234.567" -> "1234567": a first group of one to three digits, then groups of three.
bool ungroup(const QString& text, QString& digits)
{
    const QStringList groups = text.split(QLatin1Char('.'));
    for (int i = 0; i < groups.size(); ++i) {
        const QString& g = groups[i];
        if (!asciiDigits(g)) return false;
        // Only the first group may be short: "1.23,4" fails here because its second group has two
        // digits.
        if (i == 0 ? (g.isEmpty() || g.size() > 3) : g.size() != 3) return false;
    }
    digits = groups.join(QString());
    return true;
}

} // namespace

bool SplitBrNumber(const QString& text, BrNumber& out)
{
    QString t = text.trimmed();
    BrNumber n;
    if (t.startsWith(QLatin1Char('-'))) { n.negative = true; t.remove(0, 1); }
    const int commas = int(t.count(QLatin1Char(',')));
    const int dots = int(t.count(QLatin1Char('.')));
    QString intPart = t;
    if (commas > 1) return false;
    // For "-1.234,5", the comma at index 5 splits it into "1.234" and "5", and ungroup then gives
    // "1234".
    if (commas == 1 || dots == 1) {
        const int sep = int(t.indexOf(commas == 1 ? QLatin1Char(',') : QLatin1Char('.')));
        intPart = t.left(sep);
        n.fraction = t.mid(sep + 1);
        if (!asciiDigits(n.fraction)) return false;
    }
    if (intPart.contains(QLatin1Char('.'))) {
        if (!ungroup(intPart, n.integer)) return false;
    } else {
        if (!asciiDigits(intPart)) return false;
        n.integer = intPart;
    }
    // Refuses "", "-" and "," alone, since each leaves both parts empty.
    if (n.integer.isEmpty() && n.fraction.isEmpty()) return false;
    out = n;
    return true;
}

bool ParseBrNumber(const QString& text, double& out)
{
    BrNumber n;
    if (!SplitBrNumber(text, n)) return false;
    // ",5" has no integer digits, so it is read as "0.5".
    QString c = n.integer.isEmpty() ? QStringLiteral("0") : n.integer;
    if (!n.fraction.isEmpty()) c += QLatin1Char('.') + n.fraction;
    bool ok = false;
    const double v = c.toDouble(&ok);  // QString::toDouble reads the C form whatever the locale
    // A very long integer part converts to infinity and is refused here.
    if (!ok || !std::isfinite(v)) return false;
    out = n.negative ? -v : v;
    return true;
}
