#include "settlement/ui/imprimerelatorio.h"
#include <QCoreApplication>
#include <QScopeGuard>
#include "frame/session.h"
#include "report/ui/reportpreview.h"
#include "widgets/seams.h"

void ImprimeRelatorio(TfrmPrestacaoDeContas& tela, Relatorio relatorio)
{
    const auto progresso = [&tela](int feitas, int total) {
        tela.Gauge1->setMaximum(qMax(total, 1));
        tela.Gauge1->setValue(feitas);
        tela.Gauge1->setVisible(true);
        // repaint only: the screen takes no input while the report is built
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    Impressao r;
    {
        // the bar goes away whatever happens on the way (a statement that fails, for instance)
        auto fim = qScopeGuard([&tela] { tela.Gauge1->setVisible(false); });
        r = Imprime(relatorio, tela.acerto, DadosImpressao{USUARIO}, progresso);
    }
    if (!r.aviso.isEmpty()) {
        ui::MsgBox(QStringLiteral("Atenção"), r.aviso, ui::MsgIcon::Warning, ui::MsgButtons::Ok, &tela);
        return;
    }
    if (r.paginas.PageCount() > 0) ShowReport(r.paginas);
}
