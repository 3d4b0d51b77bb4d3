// Exact decimals and the settlement's per-addition rounding, checked against values worked out by hand.
#include <gtest/gtest.h>
#include <vector>
#include <charconv>
#include <cstring>
#include <random>
#include <stdexcept>
#include "core/moneysum.h"

namespace {

ExactDecimal dec(double d) { return ExactDecimal::fromDouble(d); }

} // namespace

TEST(ExactDecimal, StoredDoublesReadAtTheirShortestDecimal)
{
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {0.1, "0.1"}, {2.675, "2.675"}, {-3.5, "-3.5"}, {0.30000000000000004, "0.30000000000000004"},
        {1e-20, "0.00000000000000000001"}, {1e21, "1000000000000000000000"}, {100.0, "100"}, {0.0, "0"},
        {-0.0, "0"}, {12.345678901234567, "12.345678901234567"},
    };
    for (const Case& c : cases) EXPECT_EQ(dec(c.value).toString(), QString::fromLatin1(c.text)) << c.text;
}

// Amounts as the database holds them (whole numbers over a power of ten) and doubles of every
// shape: each read as the shortest decimal the standard library prints for it.
TEST(ExactDecimal, EveryDoubleReadAsTheLibrarysShortestDecimal)
{
    std::mt19937_64 random(20261213);
    auto shortest = [](double d) {
        char buf[400];
        const char* end = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed).ptr;
        return QString::fromLatin1(buf, end - buf);
    };
    for (int i = 0; i < 200000; ++i) {
        double d = 0;
        if (i % 2) {
            static constexpr double kTens[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
            const int64_t m = int64_t(random() % 2000000000000000ULL) - 1000000000000000LL;
            d = double(m >> (random() % 50)) / kTens[random() % 13];
        } else {
            const uint64_t bits = random();
            std::memcpy(&d, &bits, sizeof d);
            if (!std::isfinite(d) || std::fabs(d) > 1e15 || std::fabs(d) < 1e-12) continue;  // where every integer digit is exact
        }
        if (d == 0) continue;
        ASSERT_EQ(dec(d).toString(), shortest(d)) << i;
    }
}

TEST(ExactDecimal, SumsAndProductsAreExact)
{
    EXPECT_EQ((dec(0.1) * dec(3)).toString(), QStringLiteral("0.3"));
    EXPECT_EQ((dec(0.1) + dec(0.2)).toString(), QStringLiteral("0.3"));
    EXPECT_EQ((dec(2.675) * dec(0.3)).toString(), QStringLiteral("0.8025"));
    EXPECT_EQ((dec(33.33335) * dec(3)).toString(), QStringLiteral("100.00005"));
    EXPECT_EQ((dec(1.5) - dec(4)).toString(), QStringLiteral("-2.5"));
    EXPECT_EQ((dec(0.25) + dec(-0.25)).toString(), QStringLiteral("0"));
    // far beyond 64 bits: 12.345678901234567² + 1 000 000
    const ExactDecimal big = dec(12.345678901234567) * dec(12.345678901234567) + dec(1e6);
    EXPECT_EQ(big.toString(), QStringLiteral("1000152.415787532388345526596755677489"));
    EXPECT_EQ(big.toMoney().units(), 10001524158LL);
    EXPECT_TRUE(dec(0.1) * dec(3) == ExactDecimal::fromInteger(3, -1));
}

TEST(ExactDecimal, RoundsToFourDecimalsTiesToEven)
{
    struct Case { double value; int64_t units; };
    const Case cases[] = {
        {0.00005, 0}, {0.00015, 2}, {0.00025, 2}, {0.00035, 4}, {-0.00015, -2}, {-0.00025, -2},
        {0.000250001, 3}, {0.000249999, 2}, {2.675, 26750}, {100.00005, 1000000}, {1e-20, 0}, {-1e-20, 0},
        {0.30000000000000004, 3000},
    };
    for (const Case& c : cases) EXPECT_EQ(dec(c.value).toMoney().units(), c.units) << c.value;
    EXPECT_EQ(dec(2.5).roundedUnits(0), 2);
    EXPECT_EQ(dec(3.5).roundedUnits(0), 4);
    EXPECT_EQ(dec(-2.5).roundedUnits(0), -2);
    EXPECT_EQ(dec(2.5000001).roundedUnits(0), 3);
    EXPECT_THROW(dec(1e30).toMoney(), MoneyRangeError);
    // the edges of 64-bit units, below and above 10^18 as a coefficient
    EXPECT_EQ(ExactDecimal::fromInteger(INT64_MAX, -4).roundedUnits(4), INT64_MAX);
    EXPECT_EQ(ExactDecimal::fromInteger(-INT64_MAX, -4).roundedUnits(4), -INT64_MAX);
    EXPECT_EQ(ExactDecimal::fromInteger(922337203685477580, -3).roundedUnits(4), INT64_MAX - 7);
    EXPECT_THROW(ExactDecimal::fromInteger(922337203685477581, -3).roundedUnits(4), std::overflow_error);
    EXPECT_THROW(ExactDecimal::fromInteger(93, 13).roundedUnits(4), std::overflow_error);
    EXPECT_EQ(ExactDecimal::fromInteger(999999999999999999, -22).toMoney().units(), 1);
    EXPECT_EQ(ExactDecimal::fromInteger(5, -22).roundedUnits(3), 0);
    EXPECT_EQ((ExactDecimal::fromInteger(999999999999999999, -18) * ExactDecimal::fromInteger(999999999999999999, -18))
                  .toMoney().units(), 10000);
}

