// The program's one number rule, for typed numbers and typed amounts alike.
#include <gtest/gtest.h>
#include <cmath>
#include "core/brnumber.h"
#include "core/money.h"

// Each row goes through ParseBrNumber and Money::tryParse and both must give the same verdict; the
// rows show a lone dot reads as a decimal point ("1.234" is 1.234) but several dots group
// thousands ("1.234.567" is 1234567).
TEST(BrNumber, TypedTextToValueWhateverTheLocale)
{
    struct Case { const char* text; bool ok; double value; };
    const Case cases[] = {
        {"12,50", true, 12.5},     {"12.50", true, 12.5},    {"1.234,56", true, 1234.56},
        {"7.5", true, 7.5},        {",5", true, 0.5},        {"", false, 0},
        {"abc", false, 0},         {"1,2,3", false, 0},      {"-3,5", true, -3.5},
        {" 12,5 ", true, 12.5},    {"1234.5", true, 1234.5}, {"1.234", true, 1.234},
        {"1.234.567", true, 1234567}, {"1.234.567,8", true, 1234567.8}, {"1.23,4", false, 0},
        {"12.34.56", false, 0},    {"1.2345,6", false, 0},   {".5", true, 0.5},
        {"5,", true, 5},           {",", false, 0},          {".", false, 0},
        {"-", false, 0},           {"--5", false, 0},        {"- 5", false, 0},
        {"1,5.", false, 0},        {"1.000.", false, 0},     {"+5", false, 0},
        {"1e5", false, 0},         {"0x10", false, 0},       {"12 50", false, 0},
        {"\xd9\xa1\xd9\xa2", false, 0},   // Arabic-Indic digits
        {"\xef\xbc\x95", false, 0},       // full-width 5
        {"\xc2\xb2", false, 0},           // superscript two
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Seeded with -99 so that a value never written on success fails the comparison below.
        double v = -99;
        EXPECT_EQ(ParseBrNumber(text, v), c.ok) << c.text;
        Money m;
        EXPECT_EQ(Money::tryParse(text, m), c.ok) << c.text;  // one rule for both
        // A refused text's outputs are left unchecked.
        if (!c.ok) continue;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        // Comparing with Money::fromDouble makes the amount parser match the number parser after
        // Money's own conversion.
        EXPECT_EQ(m, Money::fromDouble(c.value)) << c.text;
    }
}

TEST(BrNumber, TooLargeForADoubleIsNoNumber)
{
    double v = 0;
    // Four hundred nines exceed the largest double, so overflow must be refused rather than
    // returned as a value.
    EXPECT_FALSE(ParseBrNumber(QString(400, QLatin1Char('9')), v));
}
