#pragma once
#include <QString>
#include <cstdint>
#include "core/money.h"
#include "core/smallvector.h"

// An exact decimal number of any size: a whole coefficient times a power of ten. Sums and
// products are exact; rounding happens only where asked for. A double from the database is taken
// at its shortest decimal text ("0.1", "2.675"), the value the writer of the row meant.
class ExactDecimal {
public:
    ExactDecimal() = default;  // zero
    // The shortest decimal that reads back as `value`; not finite counts as zero.
    static ExactDecimal fromDouble(double value);
    static ExactDecimal fromMoney(Money m) { return fromInteger(m.units(), -4); }
    // coefficient × 10^exponent
    static ExactDecimal fromInteger(int64_t coefficient, int exponent = 0);

    ExactDecimal operator+(const ExactDecimal& o) const;
    ExactDecimal operator-(const ExactDecimal& o) const { return *this + (-o); }
    ExactDecimal operator-() const;
    ExactDecimal operator*(const ExactDecimal& o) const;
    ExactDecimal& operator+=(const ExactDecimal& o) { return *this = *this + o; }
    bool operator==(const ExactDecimal& o) const;

    bool isZero() const { return limbs_.empty(); }
    bool isNegative() const { return negative_; }

    // Rounded to `decimals` places, ties to even, as a count of 10^-decimals.
    // Throws std::overflow_error when the count does not fit 64 bits.
    int64_t roundedUnits(int decimals) const;
    // Rounded to 1/10000; throws MoneyRangeError beyond what Money holds.
    Money toMoney() const;
    // Whether toMoney holds it.
    bool fitsMoney() const;
    // Plain decimal text with a point, every digit kept: "-0.00015", "12".
    QString toString() const;

private:
    void normalize();

    bool negative_ = false;
    SmallVector<uint32_t, 4> limbs_;  // magnitude in base 10^9, least significant first
    int exponent_ = 0;
};

// One addition to a money figure: the value goes in exactly and the sum is then rounded to
// 1/10000, ties to even (a value with more decimals is not rounded on its own first). A sum
// beyond what Money holds throws MoneyRangeError.
Money addRounded(Money sum, const ExactDecimal& value);
inline Money addRounded(Money sum, double stored) { return addRounded(sum, ExactDecimal::fromDouble(stored)); }

// A stored double as a fixed-point amount: its shortest decimal rounded to 1/10000, ties to even.
inline Money moneyOf(double stored) { return ExactDecimal::fromDouble(stored).toMoney(); }

// The exact sum of products a × b as stored doubles (a line's quantity × price; an amount alone is
// a × 1): in whole
// 1/10^8 while both have at most four decimals and the sum fits, else as exact decimals — the same
// sum either way, without building an exact decimal for nearly every line.
class SomaDeProdutos {
public:
    void Soma(double a, double b = 1);
    ExactDecimal Total() const { return exata_ + ExactDecimal::fromInteger(rapida_, -8); }

private:
    int64_t rapida_ = 0;  // in 1/10^8
    ExactDecimal exata_;
};
