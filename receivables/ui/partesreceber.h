#pragma once
// What the receivables screens share: how they show a figure, fill their lists from the
// computation and print.
#include <QLabel>
#include "core/money.h"
#include "data/dataset.h"
#include "receivables/reports/relatoriosreceber.h"

class DBGrid;
class DataSource;

namespace receber {

// A figure under its bold caption: navy, bold, right-aligned in a sunken box, named.
QWidget* Quadro(const QString& caption, QLabel*& valor, const QString& name, QWidget* parent);
// The figure's text ("1.234,56").
void MostraValor(QLabel* valor, Money m);
// Money fields of a list show "##,##0.00".
void FormatoDinheiro(DataSet& lista, std::initializer_list<const char*> campos);
// The signature of the pages printed now, by the user logged in.
Assinatura AssinaturaAtual();
// Shows a finished report in the preview (print and PDF from there).
void MostraRelatorio(const PageModel& paginas);

} // namespace receber
