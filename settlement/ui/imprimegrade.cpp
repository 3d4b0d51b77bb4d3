/*
 * Prints a tab's grid through ImprimeLista, with the grid's data set and visible columns under the
 * route's seller, then shows either the built pages in the preview or, when ImprimeLista returns a
 * warning, only that warning.
 */
#include "settlement/ui/imprimegrade.h"
#include "frame/session.h"
#include "report/ui/reportpreview.h"
#include "settlement/reports/lista.h"
#include "settlement/reports/paginas.h"
#include "widgets/seams.h"

void ImprimeGrade(TfrmPrestacaoDeContas& tela, const DBGrid* grade, const QString& titulo, const QStringList& somar)
{
    const Impressao r = ImprimeLista({titulo, relatorios::VendedorDaRota(tela.acerto), grade->GetDataSet(),
                                      grade->VisibleColumns(), somar},
                                     DadosImpressao{USUARIO});
    if (!r.aviso.isEmpty()) {
        ui::MsgBox(QStringLiteral("Atenção"), r.aviso, ui::MsgIcon::Warning, ui::MsgButtons::Ok, &tela);
        return;
    }
    ShowReport(r.paginas);
}
