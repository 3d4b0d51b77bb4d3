/*
 * Gathers the route's reports into one preview: the stored closing's statement when the route has
 * one, then each of the four settlement reports that produced pages. JuntaRelatorios merges them
 * onto one character grid, rescaling reports printed at different characters per inch so each text
 * keeps its place on paper. The screen's button first refreshes the collections and then runs
 * ImprimeTudo through the ImprimirTudo opener.
 */
#include "settlement/ui/imprimetudo.h"
#include <QApplication>
#include <QBoxLayout>
#include <QScopeGuard>
#include <numeric>
#include "frame/screenparts.h"
#include "frame/session.h"
#include "report/ui/reportpreview.h"
#include "settlement/calc/fechamento.h"
#include "settlement/reports/extratofechamento.h"
#include "settlement/reports/paginas.h"
#include "settlement/reports/relatorios.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

namespace {

// A column of a grid `k` times finer: the same place on paper.
int Fina(int coluna, int k) { return coluna < 1 ? coluna : (coluna - 1) * k + 1; }

} // namespace

PageModel JuntaRelatorios(const QString& titulo, const QList<PageModel>& relatorios)
{
    if (relatorios.isEmpty()) return {};
    ReportSettings s = relatorios.first().Settings();
    s.title = titulo;
    // cpi becomes the least common multiple of all reports' cpi: 10 and 12 give 60, so every
    // report's columns grow by a whole factor k, here 6 and 5.
    for (const PageModel& m : relatorios) s.cpi = std::lcm(s.cpi, m.Settings().cpi);
    s.columns = 0;
    // The width is the widest report on the new grid: 80 columns at 10 cpi with k = 6 give 480.
    for (const PageModel& m : relatorios) s.columns = std::max(s.columns, m.Settings().columns * (s.cpi / m.Settings().cpi));
    PageModel junto(s);
    for (const PageModel& m : relatorios) {
        const int k = s.cpi / m.Settings().cpi;
        for (int p = 1; p <= m.PageCount(); ++p) {
            ReportPage& pagina = junto.AddPage();
            // Each page of each report becomes one page of its own, in list order, with its texts
            // and rules copied and rescaled.
            for (TextItem t : m.Page(p).texts) {
                // a left-aligned text starts at its column, the others end or centre on it
                t.column = t.align == Alinhamento::Esquerda ? Fina(t.column, k) : t.column * k;
                t.charWidth *= k;
                pagina.texts << t;
            }
            for (RuleItem r : m.Page(p).rules) {
                // A rule's start is placed like left-aligned text and its end is scaled as an end
                // position; with k = 6, columns 1 to 80 become 1 to 480.
                r.first = Fina(r.first, k);
                r.last *= k;
                pagina.rules << r;
            }
        }
    }
    return junto;
}

void ImprimeTudo(TfrmPrestacaoDeContas& tela)
{
    Acerto& acerto = tela.acerto;
    // With no route searched there is nothing to print.
    if (!acerto.TemRota()) return;
    const DadosImpressao dados{USUARIO};
    QList<PageModel> relatorios;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait cursor is restored when the block ends, also when a report throws.
        const auto fim = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        if (const std::optional<Fechamento> f = FechamentoAtual(acerto.qryLista.GetConnection(), acerto.RotaCod()))
            relatorios << ExtratoDoFechamento(*f, relatorios::VendedorDaRota(acerto), dados);
        for (Relatorio r : {Relatorio::PrestacaoDeContas, Relatorio::Cobrancas, Relatorio::Despesas,
                            Relatorio::RelacaoDeFichas}) {
            Impressao i = Imprime(r, acerto, dados);
            // Reports that built no pages are left out of the merge.
            if (i.paginas.PageCount() > 0) relatorios << i.paginas;
        }
    }
    ShowReport(JuntaRelatorios(QStringLiteral("Relatórios da Rota %1").arg(acerto.RotaCod()), relatorios));
}

void TfrmPrestacaoDeContas::MontaImprimirTudo()
{
    btnImprimirTudo = BotaoFigura(Panel1, QStringLiteral("btnImprimirTudo"), QStringLiteral("Imprimir tudo"),
                                  QStringLiteral("imprimir"), 110);
    btnImprimirTudo->setToolTip(QStringLiteral("IMPRIMIR TODOS OS RELATÓRIOS DA ROTA"));
    // beside Sair, at the end of the top bar
    auto* barra = static_cast<QBoxLayout*>(Panel1->layout());
    // Inserting at count() - 1 puts the button before the bar's last item.
    barra->insertWidget(barra->count() - 1, btnImprimirTudo);
    // the collections are printed as they stand now, as by the COBRANÇAS tab's button
    ui::OnClick(btnImprimirTudo, this, [this] {
        if (!aberturas.ImprimirTudo || !acerto.TemRota()) return;
        acerto.Cobranca();
        FormataNumeroQuery();
        MostraCobrancas();
        aberturas.ImprimirTudo(*this);
    });
}
