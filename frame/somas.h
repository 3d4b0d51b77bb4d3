#pragma once
#include <QString>
#include "core/money.h"
#include "data/dataset.h"

// The sum of a numeric column over every row of an open set, each value rounded to 1/10000 before
// it is added. NULLs add nothing; `algum`, when given, tells whether any row had a value.
Money SomaColuna(const DataSet& set, const QString& campo, bool* algum = nullptr);

// The exact Σ a × b over the rows (a line's quantity × price), rounded once to 1/10000. With
// `chave`, a row whose key repeated the row before it (a join that doubled a line) counts once.
Money SomaProdutos(const DataSet& set, const QString& a, const QString& b, const QString& chave = {});

// A real field shown as money ("##,##0.00"), declared before its set opens so that every reopening
// keeps the format.
FieldDef CampoValor(const QString& nome);
