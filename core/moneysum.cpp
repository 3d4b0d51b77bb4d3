/*
 * Does exact decimal arithmetic for money sums: an ExactDecimal is a sign, base-10^9 limbs stored
 * least significant first, and a power-of-ten exponent. normalize keeps one canonical form, with
 * no trailing zeros in the coefficient and zero as empty limbs, positive, exponent 0, so equality
 * can compare fields directly. Values come in from integers or from doubles read as their shortest
 * decimal, are added and multiplied without rounding, and go out as text or as Money units rounded
 * once, ties to even. SomaDeProdutos accumulates products in an int64 count of 10^-8 when both
 * factors have at most four decimals, and in an ExactDecimal otherwise.
 */
#include "core/moneysum.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using Limbs = SmallVector<uint32_t, 4>;
// Each limb holds nine decimal digits, 0 to 999999999.
constexpr uint32_t kBase = 1000000000u;
// 10^0 … 10^18, every power of ten a 64-bit whole number holds
constexpr uint64_t kTens[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
                              100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull,
                              10000000000000ull, 100000000000000ull, 1000000000000000ull, 10000000000000000ull,
                              100000000000000000ull, 1000000000000000000ull};

// An empty vector is zero, so every result drops its high zero limbs.
void trimHigh(Limbs& a)
{
    while (!a.empty() && a.back() == 0) a.pop_back();
}

Limbs fromUnsigned(uint64_t n)
{
    Limbs a;
    // 1234567890123 becomes {567890123, 1234}.
    while (n) { a.push_back(uint32_t(n % kBase)); n /= kBase; }
    return a;
}

void mulSmall(Limbs& a, uint32_t m)
{
    uint64_t carry = 0;
    for (uint32_t& limb : a) {
        // The limb is below 10^9 and m is at most 10^8 here, so the product and carry fit in 64
        // bits.
        const uint64_t cur = uint64_t(limb) * m + carry;
        limb = uint32_t(cur % kBase);
        carry = cur / kBase;
    }
    while (carry) { a.push_back(uint32_t(carry % kBase)); carry /= kBase; }
    trimHigh(a);
}

// a × 10^k
void shiftUp(Limbs& a, int k)
{
    if (a.empty() || k <= 0) return;
    // Whole groups of nine zeros become zero limbs at the low end, and the rest is a small
    // multiply: k = 11 inserts one limb, then multiplies by 100.
    a.insert(a.begin(), size_t(k / 9), 0u);
    if (k % 9) mulSmall(a, uint32_t(kTens[k % 9]));
}

int compareMag(const Limbs& a, const Limbs& b)
{
    // Relies on both inputs being trimmed, so a longer vector is the larger magnitude.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

Limbs addMag(const Limbs& a, const Limbs& b)
{
    // The extra limb takes the final carry; cur is at most 2·(10^9−1)+1, which fits in 32 bits.
    Limbs r(std::max(a.size(), b.size()) + 1, 0u);
    uint32_t carry = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        uint32_t cur = carry + (i < a.size() ? a[i] : 0u) + (i < b.size() ? b[i] : 0u);
        carry = cur >= kBase;
        r[i] = carry ? cur - kBase : cur;
    }
    trimHigh(r);
    return r;
}

// a - b with a >= b
Limbs subMag(const Limbs& a, const Limbs& b)
{
    Limbs r(a);
    int64_t borrow = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        // The caller guarantees a >= b, so no borrow is left past the top limb.
        int64_t cur = int64_t(r[i]) - borrow - (i < b.size() ? int64_t(b[i]) : 0);
        borrow = cur < 0;
        r[i] = uint32_t(borrow ? cur + kBase : cur);
    }
    trimHigh(r);
    return r;
}

