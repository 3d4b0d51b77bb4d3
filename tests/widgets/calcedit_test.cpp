// The numeric edit with its calculator drop-down.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include "widgets/calcedit.h"
#include "widgets/calculator.h"
#include "widgets/calculatorpopup.h"
#include "data/datasource.h"
#include "widgets/dbedit.h"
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

namespace {

// How the amount reaches the box: typed key by key, pasted at once, or worked out on the calculator.
enum class Via { Typed, Pasted, Calculator };

void Enter(QLineEdit* box, Via via, const QString& text)
{
    box->setFocus();
    box->selectAll();
    if (via == Via::Typed) {
        QTest::keyClicks(box, text);
    } else if (via == Via::Pasted) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        auto* calc = static_cast<CalcEdit*>(box);
        calc->ShowCalculator();
        for (QChar c : text) calc->Popup()->Press(QString(c));
        QTest::keyClick(calc->Popup(), Qt::Key_Return);
    }
}

struct Teto {
    explicit Teto(const char* valor) { if (valor) qputenv("RETAGUARDA_VALOR_MAXIMO", valor); }
    ~Teto() { qunsetenv("RETAGUARDA_VALOR_MAXIMO"); }
};

struct AmountCase {
    const char* teto;   // RETAGUARDA_VALOR_MAXIMO, or the default 1.000.000,00
    Via via;
    const char* text;
    double value;       // the box's value after it (7 before)
    const char* refusal;  // the message, or nullptr when taken
};

const AmountCase kAmountCases[] = {
    {nullptr, Via::Typed, "1000000", 1000000, nullptr},
    {nullptr, Via::Typed, "1000000,01", 1000000, "Valor acima do permitido (máximo 1.000.000,00)."},  // the last key
    {nullptr, Via::Typed, "-2000000", -200000, "Valor acima do permitido (máximo 1.000.000,00)."},
    {nullptr, Via::Pasted, "999999999999999", 7, "Valor acima do permitido (máximo 1.000.000,00)."},
    {nullptr, Via::Pasted, "100000000000000", 7, "Valor acima do permitido (máximo 1.000.000,00)."},
    {nullptr, Via::Pasted, "1000000,01", 7, "Valor acima do permitido (máximo 1.000.000,00)."},
    {nullptr, Via::Pasted, "999999,99", 999999.99, nullptr},
    {"50", Via::Pasted, "50,01", 7, "Valor acima do permitido (máximo 50,00)."},
    {"1.500,00", Via::Typed, "1501", 150, "Valor acima do permitido (máximo 1.500,00)."},
    {"não é número", Via::Pasted, "1000001", 7, "Valor acima do permitido (máximo 1.000.000,00)."},
};

} // namespace

// An amount beyond one entry's ceiling never becomes the box's value: the key that would pass it,
// the paste or the calculator's result is refused with a message and the value stays as it was.
TEST(CalcEdit, AnAmountBeyondTheCeilingIsRefusedAndTheValueStays)
{
    std::vector<AmountCase> cases(std::begin(kAmountCases), std::end(kAmountCases));
    cases.push_back({nullptr, Via::Calculator, "999999999999999", 7, "Valor acima do permitido (máximo 1.000.000,00)."});
    cases.push_back({nullptr, Via::Calculator, "250", 250, nullptr});
    for (const AmountCase& c : cases) {
        const Teto teto(c.teto);
        ui::ScriptedMessages msgs;
        QWidget window;
        auto* box = new CalcEdit(&window);
        box->SetValue(7);
        window.show();
        Enter(box, c.via, QString::fromUtf8(c.text));
        const std::string what = std::string(c.text) + " via " + std::to_string(int(c.via));
        EXPECT_DOUBLE_EQ(box->Value(), c.value) << what;
        ASSERT_EQ(msgs.Count(), c.refusal ? 1 : 0) << what;
        if (c.refusal) { EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.refusal)) << what; }
    }
}

// The same ceiling in a number box over a data set's floating-point field: the field never takes it.
TEST(DBEditAmount, AnAmountBeyondTheCeilingNeverReachesTheField)
{
    for (const AmountCase& c : kAmountCases) {
        const Teto teto(c.teto);
        ui::ScriptedMessages msgs;
        MemTable mem;
        mem.AddField(QStringLiteral("preco"), FieldKind::Float);
        mem.Open();
        mem.Append();
        mem.FieldByName(QStringLiteral("preco")).SetAsFloat(7);
        mem.Post();
        DataSource ds(&mem);
        QWidget window;
        auto* box = new DBEdit(&ds, QStringLiteral("preco"), &window);
        window.show();
        Enter(box, c.via, QString::fromUtf8(c.text));
        const std::string what = std::string(c.text) + " via " + std::to_string(int(c.via));
        EXPECT_DOUBLE_EQ(mem.FieldByName(QStringLiteral("preco")).AsFloat(), c.value) << what;
        ASSERT_EQ(msgs.Count(), c.refusal ? 1 : 0) << what;
        if (c.refusal) { EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.refusal)) << what; }
    }
}
