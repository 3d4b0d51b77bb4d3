// Exact decimals and the settlement's per-addition rounding, checked against values worked out by hand.
#include <gtest/gtest.h>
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
    EXPECT_THROW(dec(1e30).toMoney(), std::overflow_error);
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
