#pragma once
#include <QLineEdit>

class CalculatorPopup;

// A numeric edit with a calculator drop-down (the button at its right, or Alt+Down / F4). Without
// the focus it shows its value with its display format (a number mask, "0.00" or "##,##0.00");
// with the focus the plain number. Keys other than digits, one decimal separator (a point counts
// as the separator) and a leading minus beep and are dropped. The user's changes, by keys or by
// the calculator, are reported through textEdited; changes by the program are not. An amount
// beyond one entry's ceiling (ValorPermitido) is refused and the value stays as it was.
class CalcEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CalcEdit(QWidget* parent = nullptr);

    double Value() const { return value_; }
    void SetValue(double v);
    void SetDisplayFormat(const QString& mask);
    const QString& DisplayFormat() const { return format_; }
    // The value the text reads as (0 when it reads as no number).
    static double Read(const QString& text);

    CalculatorPopup* Popup();
    void ShowCalculator();

signals:
    void ValueChanged(double value);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showValue();
    void userEdited(const QString& text);
    QString editText() const;

    double value_ = 0;
    QString format_ = QStringLiteral(",0.00");
    CalculatorPopup* popup_ = nullptr;
    bool accepting_ = false;
};