Limbs mulMag(const Limbs& a, const Limbs& b)
{
    if (a.empty() || b.empty()) return {};
    Limbs r(a.size() + b.size(), 0u);
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t carry = 0;
        // The loop keeps going past b's end while a carry remains; each cur stays below about
        // 10^18 + 2·10^9.
        for (size_t j = 0; j < b.size() || carry; ++j) {
            const uint64_t cur = r[i + j] + carry + (j < b.size() ? uint64_t(a[i]) * b[j] : 0);
            r[i + j] = uint32_t(cur % kBase);
            carry = cur / kBase;
        }
    }
    trimHigh(r);
    return r;
}

std::string digitsOf(const Limbs& a)
{
    // Lower limbs are zero-padded to nine digits and the top one is not: {5, 1234} gives
    // "1234000000005".
    if (a.empty()) return "0";
    std::string s = std::to_string(a.back());
    for (size_t i = a.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(a[i]);
        s.append(9 - part.size(), '0').append(part);
    }
    return s;
}

} // namespace

void ExactDecimal::normalize()
{
    trimHigh(limbs_);
    // Zero always takes this one form.
    if (limbs_.empty()) { negative_ = false; exponent_ = 0; return; }
    // trailing zeros go into the exponent, so equal values compare equal and stay small
    size_t zeroLimbs = 0;
    while (limbs_[zeroLimbs] == 0) ++zeroLimbs;
    if (zeroLimbs) { limbs_.erase(limbs_.begin(), limbs_.begin() + long(zeroLimbs)); exponent_ += int(9 * zeroLimbs); }
    // Divides the whole coefficient by ten while it ends in zero: 1200e-4 becomes 12e-2.
    while (limbs_[0] % 10 == 0) {
        uint64_t rem = 0;
        for (size_t i = limbs_.size(); i-- > 0;) {
            const uint64_t cur = limbs_[i] + rem * kBase;
            limbs_[i] = uint32_t(cur / 10);
            rem = cur % 10;
        }
        trimHigh(limbs_);
        ++exponent_;
    }
}

ExactDecimal ExactDecimal::fromInteger(int64_t coefficient, int exponent)
{
    ExactDecimal d;
    d.negative_ = coefficient < 0;
    // Negating in unsigned arithmetic also handles the lowest int64.
    const uint64_t mag = coefficient < 0 ? uint64_t(0) - uint64_t(coefficient) : uint64_t(coefficient);
    d.limbs_ = fromUnsigned(mag);
    d.exponent_ = exponent;
    d.normalize();
    return d;
}

ExactDecimal ExactDecimal::fromDouble(double value)
{
    // NaN, infinities and zero all give the zero value.
    if (!std::isfinite(value) || value == 0) return {};
    // A whole m over 10^k with at most 15 digits that reads back as the value is its shortest
    // decimal (two such decimals never read as the same double): found without printing, which
    // is what nearly every stored amount and quantity is.
    for (int k = 0; k < 10; ++k) {
        const double ten = double(kTens[k]);  // exact
        const double scaled = value * ten;
        // Stopping at 10^15 keeps m within fifteen digits, where llround and the division are
        // exact.
        if (std::fabs(scaled) >= 1e15) break;
        const int64_t m = std::llround(scaled);
        // For 0.1: at k = 0, m = 0, which does not read back; at k = 1, m = 1 and 1/10 == 0.1,
        // giving 1e-1.
        if (double(m) / ten == value) return fromInteger(m, -k);
    }
    // shortest round-trip digits, as d.ddde±x (read in place: this runs for every amount read)
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that read back, such as
    // "1.2345678901234567e+20": 17 digits and 16 decimals, so the exponent becomes 20 − 16 = 4.
    const char* const end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    ExactDecimal d;
    const char* p = buf;
    if (*p == '-') { d.negative_ = true; ++p; }
    uint64_t digits = 0;  // at most 17 significant digits
    int fraction = 0;
    bool afterPoint = false;
    for (; p != end && *p != 'e'; ++p) {
        if (*p == '.') { afterPoint = true; continue; }
        digits = digits * 10 + uint64_t(*p - '0');
        if (afterPoint) ++fraction;
    }
    int exp10 = 0;
    // from_chars does not accept a leading '+', so it is skipped; a '-' is parsed.
    if (p != end) std::from_chars(p + 1 + (p[1] == '+'), end, exp10);
    d.limbs_ = fromUnsigned(digits);
    d.exponent_ = exp10 - fraction;
    d.normalize();
    return d;
}

