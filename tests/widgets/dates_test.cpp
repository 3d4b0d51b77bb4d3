// Typing into the date boxes: one click on a part of the date and the digits typed replace it; a
// text that is no date is refused when the box is left, and the box keeps the date it held.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include "data/datasource.h"
#include "data/dataset.h"
#include "widgets/datetimeedits.h"
#include "widgets/scriptedui.h"

namespace {

struct Caixa {
    const char* nome;
    std::function<QDateTimeEdit*(DataSource*)> cria;
};

// One box of each kind in a window with a second control to leave it for; the data-aware one over
// a record dated 15/03/1990.
class DateBoxes : public ::testing::TestWithParam<Caixa> {
protected:
    void SetUp() override
    {
        mem.AddField(QStringLiteral("data"), FieldKind::DateTime);
        mem.Open();
        mem.Append();
        mem.FieldByName(QStringLiteral("data")).SetAsDateTime(QDateTime(QDate(1990, 3, 15), QTime(8, 30)));
        mem.Post();
        auto* layout = new QVBoxLayout(&window);
        box = GetParam().cria(&ds);
        box->setDateTime(QDateTime(QDate(1990, 3, 15), QTime(8, 30)));
        layout->addWidget(box);
        layout->addWidget(outra = new QLineEdit);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit = box->findChild<QLineEdit*>();
    }
    // A single click on the `n`th character of the text.
    void ClickAt(int n)
    {
        const QFontMetrics fm = edit->fontMetrics();
        const int x = edit->textMargins().left() + 2 + fm.horizontalAdvance(box->text().left(n)) +
                      fm.horizontalAdvance(box->text().mid(n, 1)) / 2;
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    }
    QDate Stored() { return mem.FieldByName(QStringLiteral("data")).AsDateTime().date(); }
    bool Bound() const { return qobject_cast<DBDateTimeEdit*>(box) != nullptr; }

    MemTable mem;
    DataSource ds{&mem};
    QWidget window;
    QDateTimeEdit* box = nullptr;
    QLineEdit* outra = nullptr;
    QLineEdit* edit = nullptr;
};

TEST_P(DateBoxes, DigitsTypedAfterOneClickReplaceThePartClicked)
{
    ui::ScriptedMessages msgs;
    box->setFocus();
    ClickAt(1);  // the day
    QTest::keyClicks(box, QStringLiteral("20"));
    EXPECT_EQ(box->date(), QDate(1990, 3, 20));
    ClickAt(4);  // the month
    QTest::keyClicks(box, QStringLiteral("11"));
    EXPECT_EQ(box->date(), QDate(1990, 11, 20));
    ClickAt(9);  // the year
    QTest::keyClicks(box, QStringLiteral("2026"));
    EXPECT_EQ(box->date(), QDate(2026, 11, 20));
    if (Bound()) EXPECT_EQ(Stored(), QDate(2026, 11, 20));
    EXPECT_EQ(msgs.Count(), 0);
}

TEST_P(DateBoxes, LeavingATextThatIsNoDateIsRefusedAndTheDateStays)
{
    ui::ScriptedMessages msgs;
    box->setFocus();
    ClickAt(1);
    QTest::keyClick(box, Qt::Key_Backspace);  // the day erased: "/03/1990"
    QTest::keyClicks(box, QStringLiteral("abc"));
    ASSERT_FALSE(box->hasAcceptableInput()) << qPrintable(box->text());
    outra->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Data inválida"));
    EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
    EXPECT_EQ(box->date(), QDate(1990, 3, 15));
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("15/03/1990"))) << qPrintable(box->text());
    if (Bound()) {
        EXPECT_FALSE(mem.FieldByName(QStringLiteral("data")).IsNull());
        EXPECT_EQ(Stored(), QDate(1990, 3, 15));
    }
    // a whole date leaves without a word
    box->setFocus();
    outra->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(msgs.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, DateBoxes,
    ::testing::Values(Caixa{"DateEdit", [](DataSource*) -> QDateTimeEdit* { return new DateEdit; }},
                      Caixa{"DateTimeEdit", [](DataSource*) -> QDateTimeEdit* { return new DateTimeEdit; }},
                      Caixa{"DBDateEdit",
                            [](DataSource* ds) -> QDateTimeEdit* {
                                auto* d = new DBDateEdit;
                                d->SetDataField(QStringLiteral("data"));
                                d->SetDataSource(ds);
                                return d;
                            }},
                      Caixa{"DBDateTimeEdit",
                            [](DataSource* ds) -> QDateTimeEdit* {
                                auto* d = new DBDateTimeEdit;
                                d->SetDataField(QStringLiteral("data"));
                                d->SetDataSource(ds);
                                return d;
                            }}),
    [](const ::testing::TestParamInfo<Caixa>& i) { return std::string(i.param.nome); });

} // namespace
