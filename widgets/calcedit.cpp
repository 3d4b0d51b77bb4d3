/*
 * A line edit whose double `value_` is the truth and whose text is rewritten from it: formatted
 * with `format_` when the edit has no focus, as the plain editable number when it has focus. Typed
 * text reaches `userEdited`, which parses it and checks `ValorPermitido` before taking it. The
 * calculator popup is created on first use; its `Accepted` handler sets the value and re-emits
 * `textEdited` while `accepting_` is set, so `userEdited` ignores that echo. `ValueChanged` fires
 * only when the value really differs.
 */
#include "widgets/calcedit.h"
#include "widgets/numberkeys.h"
#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include "core/numberformat.h"
#include "core/userformats.h"
#include "widgets/calculatorpopup.h"
#include "widgets/seams.h"

namespace {

QIcon calculatorIcon()
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(1, 0, 11, 13);
    p.fillRect(3, 2, 8, 3, QColor(120, 160, 120));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.fillRect(3 + c * 3, 6 + r * 2 + r / 2, 2, 1, QColor(40, 40, 40));
    return QIcon(pm);
}

} // namespace

CalcEdit::CalcEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QAction* drop = addAction(calculatorIcon(), QLineEdit::TrailingPosition);
    drop->setToolTip(QStringLiteral("Calculadora"));
    connect(drop, &QAction::triggered, this, &CalcEdit::ShowCalculator);
    connect(this, &QLineEdit::textEdited, this, &CalcEdit::userEdited);
    showValue();
}

double CalcEdit::Read(const QString& text)
{
    double v = 0;
    // The text is trimmed first; anything `ParseUserNumber` rejects, including empty text, reads
    // as 0.
    return ParseUserNumber(text.trimmed(), v) ? v : 0;
}

void CalcEdit::SetValue(double v)
{
    // The comparison is taken before assignment, so setting the same value redraws the text
    // without emitting.
    const bool changed = v != value_;
    value_ = v;
    showValue();
    if (changed) emit ValueChanged(v);
}

void CalcEdit::SetDisplayFormat(const QString& mask)
{
    format_ = mask;
    showValue();
}

QString CalcEdit::editText() const
{
    // Four decimals, then trailing zeros and a bare point are cut: 1234.5 gives "1234.5000", then
    // "1234.5", then the user's decimal separator replaces the point.
    QString s = QString::number(value_, 'f', 4);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s.replace(QLatin1Char('.'), DecimalSeparator());
}

void CalcEdit::showValue()
{
    setText(hasFocus() ? editText() : FormatFloat(format_, value_));
}

void CalcEdit::userEdited(const QString& text)
{
    // Set only while the popup's result re-emits `textEdited`, when the value is already stored.
    if (accepting_) return;
    const double v = Read(text);
    // An edit that reads as the current value changes nothing and emits nothing.
    if (v == value_) return;
    // typed or pasted beyond one entry's ceiling: refused, the box goes back to its value
    if (!ValorPermitido(this, v)) {
        setText(editText());
        selectAll();
        return;
    }
    value_ = v;
    emit ValueChanged(v);
}

void CalcEdit::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) || e->key() == Qt::Key_F4) {
        ShowCalculator();
        return;
    }
    // `TeclaNumero` returning true means the key was handled or dropped there, so the base edit
    // must not see it.
    if (TeclaNumero(this, e, true)) return;
    QLineEdit::keyPressEvent(e);
}

void CalcEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    setText(editText());
    selectAll();
}

void CalcEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Focus moves to the popup when it opens; without this the edit would switch to the formatted
    // text under the open calculator.
    if (popup_ && popup_->isVisible()) return;
    setText(FormatFloat(format_, value_));
}

CalculatorPopup* CalcEdit::Popup()
{
    if (!popup_) {
        popup_ = new CalculatorPopup(this);
        connect(popup_, &CalculatorPopup::Accepted, this, [this](double v) {
            if (!ValorPermitido(this, v)) return;
            const bool changed = v != value_;
            value_ = v;
            showValue();
            accepting_ = true;
            // Emitting `textEdited` makes a calculator result look like a user edit to whoever
            // listens to it.
            emit textEdited(text());
            accepting_ = false;
            if (changed) emit ValueChanged(v);
        });
    }
    return popup_;
}

void CalcEdit::ShowCalculator()
{
    if (isReadOnly() || !isEnabled()) return;
    CalculatorPopup* p = Popup();
    p->Start(value_);
    p->adjustSize();
    // Aligns the popup's right edge with the edit's right edge, just below it.
    const QPoint below = mapToGlobal(QPoint(width() - p->width(), height()));
    p->move(below);
    p->show();
    p->setFocus();
}
