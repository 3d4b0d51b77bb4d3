#pragma once
#include <QString>
#include "core/brnumber.h"
#include "core/money.h"

// Number masks in the classic FormatFloat style: sections "positive;negative;zero", '0' a digit
// always shown, '#' a digit shown when significant, ',' in the integer part asks for thousands
// grouping, the first '.' is the decimal point, anything else is literal text ("TOTAL ##,##0.00").
// Separators are the user's; the value rounds half away from zero to the mask's decimals after
// being read to 15 significant digits, so 2.675 shows as 2,68.
QString FormatFloat(const QString& mask, double value);
QString FormatMoney(const QString& mask, Money value);

// Text right-aligned in a field of the given width (reports' columns); longer text is kept whole.
QString PadLeft(const QString& text, int width);
QString PadRight(const QString& text, int width);

// Reads a typed number: the program's one rule, ParseBrNumber (kept under this name for its callers).
inline bool ParseUserNumber(const QString& text, double& out) { return ParseBrNumber(text, out); }
