#pragma once
#include <QString>
#include "core/money.h"
#include "data/dataset.h"

// The sum of a numeric column over every row of an open set, each value rounded to 1/10000 before
// it is added. NULLs add nothing; `algum`, when given, tells whether any row had a value.
Money SomaColuna(const DataSet& set, const QString& campo, bool* algum = nullptr);

// A real field shown as money ("##,##0.00"), declared before its set opens so that every reopening
// keeps the format.
FieldDef CampoValor(const QString& nome);