ExactDecimal ExactDecimal::operator-() const
{
    ExactDecimal d = *this;
    if (!d.isZero()) d.negative_ = !d.negative_;
    return d;
}

ExactDecimal ExactDecimal::operator+(const ExactDecimal& o) const
{
    if (o.isZero()) return *this;
    if (isZero()) return o;
    // Both operands are brought to the smaller exponent: 15e-1 + 2e0 becomes 15 + 20 at e = -1,
    // giving 35e-1.
    const int e = std::min(exponent_, o.exponent_);
    Limbs a = limbs_, b = o.limbs_;
    shiftUp(a, exponent_ - e);
    shiftUp(b, o.exponent_ - e);
    ExactDecimal r;
    r.exponent_ = e;
    if (negative_ == o.negative_) {
        r.limbs_ = addMag(a, b);
        r.negative_ = negative_;
    } else if (compareMag(a, b) >= 0) {
        r.limbs_ = subMag(a, b);
        r.negative_ = negative_;
    } else {
        r.limbs_ = subMag(b, a);
        r.negative_ = o.negative_;
    }
    r.normalize();
    return r;
}

ExactDecimal ExactDecimal::operator*(const ExactDecimal& o) const
{
    ExactDecimal r;
    r.limbs_ = mulMag(limbs_, o.limbs_);
    r.exponent_ = exponent_ + o.exponent_;
    // A zero factor makes mulMag return empty limbs, and normalize clears the sign.
    r.negative_ = negative_ != o.negative_;
    r.normalize();
    return r;
}

bool ExactDecimal::operator==(const ExactDecimal& o) const
{
    // Correct only because every value is normalized.
    return negative_ == o.negative_ && exponent_ == o.exponent_ && limbs_ == o.limbs_;
}

int64_t ExactDecimal::roundedUnits(int decimals) const
{
    if (isZero()) return 0;
    // shift is the power of ten that turns the coefficient into units of 10^-decimals: 123456e-5
    // at four decimals gives shift -1, so 12345 with remainder 6 rounds to 12346.
    const int shift = exponent_ + decimals;
    constexpr uint64_t kMax = uint64_t(std::numeric_limits<int64_t>::max());
    // below 10^18 (every amount a route has) in whole numbers; the digits below serve any size
    if (limbs_.size() <= 2 && shift >= -18 && shift <= 18) {
        const uint64_t c = limbs_[0] + (limbs_.size() == 2 ? uint64_t(limbs_[1]) * kBase : 0);
        uint64_t n = 0;
        if (shift >= 0) {
            // Checked before multiplying, so the product cannot wrap.
            if (c > kMax / kTens[shift]) throw std::overflow_error("valor fora do alcance do tipo monetário");
            n = c * kTens[shift];
        } else {
            const uint64_t unit = kTens[-shift], rest = c % unit;
            n = c / unit;
            // A tie such as 12345e-5 gives n = 1234, rest 5 and unit 10; n is even, so it stays
            // 1234.
            if (rest * 2 > unit || (rest * 2 == unit && n % 2 == 1)) ++n;  // ties to even
        }
        return negative_ ? -int64_t(n) : int64_t(n);
    }
    std::string digits = digitsOf(limbs_);
    bool up = false;
    if (shift >= 0) {
        digits.append(size_t(shift), '0');
    } else {
        const size_t k = size_t(-shift);
        // Leading zeros give at least k digits when the value is below one unit.
        if (digits.size() < k) digits.insert(0, k - digits.size(), '0');
        const std::string rest = digits.substr(digits.size() - k);
        digits.erase(digits.size() - k);
        if (digits.empty()) digits = "0";
        // Both strings have k digits, so string order is numeric order.
        const std::string half = "5" + std::string(k - 1, '0');
        const int c = rest.compare(half);
        up = c > 0 || (c == 0 && (digits.back() - '0') % 2 == 1);
    }
    const size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
    // At most 19 digits fit stoull, and the next check compares the value against the int64
    // maximum.
    if (digits.size() > 19) throw std::overflow_error("valor fora do alcance do tipo monetário");
    uint64_t n = digits.empty() ? 0 : std::stoull(digits);
    // The rounding increment is checked before it is added.
    if (n > kMax - (up ? 1 : 0)) throw std::overflow_error("valor fora do alcance do tipo monetário");
    n += up ? 1 : 0;
    return negative_ ? -int64_t(n) : int64_t(n);
}

