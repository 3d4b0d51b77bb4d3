#include "widgets/datetimeedits.h"
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <functional>
#include "core/userformats.h"
#include "widgets/seams.h"

namespace {

QString dateTimeFormat() { return ShortDateFormat() + QLatin1Char(' ') + LongTimeFormat(); }

// The value that stands for NULL: the lowest the picker allows, shown as a blank.
const QDateTime kBlank(QDate(1800, 1, 1), QTime(0, 0));

// What every date box does besides Qt's own: one click on a part of the date (day, month...) selects
// it, so that the digits typed next replace it, as after a double click or Tab; and leaving the box
// with a text that is no date (a part erased) refuses it in the office's words and puts back the
// date the box held, where Qt would put some date back without a word.
class TecladoDeData : public QObject {
public:
    TecladoDeData(QDateTimeEdit* box, std::function<void()> restaura)
        : QObject(box), box_(box), edit_(box->findChild<QLineEdit*>()), restaura_(std::move(restaura))
    {
        box->installEventFilter(this);
        if (edit_) edit_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == edit_ && e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && !edit_->hasSelectedText() &&
            box_->currentSection() != QDateTimeEdit::NoSection) {
            box_->setSelectedSection(box_->currentSection());
        } else if (o == box_ && e->type() == QEvent::FocusOut && !box_->hasAcceptableInput()) {
            // not when the window merely loses the focus or the calendar opens: the user is not leaving
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
                restaura_();
                ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Data inválida"), ui::MsgIcon::Warning,
                           ui::MsgButtons::Ok, box_->window());
            }
        }
        return false;
    }

private:
    QDateTimeEdit* box_;
    QLineEdit* edit_;
    std::function<void()> restaura_;
};

} // namespace

DateEdit::DateEdit(QWidget* parent) : QDateEdit(QDate::currentDate(), parent)
{
    setCalendarPopup(true);
    setDisplayFormat(ShortDateFormat());
    new TecladoDeData(this, [this] { setDateTime(dateTime()); });
}

DateTimeEdit::DateTimeEdit(QWidget* parent) : QDateTimeEdit(QDateTime::currentDateTime(), parent)
{
    setCalendarPopup(true);
    setDisplayFormat(dateTimeFormat());
    new TecladoDeData(this, [this] { setDateTime(dateTime()); });
}

DBDateTimeEdit::DBDateTimeEdit(QWidget* parent) : DBDateTimeEdit(false, parent) {}

DBDateTimeEdit::DBDateTimeEdit(bool dateOnly, QWidget* parent)
    : QDateTimeEdit(parent), link_(new FieldLink(this)), dateOnly_(dateOnly)
{
    setCalendarPopup(true);
    setDisplayFormat(dateOnly ? ShortDateFormat() : dateTimeFormat());
    setMinimumDateTime(kBlank);
    setSpecialValueText(QStringLiteral(" "));
    connect(link_, &FieldLink::Refresh, this, &DBDateTimeEdit::refresh);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &DBDateTimeEdit::changed);
    new TecladoDeData(this, [this] { refresh(); });
    refresh();
}

void DBDateTimeEdit::setQuietly(const QDateTime& value)
{
    busy_ = true;
    setDateTime(value);
    busy_ = false;
}

void DBDateTimeEdit::refresh()
{
    if (busy_) return;
    Field* f = GetField();
    QDateTime v = f && !f->IsNull() ? f->AsDateTime() : QDateTime();
    setQuietly(v.isValid() && v > kBlank ? v : kBlank);
}

void DBDateTimeEdit::changed(const QDateTime& value)
{
    if (busy_) return;
    QVariant v;
    Field* f = GetField();
    if (value != kBlank) {
        v = dateOnly_ ? QVariant(value.date()) : QVariant(value);
        // a date box over a date-and-time column changes the date and keeps the stored time
        if (dateOnly_ && f && f->Kind() == FieldKind::DateTime && !f->IsNull())
            v = QDateTime(value.date(), f->AsDateTime().time());
    }
    if (f && !f->IsNull() && v.isValid() && f->Convert(v) == f->Value()) return;  // nothing changed
    busy_ = true;
    const bool ok = link_->Write(v);
    busy_ = false;
    if (!ok) refresh();
}

void DBDateTimeEdit::keyPressEvent(QKeyEvent* e)
{
    const bool all = lineEdit()->selectedText() == lineEdit()->text() && !lineEdit()->text().isEmpty();
    if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) && (all || IsBlank())) {
        if (!IsBlank()) setDateTime(kBlank);
        e->accept();
        return;
    }
    if (IsBlank() && !e->text().isEmpty() && e->text()[0].isDigit()) {
        if (!link_->Edit()) { e->accept(); return; }
        setQuietly(dateOnly_ ? QDateTime(QDate::currentDate(), QTime(0, 0)) : QDateTime::currentDateTime());
        setSelectedSection(sectionAt(0));
    }
    QDateTimeEdit::keyPressEvent(e);
}

void DBDateTimeEdit::mousePressEvent(QMouseEvent* e)
{
    QDateTimeEdit::mousePressEvent(e);
    // A blank picker's calendar opens on this month rather than on the blank's.
    if (IsBlank() && calendarWidget()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}
