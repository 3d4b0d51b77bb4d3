// Random inputs for the number and money parsers (fixed seed, so a failure repeats): they never
// crash, they agree with each other, and what they accept reads back to the value it shows.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include "core/brnumber.h"
#include "core/money.h"
#include "core/moneysum.h"

namespace {

constexpr int kRounds = 100000;

QString randomText(std::mt19937_64& rng)
{
    // digits and separators mostly, with some of what a keyboard or a paste can add
    static const char32_t alphabet[] = {U'0', U'1', U'2', U'5', U'9', U'0', U'7', U',', U'.', U',', U'.', U'-',
                                        U' ', U'a', U'e', U'+', U'\t', U'\u0663', U'\uFF15', U'\u00B2', U'\u0000'};
    const int n = int(rng() % 24);
    QString s;
    for (int i = 0; i < n; ++i) {
        const char32_t c = alphabet[rng() % std::size(alphabet)];
        s += QString::fromUcs4(&c, 1);
    }
    return s;
}

bool onlyNumberCharacters(const QString& s)
{
    for (QChar c : s.trimmed())
        if (!(c.unicode() < 128 && (std::isdigit(c.unicode()) || c == QLatin1Char(',') || c == QLatin1Char('.') ||
                                    c == QLatin1Char('-'))))
            return false;
    return true;
}

// The amount as the screens show it: "-1.234.567,8900".
QString shown(Money m)
{
    const QString plain = m.toDecimalString();  // "-1234567.8900"
    const bool negative = plain.startsWith(QLatin1Char('-'));
    QString integer = plain.mid(negative ? 1 : 0).section(QLatin1Char('.'), 0, 0);
    for (int i = int(integer.size()) - 3; i > 0; i -= 3) integer.insert(i, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + integer + QLatin1Char(',') + plain.section(QLatin1Char('.'), 1);
}

} // namespace

TEST(ParsersFuzz, RandomTextNeverCrashesAndBothParsersAgree)
{
    std::mt19937_64 rng(20260301);
    int accepted = 0;
    for (int i = 0; i < kRounds; ++i) {
        const QString text = randomText(rng);
        double v = 0;
        Money m;
        QString error;
        const bool number = ParseBrNumber(text, v);
        const bool money = Money::tryParse(text, m, &error);
        if (number) {
            ++accepted;
            ASSERT_TRUE(onlyNumberCharacters(text)) << qPrintable(text);
            ASSERT_TRUE(std::isfinite(v)) << qPrintable(text);
            if (std::fabs(v) < 1e13) {
                ASSERT_TRUE(money) << qPrintable(text);
                ASSERT_LE(std::fabs(m.toDouble() - v), 0.00005 + std::fabs(v) * 1e-15) << qPrintable(text);
            }
        }
        // an amount read, or refused only for its size, is a number
        if (money || !error.isEmpty()) { ASSERT_TRUE(number) << qPrintable(text); }
    }
    EXPECT_GT(accepted, kRounds / 50);  // the generator does reach the numbers
}

TEST(ParsersFuzz, ShownAmountsReadBackAsTheSameAmount)
{
    std::mt19937_64 rng(7);
    for (int i = 0; i < kRounds; ++i) {
        // any amount in range, at times near the limit
        const int64_t limit = (i % 10 == 0) ? Money::kMaxUnits : 10'000'000'000LL;
        const Money m = Money::fromUnits(int64_t(rng() % uint64_t(limit)) * ((rng() & 1) ? -1 : 1));
        Money back;
        ASSERT_TRUE(Money::tryParse(shown(m), back)) << m.toDecimalString().toStdString();
        ASSERT_EQ(back, m);
        ASSERT_TRUE(Money::tryParse(m.toDecimalString(), back));  // "-12.3450": a lone point is decimal
        ASSERT_EQ(back, m);
    }
}

TEST(ParsersFuzz, AnyDoubleConvertsOrIsRefused)
{
    std::mt19937_64 rng(99);
    for (int i = 0; i < kRounds; ++i) {
        double v;
        const uint64_t bits = rng();
        std::memcpy(&v, &bits, sizeof v);  // every pattern: tiny, huge, NaN, infinities
        if (i % 2) v = std::ldexp(double(int64_t(rng() >> 11)) / double(1ULL << 53), int(rng() % 100) - 50);
        try {
            const Money m = Money::fromDouble(v);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(std::fabs(m.toDouble() - v), 0.00005 + std::fabs(v) * 1e-15) << v;
        } catch (const MoneyRangeError&) {
            ASSERT_FALSE(std::fabs(v) < 9.9e13) << v;
        }
    }
}

// Sums of stored values of every size, near and beyond the limit: each addition either gives the
// exact sum rounded to 1/10000, within the limit, or is refused with MoneyRangeError; never a wrap.
TEST(ParsersFuzz, SumsGiveTheRoundedExactSumOrAreRefused)
{
    std::mt19937_64 rng(2026);
    int refused = 0;
    for (int i = 0; i < kRounds; ++i) {
        Money sum = Money::fromUnits(int64_t(rng() % uint64_t(Money::kMaxUnits)) * ((rng() & 1) ? -1 : 1));
        if (i % 3 == 0) sum = Money();
        double v;
        if (i % 4 == 0) {
            const uint64_t bits = rng();
            std::memcpy(&v, &bits, sizeof v);  // any pattern: tiny, huge, NaN, infinities
            if (!std::isfinite(v)) v = 0;
        } else {
            // around the limit: up to a few times 10^14, with decimals
            v = std::ldexp(double(int64_t(rng() >> 11)) / double(1ULL << 53), int(rng() % 52)) * ((rng() & 1) ? -1 : 1);
        }
        const ExactDecimal exact = ExactDecimal::fromMoney(sum) + ExactDecimal::fromDouble(v);
        bool fits = true;
        int64_t units = 0;
        try {
            units = exact.roundedUnits(4);
            fits = units <= Money::kMaxUnits && units >= -Money::kMaxUnits;
        } catch (const std::overflow_error&) {
            fits = false;
        }
        try {
            const Money got = addRounded(sum, v);
            ASSERT_TRUE(fits) << qPrintable(exact.toString());
            ASSERT_EQ(got.units(), units) << qPrintable(exact.toString());
        } catch (const MoneyRangeError&) {
            ASSERT_FALSE(fits) << qPrintable(exact.toString());
            ++refused;
        }
    }
    EXPECT_GT(refused, kRounds / 20);  // the generator does reach beyond the limit
    EXPECT_LT(refused, kRounds / 2);
}