Money ExactDecimal::toMoney() const
{
    int64_t units = 0;
    try {
        units = roundedUnits(4);
    } catch (const std::overflow_error&) {
        // Callers catch one exception type for anything out of range.
        throw MoneyRangeError();
    }
    // 64 bits hold more than Money does: between the two is out of range too, never a wrap later
    if (units > Money::kMaxUnits || units < -Money::kMaxUnits) throw MoneyRangeError();
    return Money::fromUnits(units);
}

bool ExactDecimal::fitsMoney() const
{
    try {
        // The range check is the conversion itself, so the two always agree.
        toMoney();
        return true;
    } catch (const MoneyRangeError&) {
        return false;
    }
}

QString ExactDecimal::toString() const
{
    std::string digits = digitsOf(limbs_);
    if (exponent_ >= 0) {
        if (!isZero()) digits.append(size_t(exponent_), '0');
    } else {
        const size_t k = size_t(-exponent_);
        // Pads so there is a digit before the point: 5e-3 becomes "0005" and then "0.005".
        if (digits.size() <= k) digits.insert(0, k - digits.size() + 1, '0');
        digits.insert(digits.size() - k, 1, '.');
    }
    return QString::fromLatin1((negative_ ? "-" : "") + digits);
}

Money addRounded(Money sum, const ExactDecimal& value)
{
    // The sum is made exact, added, and rounded only once to 1/10000; throws MoneyRangeError
    // beyond the limit.
    return (ExactDecimal::fromMoney(sum) + value).toMoney();
}

namespace {
// A number of at most four decimals as a whole count of 1/10000: the same decimal
// ExactDecimal::fromDouble reads (below 10^9 two such decimals never read as one double).
bool EmDecimosDeMilesimo(double d, int64_t& unidades)
{
    // The negated test also refuses NaN.
    if (!(std::fabs(d) < 1e9)) return false;
    // 1.2345 gives 12345, and 12345/10000 reads back as 1.2345, so the value is accepted.
    unidades = std::llround(d * 10000);
    return double(unidades) / 10000 == d;
}
} // namespace

void SomaDeProdutos::Soma(double a, double b)
{
    int64_t ua = 0, ub = 0, produto = 0, soma = 0;
    // Both factors are counts of 1/10000, so their product counts 10^-8; a multiply or add
    // overflow falls back to the exact path.
    if (EmDecimosDeMilesimo(a, ua) && EmDecimosDeMilesimo(b, ub) && !__builtin_mul_overflow(ua, ub, &produto) &&
        !__builtin_add_overflow(rapida_, produto, &soma)) {
        rapida_ = soma;
        return;
    }
    // Reached by factors with more than four decimals, of 10^9 or more in magnitude, or whose fast
    // sum would overflow.
    exata_ += ExactDecimal::fromDouble(a) * ExactDecimal::fromDouble(b);
}
