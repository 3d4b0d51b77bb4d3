#pragma once
#include <QString>
#include <compare>
#include <cstdint>
#include <stdexcept>

// An amount beyond what Money holds: refused instead of wrapping round.
class MoneyRangeError : public std::range_error {
public:
    MoneyRangeError();
};

// Money in fixed point: an integer count of 1/10000. Sums stay exact; a product with a rate and the
// conversion from the database's floating values round to the nearest unit, ties to even.
// Amounts are held up to 99.999.999.999.999,9999 either way; an operation that would go beyond
// throws MoneyRangeError.
class Money {
public:
    static constexpr int64_t kScale = 10000;
    static constexpr int64_t kMaxUnits = 999'999'999'999'999'999;  // 10^18 - 1

    constexpr Money() = default;
    static constexpr Money fromUnits(int64_t units) { Money m; m.units_ = units; return m; }
    // Throws MoneyRangeError beyond the limit, for infinities and NaN.
    static Money fromDouble(double value);
    // Reads a typed amount by the program's one number rule (see ParseBrNumber): "1234,5",
    // "1.234,50", "1234.5". More than four decimals round to the nearest unit, ties to even.
    // Returns false on anything else; an amount beyond the limit is false too, with `error` told why.
    static bool tryParse(const QString& text, Money& out, QString* error = nullptr);

    int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / kScale; }
    // Exact decimal text with a point and 4 decimals: "-12.3450".
    QString toDecimalString() const;

    Money operator+(Money o) const { return checked(__int128(units_) + o.units_); }
    Money operator-(Money o) const { return checked(__int128(units_) - o.units_); }
    Money operator-() const { return fromUnits(-units_); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    Money& operator+=(double v) { return *this += fromDouble(v); }
    // Product with another fixed-point value (a rate such as 0.30, or a quantity).
    Money operator*(Money o) const;
    Money operator*(int64_t n) const { return checked(__int128(units_) * n); }
    // Product with a percentage given in whole units: percent(30) is thirty per cent.
    Money percent(int64_t pct) const { return *this * fromUnits(pct * kScale / 100); }

    auto operator<=>(const Money&) const = default;
    bool isZero() const { return units_ == 0; }

private:
    static Money checked(__int128 units);
    int64_t units_ = 0;
};

// An amount typed for one entry against the ceiling `teto` (either sign): false beyond it, and
// always for what Money cannot hold (infinities and NaN included).
bool DentroDoTeto(double value, Money teto);
// The refusal of an amount beyond the ceiling: "Valor acima do permitido (máximo 1.000.000,00)."
QString MensagemAcimaDoPermitido(Money teto);

// Integer division rounding to the nearest, ties to even.
int64_t divRoundHalfEven(__int128 num, int64_t den);
