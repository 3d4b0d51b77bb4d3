#pragma once
#include <QLineEdit>
#include "widgets/editmask.h"

enum class CharCase { Normal, Upper, Lower };

// A line edit with the classic edit mask (see editmask.h) and letter case. Text() is the text to
// store: with the mask's literals when the mask says so ("123.456.789-09"), "" when nothing was
// typed into the mask.
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget* parent = nullptr);

    void SetCharCase(CharCase c);
    CharCase GetCharCase() const { return charCase_; }
    void SetEditMask(const QString& mask);
    const EditMask& GetEditMask() const { return mask_; }

    QString Text() const;
    void SetText(const QString& text);
    bool IsMasked() const { return !mask_.IsEmpty(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void applyMask();
    bool maskBlank() const;

    CharCase charCase_ = CharCase::Normal;
    EditMask mask_;
};
