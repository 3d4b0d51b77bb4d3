/*
 * Builds a popup frame with a right-aligned display over a five-by-four grid of buttons, and
 * drives a Calculator from it. Button clicks and typed keys both end in Press, which turns a
 * caption into one Calculator call and then redraws the display through update. OK or Enter works
 * out the pending operation, hides the popup and emits Accepted with the value. Escape only hides
 * it.
 */
#include "widgets/calculatorpopup.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include "core/userformats.h"

CalculatorPopup::CalculatorPopup(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    display_ = new QLabel(this);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setFrameShape(QFrame::StyledPanel);
    display_->setFrameShadow(QFrame::Sunken);
    display_->setAutoFillBackground(true);
    display_->setBackgroundRole(QPalette::Base);
    display_->setMinimumHeight(22);
    grid->addWidget(display_, 0, 0, 1, 4);
    const QString dec(DecimalSeparator());
    const QStringList rows[] = {{QStringLiteral("C"), QStringLiteral("←"), QStringLiteral("±"), QStringLiteral("/")},
                                {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("*")},
                                {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("-")},
                                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("+")},
                                {QStringLiteral("0"), dec, QStringLiteral("="), QStringLiteral("OK")}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            const QString caption = rows[r][c];
            auto* b = new QPushButton(caption, this);
            // Buttons never take the focus, so typed keys keep reaching this frame's
            // keyPressEvent.
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedSize(34, 26);
            connect(b, &QPushButton::clicked, this, [this, caption] { Press(caption); });
            grid->addWidget(b, r + 1, c);
        }
    update();
}

void CalculatorPopup::Start(double value)
{
    calc_.Start(value);
    update();
}

void CalculatorPopup::update()
{
    // An error still shows the value, with "E " put in front of it.
    display_->setText(calc_.Error() ? QStringLiteral("E ") + calc_.Display() : calc_.Display());
}

void CalculatorPopup::Press(const QString& caption)
{
    // For an empty caption a null QChar is used, so caption[0] is never read on an empty string.
    // Such a caption matches no branch and only redraws the display.
    const QChar c = caption.isEmpty() ? QChar() : caption[0];
    if (caption == QLatin1String("OK")) {
        calc_.Equals();
        update();
        const double v = calc_.Value();
        // The popup is hidden before Accepted is emitted, so a receiver of the signal already sees
        // it closed.
        hide();
        emit Accepted(v);
        return;
    }
    // Comma and point both count as the decimal key, whatever the user's separator is, so either
    // key on the keyboard works.
    if (c.isDigit()) calc_.Digit(c.digitValue());
    else if (c == DecimalSeparator() || c == QLatin1Char(',') || c == QLatin1Char('.')) calc_.Decimal();
    else if (caption == QLatin1String("C")) calc_.Clear();
    else if (caption == QStringLiteral("←")) calc_.Backspace();
    else if (caption == QStringLiteral("±")) calc_.Negate();
    else if (c == QLatin1Char('=')) calc_.Equals();
    else if (QStringLiteral("+-*/").contains(c)) calc_.Operator(c);
    update();
}

void CalculatorPopup::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: Press(QStringLiteral("OK")); return;
    case Qt::Key_Escape: hide(); return;
    case Qt::Key_Backspace: Press(QStringLiteral("←")); return;
    case Qt::Key_Delete: Press(QStringLiteral("C")); return;
    default: break;
    }
    const QString t = e->text();
    if (!t.isEmpty() && (t[0].isDigit() || QStringLiteral(",.+-*/=cC").contains(t[0]))) {
        // Upper-casing turns a typed 'c' into the "C" caption; digits and signs stay as they are.
        Press(t.toUpper());
        return;
    }
    QFrame::keyPressEvent(e);
}
