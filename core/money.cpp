#include "core/money.h"
#include <cmath>
#include <cstdlib>
#include "core/brnumber.h"
#include "core/numberformat.h"

MoneyRangeError::MoneyRangeError()
    : std::range_error("Valor fora do limite: o maior valor aceito é 99.999.999.999.999,99.")
{
}

namespace {

// num / den rounded to the nearest, ties to even, in 128 bits.
__int128 roundHalfEven(__int128 num, __int128 den)
{
    if (den < 0) { num = -num; den = -den; }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) r = -r;
    const __int128 twice = r * 2;
    if (twice > den || (twice == den && (q % 2 != 0)))
        q += num < 0 ? -1 : 1;
    return q;
}

// value = digits * 10^exp10, as units of 1/10000 rounded to the nearest, ties to even.
Money fromDecimal(bool negative, const QString& digits, int exp10)
{
    QString d = digits;
    while (d.size() > 1 && d.startsWith(QLatin1Char('0'))) d.remove(0, 1);
    const int shift = exp10 + 4;
    // digits of the units' integer part; more than 19 is beyond the limit (and beyond 64 bits)
    const int keep = int(d.size()) + shift;
    if (d != QLatin1String("0") && keep > 19) throw MoneyRangeError();
    __int128 units = 0;
    for (int i = 0; i < keep; ++i) units = units * 10 + (i < d.size() ? d[i].unicode() - '0' : 0);
    if (keep >= 0 && keep < d.size()) {
        // the first dropped digit decides; the rest only tells a tie from more than half
        const int guard = d[keep].unicode() - '0';
        bool beyond = false;
        for (int i = keep + 1; i < d.size() && !beyond; ++i) beyond = d[i] != QLatin1Char('0');
        if (guard > 5 || (guard == 5 && (beyond || units % 2 != 0))) ++units;
    }
    if (units > Money::kMaxUnits) throw MoneyRangeError();
    return Money::fromUnits(int64_t(negative ? -units : units));
}

} // namespace

int64_t divRoundHalfEven(__int128 num, int64_t den)
{
    return int64_t(roundHalfEven(num, den));
}

Money Money::checked(__int128 units)
{
    if (units > kMaxUnits || units < -kMaxUnits) throw MoneyRangeError();
    return fromUnits(int64_t(units));
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value)) throw MoneyRangeError();
    // The shortest text that reads back as the same double ("0.1", "100.005") is the value the
    // database meant; rounding that decimal text, not the binary value, avoids 0.1 becoming 0.09999.
    // Qt's conversions, not the C library's: those follow the machine's locale and write "1,5e+00"
    // under a Portuguese one.
    QString text = QString::number(value, 'e', 16);
    for (int prec = 14; prec <= 16; ++prec) {
        const QString attempt = QString::number(value, 'e', prec);
        if (attempt.toDouble() == value) { text = attempt; break; }
    }
    // text is "-d.ddde+XX": digits and a power of ten
    const int ePos = int(text.indexOf(QLatin1Char('e')));
    QString mantissa = text.left(ePos);
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative) mantissa.remove(0, 1);
    const int dot = int(mantissa.indexOf(QLatin1Char('.')));
    const int fraction = dot < 0 ? 0 : int(mantissa.size()) - dot - 1;
    if (dot >= 0) mantissa.remove(dot, 1);
    return fromDecimal(negative, mantissa, text.mid(ePos + 1).toInt() - fraction);
}

bool Money::tryParse(const QString& input, Money& out, QString* error)
{
    BrNumber n;
    if (!SplitBrNumber(input, n)) return false;
    try {
        out = fromDecimal(n.negative, n.integer + n.fraction, -int(n.fraction.size()));
    } catch (const MoneyRangeError& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return false;
    }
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
    return checked(roundHalfEven(__int128(units_) * o.units_, kScale));
}

bool DentroDoTeto(double value, Money teto)
{
    try {
        const int64_t units = Money::fromDouble(value).units();
        return (units < 0 ? -units : units) <= teto.units();
    } catch (const MoneyRangeError&) {
        return false;
    }
}

QString MensagemAcimaDoPermitido(Money teto)
{
    return QStringLiteral("Valor acima do permitido (máximo %1).").arg(FormatMoney(QStringLiteral("#,##0.00"), teto));
}
