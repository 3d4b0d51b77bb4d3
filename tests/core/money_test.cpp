/*
 * Checks Money, an amount held as whole units where kScale units make one (so 10000 units is 1.0),
 * through independent gtest cases. It covers sums of doubles that come out exact, products and
 * percents that round ties to even at the fourth decimal, and doubles from the database. It also
 * covers parsing of typed text with a comma or a point as the decimal mark, and refusal with
 * MoneyRangeError of anything beyond kMaxUnits. The last case compares an entry double against a
 * ceiling held as Money through DentroDoTeto, and checks the text MensagemAcimaDoPermitido builds.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "core/money.h"

TEST(Money, SumsAreExact)
{
    Money m;
    // The += takes a double directly, and ten additions of 0.10 land on exactly 10000 units, where
    // summing the doubles would stop just short of 1.0.
    for (int i = 0; i < 10; ++i) m += 0.10;
    EXPECT_EQ(m, Money::fromUnits(10000));
    // fromUnits(3 * kScale) is the amount 3, so this multiplies 12.50 by 3 as two Money values and
    // expects exactly 37.50.
    EXPECT_EQ(Money::fromDouble(12.50) * Money::fromUnits(3 * Money::kScale), Money::fromDouble(37.50));
}

TEST(Money, ProductsRoundHalfToEven)
{
    const Money half = Money::fromUnits(5000);  // 0.5
    // 1.2345 * 0.5 = 0.61725 -> 0.6172 ; 1.2347 * 0.5 = 0.61735 -> 0.6174
    EXPECT_EQ((Money::fromUnits(12345) * half).units(), 6172);
    EXPECT_EQ((Money::fromUnits(12347) * half).units(), 6174);
    // The negative tie -0.61725 goes to -0.6172, its even neighbour, not down to -0.6173, so ties
    // are settled by magnitude.
    EXPECT_EQ((Money::fromUnits(-12345) * half).units(), -6172);
    // 100.005 converts to 1000050 units. 30% and 70% of it are 300015 and 700035 with no
    // remainder, and together they add back to 1000050.
    EXPECT_EQ(Money::fromDouble(100.005).percent(30).units(), 300015);
    EXPECT_EQ(Money::fromDouble(100.005).percent(70).units(), 700035);
}

TEST(Money, DatabaseDoublesConvertWithoutDrift)
{
    // 0.1 and -2.675 are not exact as doubles, yet each converts to the units of the decimal it
    // prints as: 1000 and -26750.
    EXPECT_EQ(Money::fromDouble(0.1).units(), 1000);
    EXPECT_EQ(Money::fromDouble(-2.675).units(), -26750);
    EXPECT_EQ(Money::fromDouble(1e9).units(), 1000000000LL * 10000);
    EXPECT_EQ(Money::fromDouble(0.00005).units(), 0);   // tie at the fifth decimal: to even
    // 0.00015 is 1.5 units, a tie whose even neighbour is 2.
    EXPECT_EQ(Money::fromDouble(0.00015).units(), 2);
    Money sum;
    double naive = 0;
    // 100000 additions of 19.99 into Money reach exactly 1999000.0000, while the same additions
    // into a double drift away from it.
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

TEST(Money, TinyAndHugeDoublesNeitherOverflowNorWrap)
{
    // what is left of DOUBLE sums that should be zero: far below a unit, not undefined behaviour
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2 - 0.3).units(), 0);
    // The smallest negative denormal and 1e-300 both round to 0 units, like any value far below
    // half a unit.
    EXPECT_EQ(Money::fromDouble(-5e-324).units(), 0);
    EXPECT_EQ(Money::fromDouble(1e-300).units(), 0);
    // Just under 10^14 with a .5 fraction still fits: 999999999999995000 units in either sign.
    EXPECT_EQ(Money::fromDouble(99999999999999.5).units(), 999999999999995000LL);
    EXPECT_EQ(Money::fromDouble(-99999999999999.5).units(), -999999999999995000LL);
    // From 1e14 up, and for infinity and NaN, fromDouble throws MoneyRangeError rather than
    // returning a wrapped or clamped value.
    for (double v : {1e14, -1e14, 1e15, 9.3e14, 1e19, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(Money::fromDouble(v), MoneyRangeError) << v;
}

TEST(Money, ArithmeticBeyondTheLimitIsRefused)
{
    // kMaxUnits is the largest unit count accepted, and the negated value is accepted too, so one
    // unit past either end throws.
    const Money big = Money::fromUnits(Money::kMaxUnits);
    EXPECT_THROW(big + Money::fromUnits(1), MoneyRangeError);
    EXPECT_THROW(-big - Money::fromUnits(1), MoneyRangeError);
    EXPECT_THROW(big * int64_t(2), MoneyRangeError);
    EXPECT_THROW(big * Money::fromDouble(1.5), MoneyRangeError);
    Money sum = big;
    EXPECT_THROW(sum += 1.0, MoneyRangeError);
    EXPECT_EQ(sum, big);  // left as it was
    // Half of kMaxUnits is 499999999999999999.5 units, a tie rounded to the even
    // 500000000000000000, while times 1.5 throws.
    EXPECT_EQ((big * Money::fromDouble(0.5)).units(), 500000000000000000LL);
    // percent(200) of the maximum overflows, and the error text is compared word for word, with
    // the limit written with point grouping and a comma.
    try {
        big.percent(200);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Valor fora do limite: o maior valor aceito é 99.999.999.999.999,99."));
    }
}

TEST(Money, TypedAmountsBeyondTheLimitOrWithManyDecimals)
{
    struct Case { const char* text; bool ok; int64_t units; };
    // Typed text is held to the same bound: the largest amount with four decimals parses. A larger
    // integer part fails with an error starting with the out-of-limit text. Extra decimals round
    // half to even at the fourth, and any nonzero digit past a tie (0,000050001) rounds up.
    // Leading zeros do not count toward the size.
    const Case cases[] = {
        {"99.999.999.999.999,9999", true, 999999999999999999LL}, {"100.000.000.000.000", false, 0},
        {"1000000000000000", false, 0}, {"99999999999999999999999999", false, 0},
        {"0,00005", true, 0}, {"0,00015", true, 2}, {"0,000050001", true, 1}, {"-0,00025", true, -2},
        {"1,23456789012345678901234567890123456789", true, 12346},
        {"0000000000000000000000000012,5", true, 125000},
    };
    for (const Case& c : cases) {
        Money m;
        QString error;
        EXPECT_EQ(Money::tryParse(QString::fromUtf8(c.text), m, &error), c.ok) << c.text;
        if (c.ok) { EXPECT_EQ(m.units(), c.units) << c.text; }
        else { EXPECT_TRUE(error.startsWith(QStringLiteral("Valor fora do limite"))) << c.text; }
    }
}

// One entry against its ceiling, either sign; what Money cannot hold is never within one.
TEST(Money, AnEntryBeyondTheCeilingIsNotWithinIt)
{
    // teto is one million as Money. Both +1000000 and -1000000 are within it and ±1000000.01 are
    // not, so the sign of the entry does not matter. Values Money cannot hold (1e14 and up, NaN,
    // infinity) come back as not within rather than throwing.
    const Money teto = Money::fromUnits(1'000'000 * Money::kScale);
    struct Case { double value; bool within; };
    const Case cases[] = {
        {1000000, true}, {-1000000, true}, {1000000.01, false}, {-1000000.01, false}, {999999.99, true}, {0, true},
        {999999999999999, false}, {100000000000000, false}, {1e300, false}, {std::nan(""), false},
        {std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(DentroDoTeto(c.value, teto), c.within) << c.value;
    // A value just under 10^14 is still within the largest ceiling Money holds.
    EXPECT_TRUE(DentroDoTeto(1e14 - 1, Money::fromUnits(Money::kMaxUnits)));
    // The message writes the ceiling with point grouping and two decimals after a comma.
    EXPECT_EQ(MensagemAcimaDoPermitido(teto), QStringLiteral("Valor acima do permitido (máximo 1.000.000,00)."));
}
