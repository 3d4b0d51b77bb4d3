// The five settlement reports of a demo route written to PDF: the text read back from each page is
// the page model's, line by line. With RETAGUARDA_GRAB_DIR set the PDFs are kept there to be looked at.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include "report/pdfexport.h"
#include "settlement/calc/acerto.h"
#include "settlement/reports/relatorios.h"
#include "tests/report/pdftools.h"
#include "tests/settlement/acertodb.h"

namespace {

// The non-empty lines of a page with their blanks collapsed, from the model and from the PDF.
QStringList ModelLines(const PageModel& m, int page)
{
    QStringList lines;
    for (int line = 1; line <= m.LastLine(page); ++line)
        if (const QString t = m.LineText(page, line).simplified(); !t.isEmpty()) lines << t;
    return lines;
}
QStringList PdfLines(const QString& pageText)
{
    QStringList lines;
    for (const QString& line : pageText.split(QLatin1Char('\n')))
        if (const QString t = line.simplified(); !t.isEmpty()) lines << t;
    return lines;
}

} // namespace

TEST(RelatoriosPdf, EachReportOfADemoRouteReadsBackAsItsPageModel)
{
    acertodb::CarregaDemo();
    Acerto acerto;
    acerto.AbrirRotas();
    ASSERT_TRUE(acerto.SelecionaRota(5));  // cards, collections and expenses
    acerto.Pesquisar();
    const DadosImpressao dados{QStringLiteral("ANA PAULA FERREIRA"), QDateTime(QDate(2026, 12, 5), QTime(9, 30, 0))};

    QTemporaryDir tmp;
    const QString keep = qEnvironmentVariable("RETAGUARDA_GRAB_DIR");
    const QDir dir(keep.isEmpty() ? tmp.path() : keep);
    struct Case { Relatorio qual; const char* arquivo; int paginas; };
    for (const Case c : {Case{Relatorio::RelacaoDeFichas, "relacao-de-fichas", 2}, Case{Relatorio::Ficha, "ficha", 1},
                         Case{Relatorio::Despesas, "despesas", 1}, Case{Relatorio::PrestacaoDeContas, "prestacao-de-contas", 1},
                         Case{Relatorio::Cobrancas, "cobrancas", 1}}) {
        SCOPED_TRACE(c.arquivo);
        const PageModel m = Imprime(c.qual, acerto, dados).paginas;
        ASSERT_EQ(m.PageCount(), c.paginas);
        const QString path = dir.filePath(QLatin1String(c.arquivo) + QStringLiteral(".pdf"));
        QString error;
        ASSERT_TRUE(SalvarPdf(m, path, &error)) << error.toStdString();

        const QStringList pages = PdfPages(path);
        ASSERT_EQ(pages.size(), m.PageCount());
        for (int p = 1; p <= m.PageCount(); ++p) EXPECT_EQ(PdfLines(pages[p - 1]), ModelLines(m, p)) << "page " << p;
        EXPECT_TRUE(pages[0].contains(QStringLiteral("IMPRESSO POR: ANA PAULA FERREIRA")));
    }
}
