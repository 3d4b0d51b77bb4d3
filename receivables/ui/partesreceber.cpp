/*
 * Holds the small helpers that each receivables screen calls: a captioned figure label, money text
 * and money display formats built from the report module's Dinheiro and kMoeda, the current user's
 * page signature, and the report preview.
 */
#include "receivables/ui/partesreceber.h"
#include <QHeaderView>
#include "frame/screenparts.h"
#include "frame/session.h"
#include "report/ui/reportpreview.h"
#include "widgets/dbgrid.h"

namespace receber {

QWidget* Quadro(const QString& caption, QLabel*& valor, const QString& name, QWidget* parent)
{
    valor = Valor(name, parent);
    return Rotulado(caption, valor);
}

void MostraValor(QLabel* valor, Money m) { valor->setText(Dinheiro(m)); }

void FormatoDinheiro(DataSet& lista, std::initializer_list<const char*> campos)
{
    for (const char* c : campos) lista.SetDisplayFormat(QString::fromUtf8(c), kMoeda);
}

// Only usuario is given, so em takes its default of the current date and time at the moment the
// signature is built.
Assinatura AssinaturaAtual() { return Assinatura{USUARIO}; }

void MostraRelatorio(const PageModel& paginas) { ShowReport(paginas); }

} // namespace receber
