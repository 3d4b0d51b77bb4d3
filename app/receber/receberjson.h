#pragma once
#include <QByteArray>
#include "receivables/calc/contasareceber.h"

// The receivables as one JSON object, keys in a fixed order: money as text with four decimals and a
// point ("1234.5600"), dates as "AAAA-MM-DD" (null when there is none), whole numbers as numbers;
// the customers and their cards in the computation's order, then the five age bands in order and
// the total.
QByteArray ContasAReceberJson(const ContasAReceber& contas);
