#pragma once
#include <QFrame>
#include "widgets/calculator.h"

class QLabel;

// The drop-down calculator of a numeric edit: buttons and the keyboard (digits, comma or point,
// + - * /, Enter for the result, Backspace, Delete or C to clear, Escape to leave without a value).
// "OK" and Enter hand the result over through Accepted.
class CalculatorPopup : public QFrame {
    Q_OBJECT
public:
    explicit CalculatorPopup(QWidget* parent = nullptr);

    void Start(double value);
    Calculator& Calc() { return calc_; }
    // Presses a button by its caption ("7", ",", "+", "=", "C", "←", "±", "OK").
    void Press(const QString& caption);

signals:
    void Accepted(double value);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void update();
    Calculator calc_;
    QLabel* display_;
};
