/*
 * Checks the number and date helpers that write and read Brazilian forms. FormatFloat applies a
 * mask whose comma asks for grouping and whose point marks decimals, and its output uses a point
 * for thousands and a comma for decimals. FormatMoney does the same from exact units. The date and
 * time helpers write and read day-first forms. The last case checks that these forms hold whatever
 * the machine's locale, and that UseBrazilianFormats makes the default QLocale format the same
 * way.
 */
#include <gtest/gtest.h>
#include "core/numberformat.h"
#include "core/userformats.h"

TEST(NumberFormat, MasksOnTheUsualValues)
{
    struct Case { const char* mask; double value; const char* expected; };
    // A value that rounds to zero loses its sign (-0.004 gives 0,00). 2.675 shows as 2,68 and the
    // tie 1234.5 under "00" as 1235. Text before the digits is kept as is, and "#.##" writes 0.5
    // with no leading zero.
    const Case cases[] = {
        {"##,##0.00", 0, "0,00"},          {"##,##0.00", -1000, "-1.000,00"},
        {"##,##0.00", 1234.5, "1.234,50"}, {"##,##0.00", 1e9, "1.000.000.000,00"},
        {"##,##0.00", -0.0, "0,00"},       {"##,##0.00", 1.23456, "1,23"},
        {"##,##0.00", 2.675, "2,68"},      {"##,##0.00", -0.004, "0,00"},
        {",0.00;-,0.00", 0, "0,00"},       {",0.00;-,0.00", -1000, "-1.000,00"},
        {",0.00;-,0.00", 1234.5, "1.234,50"}, {",0.00;-,0.00", 1e9, "1.000.000.000,00"},
        {"0.00", 1234.5, "1234,50"},       {"0.00", -1000, "-1000,00"}, {"0.00", 0.005, "0,01"},
        {"00", 7, "07"},                   {"00", 123, "123"},   {"00", 0, "00"}, {"00", 1234.5, "1235"},
        {"00", -1000, "-1000"},
        {"##,#0.00", 1234.5, "1.234,50"},  {"##,#0.00", 0, "0,00"},
        {"TOTAL ##,##0.00", 1234.5, "TOTAL 1.234,50"}, {"TOTAL ##,##0.00", -1000, "TOTAL -1.000,00"},
        {"TOTAL ##,##0.00", 0, "TOTAL 0,00"},
        {"#.##", 0.5, ",5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected))
            << c.mask << " " << c.value;
}

TEST(NumberFormat, MoneyFormatsExactly)
{
    // 123456789 units is 12345.6789, shown as 12.345,68. -50 units is -0.005, a tie that goes to
    // -0,01, while -49 falls to 0,00 and drops its sign.
    EXPECT_EQ(FormatMoney(QStringLiteral("##,##0.00"), Money::fromUnits(123456789)), QStringLiteral("12.345,68"));
    EXPECT_EQ(FormatMoney(QStringLiteral("##,##0.00"), Money::fromUnits(-50)), QStringLiteral("-0,01"));
    EXPECT_EQ(FormatMoney(QStringLiteral("##,##0.00"), Money::fromUnits(-49)), QStringLiteral("0,00"));
}

TEST(NumberFormat, PaddingAndParsing)
{
    // Padding adds spaces on the left up to the width and never cuts a longer text.
    EXPECT_EQ(PadLeft(QStringLiteral("1,00"), 8), QStringLiteral("    1,00"));
    EXPECT_EQ(PadLeft(QStringLiteral("123456"), 3), QStringLiteral("123456"));
    double v = 0;
    // The point is read as thousands and the comma as the decimal mark.
    EXPECT_TRUE(ParseUserNumber(QStringLiteral("1.234,5"), v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_FALSE(ParseUserNumber(QStringLiteral("x"), v));
}

TEST(UserFormats, BrazilianDatesAndDigits)
{
    const QDate d(2026, 3, 7);
    EXPECT_EQ(FormatShortDate(d), QStringLiteral("07/03/2026"));
    EXPECT_EQ(FormatLongTime(QTime(9, 5, 1)), QStringLiteral("09:05:01"));
    EXPECT_EQ(Yyyymmdd(d), QStringLiteral("20260307"));
    EXPECT_EQ(ParseShortDate(QStringLiteral("07/03/2026")), d);
}

// The suite runs under LANG=en_US.UTF-8 and again under LANG=C: the office's forms stay Brazilian.
TEST(UserFormats, BrazilianWhateverTheMachinesLocale)
{
    EXPECT_EQ(FormatFloat(QStringLiteral(",0.00;-,0.00"), 1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(FormatFloat(QStringLiteral("##,##0.00"), 7.5), QStringLiteral("7,50"));
    EXPECT_EQ(FormatDateTime(QDateTime(QDate(2026, 12, 1), QTime(14, 30, 0))), QStringLiteral("01/12/2026 14:30:00"));
    EXPECT_EQ(ParseShortDate(QStringLiteral("01/12/2026")), QDate(2026, 12, 1));  // never month-first
    UseBrazilianFormats();  // what the program does at start, for the controls that format themselves
    // After UseBrazilianFormats the default QLocale itself groups with a point and writes dates
    // day first.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 1), QLocale::ShortFormat), QStringLiteral("01/12/2026"));
}
