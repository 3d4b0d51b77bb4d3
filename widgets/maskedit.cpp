#include "widgets/maskedit.h"
#include <QKeyEvent>
#include <QTimer>
#include <QValidator>
#include "widgets/limitetexto.h"

namespace {

// Letter case for unmasked edits: the validator may rewrite what is typed or pasted.
class CaseValidator : public QValidator {
public:
    CaseValidator(CharCase c, QObject* parent) : QValidator(parent), case_(c) {}
    State validate(QString& input, int&) const override
    {
        input = case_ == CharCase::Upper ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    CharCase case_;
};

} // namespace

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

void MaskEdit::SetCharCase(CharCase c)
{
    charCase_ = c;
    applyMask();
}

void MaskEdit::SetEditMask(const QString& mask)
{
    mask_ = EditMask(mask);
    applyMask();
}

void MaskEdit::applyMask()
{
    const int limite = LimiteDeCaracteres(this);  // the column's limit stays through a new mask or case
    delete validator();
    setValidator(nullptr);
    if (IsMasked()) {
        QString m = mask_.QtInputMask();
        if (charCase_ == CharCase::Upper) m.prepend(QLatin1Char('>'));
        else if (charCase_ == CharCase::Lower) m.prepend(QLatin1Char('<'));
        setInputMask(m);
    } else {
        setInputMask(QString());
        if (charCase_ != CharCase::Normal) setValidator(new CaseValidator(charCase_, this));
    }
    LimitaCaracteres(this, limite);
}

QString MaskEdit::Text() const
{
    return IsMasked() ? mask_.StoredText(displayText()) : text();
}

void MaskEdit::SetText(const QString& text)
{
    setText(text);
    if (IsMasked() && maskBlank()) setCursorPosition(0);
}

bool MaskEdit::maskBlank() const
{
    return IsMasked() && mask_.StoredText(displayText()).isEmpty();
}

void MaskEdit::keyPressEvent(QKeyEvent* e)
{
    // Typing into an empty mask starts at its first position, wherever the cursor was left.
    if (maskBlank() && !e->text().isEmpty() && e->text()[0].isPrint()) setCursorPosition(0);
    QLineEdit::keyPressEvent(e);
}

void MaskEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (maskBlank()) QTimer::singleShot(0, this, [this] { if (maskBlank()) setCursorPosition(0); });
}
