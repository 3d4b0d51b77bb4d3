#pragma once
#include <QChar>
#include <QString>
#include <QVector>

// An edit mask in the classic "mask;saveLiterals;blank" form ("000.000.000-00;1;_",
// "(00)00000-0000;1;_", "!99/99/0000;1;_"), turned into a QLineEdit input mask.
// Mask characters: 0 and 9 digits, L and l letters, A and a letters or digits, C and c any
// character, # digit or sign, > and < upper and lower case from there on, <> no case, \ the next
// character as a literal, ! (trim leading blanks) ignored; any other character is a literal.
// Every position is optional, as the classic edits let the user leave a mask half filled.
class EditMask {
public:
    EditMask() = default;
    explicit EditMask(const QString& mask);

    bool IsEmpty() const { return qtMask_.isEmpty(); }
    const QString& Source() const { return source_; }
    const QString& QtInputMask() const { return qtMask_; }
    bool SaveLiterals() const { return saveLiterals_; }
    QChar Blank() const { return blank_; }

    // The text to store from what the edit displays (blanks shown as Blank()): with the literals
    // when SaveLiterals, positions not typed as spaces, and "" when nothing was typed at all.
    QString StoredText(const QString& displayText) const;

private:
    QString source_;
    QString qtMask_;
    bool saveLiterals_ = true;
    QChar blank_ = QLatin1Char('_');
    QVector<bool> literal_;   // per displayed position
};
