// The numeric edit with its calculator drop-down.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include "widgets/calcedit.h"
#include "widgets/calculator.h"
#include "widgets/calculatorpopup.h"
#include "widgets/scriptedui.h"
#include "tests/widgets/qtprint.h"

TEST(Calculator, WorksEachOperationWhenTheNextIsPressed)
{
    const struct { const char* keys; double result; bool error; } cases[] = {
        {"12+3=", 15, false},
        {"12+3*2=", 30, false},          // 12+3 first, then *2
        {"7/2=", 3.5, false},
        {"1,5*4=", 6, false},
        {"9-12=", -3, false},
        {"5+-2=", 3, false},              // the later operator replaces the earlier
        {"8/0=", 0, true},
        {"3=", 3, false},
    };
    for (const auto& c : cases) {
        Calculator calc;
        for (const char k : std::string(c.keys)) {
            if (k >= '0' && k <= '9') calc.Digit(k - '0');
            else if (k == ',') calc.Decimal();
            else if (k == '=') calc.Equals();
            else calc.Operator(QLatin1Char(k));
        }
        EXPECT_DOUBLE_EQ(calc.Value(), c.result) << c.keys;
        EXPECT_EQ(calc.Error(), c.error) << c.keys;
    }
    Calculator calc;
    calc.Start(2.5);
    EXPECT_EQ(calc.Display(), QStringLiteral("2,5"));
    calc.Digit(4);   // a fresh entry replaces the value shown
    EXPECT_DOUBLE_EQ(calc.Value(), 4);
}

TEST(CalcEdit, ShowsItsFormatAndTakesOnlyNumbers)
{
    ui::BeepCounter beeps;
    CalcEdit qt;
    qt.SetDisplayFormat(QStringLiteral("0.00"));
    qt.SetValue(12.5);
    EXPECT_EQ(qt.text(), QStringLiteral("12,50"));
    QSignalSpy edited(&qt, &QLineEdit::textEdited);

    qt.clear();
    QTest::keyClicks(&qt, QStringLiteral("1a2.5,3"));   // the point becomes the comma; the second comma beeps
    EXPECT_EQ(qt.text(), QStringLiteral("12,53"));
    EXPECT_EQ(beeps.Count(), 2);
    EXPECT_DOUBLE_EQ(qt.Value(), 12.53);
    EXPECT_GT(edited.count(), 0);

    edited.clear();
    qt.SetValue(3);   // the program's changes are not the user's
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(qt.text(), QStringLiteral("3,00"));
}

TEST(CalcEdit, TheCalculatorsResultBecomesTheValue)
{
    CalcEdit preco;
    preco.SetDisplayFormat(QStringLiteral("##,##0.00"));
    preco.SetValue(1000);
    preco.show();
    QSignalSpy edited(&preco, &QLineEdit::textEdited);
    preco.ShowCalculator();
    ASSERT_TRUE(preco.Popup()->isVisible());
    for (const char* k : {"*", "3", "+", "4", "5", "0", ",", "5"}) preco.Popup()->Press(QString::fromLatin1(k));
    QTest::keyClick(preco.Popup(), Qt::Key_Return);
    EXPECT_FALSE(preco.Popup()->isVisible());
    EXPECT_DOUBLE_EQ(preco.Value(), 3450.5);
    EXPECT_EQ(preco.text(), QStringLiteral("3.450,50"));
    EXPECT_EQ(edited.count(), 1);

    // Escape leaves the value alone.
    preco.ShowCalculator();
    QTest::keyClicks(preco.Popup(), QStringLiteral("9"));
    QTest::keyClick(preco.Popup(), Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(preco.Value(), 3450.5);
}
