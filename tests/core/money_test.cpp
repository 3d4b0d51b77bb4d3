#include <gtest/gtest.h>
#include "core/money.h"

TEST(Money, SumsAreExact)
{
    Money m;
    for (int i = 0; i < 10; ++i) m += 0.10;
    EXPECT_EQ(m, Money::fromUnits(10000));
    EXPECT_EQ(Money::fromDouble(12.50) * Money::fromUnits(3 * Money::kScale), Money::fromDouble(37.50));
}

TEST(Money, ProductsRoundHalfToEven)
{
    const Money half = Money::fromUnits(5000);  // 0.5
    // 1.2345 * 0.5 = 0.61725 -> 0.6172 ; 1.2347 * 0.5 = 0.61735 -> 0.6174
    EXPECT_EQ((Money::fromUnits(12345) * half).units(), 6172);
    EXPECT_EQ((Money::fromUnits(12347) * half).units(), 6174);
    EXPECT_EQ((Money::fromUnits(-12345) * half).units(), -6172);
    EXPECT_EQ(Money::fromDouble(100.005).percent(30).units(), 300015);
    EXPECT_EQ(Money::fromDouble(100.005).percent(70).units(), 700035);
}

TEST(Money, DatabaseDoublesConvertWithoutDrift)
{
    EXPECT_EQ(Money::fromDouble(0.1).units(), 1000);
    EXPECT_EQ(Money::fromDouble(-2.675).units(), -26750);
    EXPECT_EQ(Money::fromDouble(1e9).units(), 1000000000LL * 10000);
    EXPECT_EQ(Money::fromDouble(0.00005).units(), 0);   // tie at the fifth decimal: to even
    EXPECT_EQ(Money::fromDouble(0.00015).units(), 2);
    Money sum;
    double naive = 0;
    for (int i = 0; i < 100000; ++i) { sum += 19.99; naive += 19.99; }
    EXPECT_EQ(sum.units(), 1999000LL * 10000);
    EXPECT_NE(naive, 1999000.0);  // what summing doubles would have shown
}

TEST(Money, ParsesTypedAmounts)
{
    struct Case { const char* text; bool ok; int64_t units; };
    const Case cases[] = {{"1234,5", true, 12345000}, {"1.234,50", true, 12345000}, {"1234.5", true, 12345000},
                          {"-0,01", true, -100}, {"", false, 0}, {"abc", false, 0}, {"1,2,3", false, 0}};
    for (const Case& c : cases) {
        Money m;
        EXPECT_EQ(Money::tryParse(QString::fromUtf8(c.text), m), c.ok) << c.text;
        if (c.ok) { EXPECT_EQ(m.units(), c.units) << c.text; }
    }
}
