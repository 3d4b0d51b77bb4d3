#pragma once
#include <QString>
#include <cstdint>
#include <compare>

// Money in fixed point: an integer count of 1/10000. Sums stay exact; a product with a rate and the
// conversion from the database's floating values round to the nearest unit, ties to even.
class Money {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(int64_t units) { Money m; m.units_ = units; return m; }
    static Money fromDouble(double value);
    // Parses "1234,5", "1.234,50" or "1234.5" (the last separator present is the decimal one when
    // followed by at most 4 digits). Returns false on anything else.
    static bool tryParse(const QString& text, Money& out);

    int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / kScale; }
    // Exact decimal text with a point and 4 decimals: "-12.3450".
    QString toDecimalString() const;

    Money operator+(Money o) const { return fromUnits(units_ + o.units_); }
    Money operator-(Money o) const { return fromUnits(units_ - o.units_); }
    Money operator-() const { return fromUnits(-units_); }
    Money& operator+=(Money o) { units_ += o.units_; return *this; }
    Money& operator-=(Money o) { units_ -= o.units_; return *this; }
    Money& operator+=(double v) { return *this += fromDouble(v); }
    // Product with another fixed-point value (a rate such as 0.30, or a quantity).
    Money operator*(Money o) const;
    Money operator*(int64_t n) const { return fromUnits(units_ * n); }
    // Product with a percentage given in whole units: percent(30) is thirty per cent.
    Money percent(int64_t pct) const { return *this * fromUnits(pct * kScale / 100); }

    auto operator<=>(const Money&) const = default;
    bool isZero() const { return units_ == 0; }

private:
    int64_t units_ = 0;
};

// Integer division rounding to the nearest, ties to even.
int64_t divRoundHalfEven(__int128 num, int64_t den);
