#pragma once
#include <QString>

// Numbers as the program reads them, Brazilian whatever the machine's locale: "," is the decimal
// separator and "." groups thousands ("1.234,56"); a text without a comma and with a single "."
// reads that "." as the decimal point ("7.5", "12.50"). An optional leading "-", blanks around,
// only ASCII digits. Grouping dots must stand every three digits ("1.23,4" is no number).
// An empty text is no number either: the caller decides what an empty box means.

// The parts of a number, digits as typed (leading zeros kept).
struct BrNumber {
    bool negative = false;
    QString integer;   // digits before the decimal separator, grouping dots removed
    QString fraction;  // digits after it
};

// False when the text is no number by the rule above.
bool SplitBrNumber(const QString& text, BrNumber& out);

// The number as a double; false when the text is no number or is too large for one.
bool ParseBrNumber(const QString& text, double& out);