TEST(MoneySum, EachAdditionIsExactAndTheSumIsRoundedAfterIt)
{
    // The value is not rounded before it is added: 0.0001 + 0.00005 = 0.00015 -> 0.0002, while
    // rounding 0.00005 first (to 0) would leave 0.0001.
    EXPECT_EQ(addRounded(Money::fromUnits(1), 0.00005).units(), 2);
    EXPECT_EQ(addRounded(Money::fromUnits(0), 0.00005).units(), 0);
    EXPECT_EQ(addRounded(Money::fromUnits(3), -0.00005).units(), 2);
    // the order of the additions counts, as on the screen
    Money a, b;
    for (double v : {0.00005, 0.0001}) a = addRounded(a, v);
    for (double v : {0.0001, 0.00005}) b = addRounded(b, v);
    EXPECT_EQ(a.units(), 1);
    EXPECT_EQ(b.units(), 2);
    // ten 0.1 make exactly 1
    Money ten;
    for (int i = 0; i < 10; ++i) ten = addRounded(ten, 0.1);
    EXPECT_EQ(ten.units(), 10000);
}

// Money holds up to 99.999.999.999.999,9999: a value or a sum beyond it is refused, never a Money
// past the limit that a later step wraps or refuses far from where it came in.
TEST(MoneySum, AValueOrASumBeyondWhatMoneyHoldsIsRefused)
{
    struct Case { ExactDecimal value; bool fits; };
    const Case cases[] = {
        {ExactDecimal::fromInteger(Money::kMaxUnits, -4), true},
        {ExactDecimal::fromInteger(-Money::kMaxUnits, -4), true},
        {ExactDecimal::fromInteger(Money::kMaxUnits + 1, -4), false},       // 10^14, within 64 bits
        {ExactDecimal::fromInteger(-(Money::kMaxUnits + 1), -4), false},
        {ExactDecimal::fromInteger(999999999999999999, -4) + ExactDecimal::fromInteger(5, -5), false},  // rounds up past
        {ExactDecimal::fromInteger(999999999999999999, -4) + ExactDecimal::fromInteger(4, -5), true},
        {dec(999999999999999), false}, {dec(1e14), false}, {dec(99999999999999.98), true},
        {ExactDecimal::fromInteger(INT64_MAX, -4), false}, {dec(1e300), false}, {dec(-1e300), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.fitsMoney(), c.fits) << qPrintable(c.value.toString());
        if (c.fits) EXPECT_LE(std::abs(c.value.toMoney().units()), Money::kMaxUnits);
        else EXPECT_THROW(c.value.toMoney(), MoneyRangeError) << qPrintable(c.value.toString());
    }
    const Money nearTop = Money::fromUnits(Money::kMaxUnits - 10000);
    EXPECT_EQ(addRounded(nearTop, 1.0).units(), Money::kMaxUnits);
    EXPECT_THROW(addRounded(nearTop, 1.0001), MoneyRangeError);
    EXPECT_THROW(addRounded(-nearTop, -1.0001), MoneyRangeError);
    EXPECT_EQ(addRounded(nearTop, -1e13).units(), Money::kMaxUnits - 10000 - 100000000000000000);
    EXPECT_THROW(addRounded(Money(), 1e14), MoneyRangeError);
}

// Products of stored doubles added in whole hundred-millionths where both have at most four
// decimals give the very sum of the exact decimals, also past what the whole count holds and for
// values with more decimals.
TEST(SomaDeProdutos, IsTheExactSumWhicheverWayEachProductGoes)
{
    const std::vector<std::pair<double, double>> casos[] = {
        {{2, 12.5}, {1, 2.5}, {0.1, 3}},              // four decimals at most
        {{1.0 / 3, 3}, {2, 0.00001}, {1.5, 2.675}},   // more decimals: exact decimals
        {{9e8, 9e8}, {9e8, 9e8}, {0.0001, 0.0001}},   // past the whole count
        {{2, 5.25}, {1e10, 1}, {3, 0.1}},             // beyond where four decimals are taken whole
        {{220000, 220000}, {220000, 220000}, {1, 1}}, // each product whole, their sum past it
    };
    for (const auto& linhas : casos) {
        SomaDeProdutos soma;
        ExactDecimal esperado;
        for (const auto& [a, b] : linhas) {
            soma.Soma(a, b);
            esperado += ExactDecimal::fromDouble(a) * ExactDecimal::fromDouble(b);
        }
        EXPECT_EQ(soma.Total().toString(), esperado.toString());
    }
}
