/*
 * Builds a 200-line expense listing through TextReport with a header callback and checks the
 * finished PageModel page by page. The second test saves the same listing with SalvarPdf and reads
 * it back through pdftotext. It then inspects the running process: the application object must not
 * be a QApplication. Where /proc/self/maps can be read, neither the Qt Widgets nor the Qt
 * PrintSupport library may be mapped.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include "core/numberformat.h"
#include "report/pdfexport.h"
#include "report/textreport.h"
#include "tests/report/pdftools.h"

// Reports are built, finished and written to PDF by a program without widgets (this executable
// links neither Qt Widgets nor the test support that makes a QApplication).

namespace {

constexpr int kDespesas = 200;   // 83 body lines a page: three pages

// Three-digit zero padding gives every label the same width; for example, 7 becomes DESPESA 007.
QString Detalhe(int n)
{
    return QStringLiteral("DESPESA %1").arg(n, 3, 10, QLatin1Char('0'));
}

// An expense listing in the narrow layout: a five-line header, the body from line 6.
PageModel ExpenseListing()
{
    TextReport r({.title = QStringLiteral("Despesas"), .columns = 96, .cpi = 12, .firstBodyLine = 6});
    r.OnNewPage = [](TextReport& s, int pagina) {
        s.ImpC(1, 48, QStringLiteral("RELAÇÃO DE DESPESAS"), Fonte::B12);
        // &page& is a token that the finished model shows as the page count, e.g. PÁGINA 2 de 3.
        s.ImpD(1, 96, QStringLiteral("PÁGINA %1 de &page&").arg(pagina), Fonte::C20);
        s.ImpD(3, 96, QStringLiteral("IMPRESSO POR: MARIA"), Fonte::C20);
        s.ImpF(4, 1, QStringLiteral("DATA"), Fonte::B17);
        s.ImpD(4, 96, QStringLiteral("VALOR"), Fonte::B17);
        s.ImpF(5, 1, traco);
    };
    r.Abrir();
    Money total;
    for (int n = 1; n <= kDespesas; ++n) {
        r.ImpF(r.linha, 1, Detalhe(n), Fonte::C17);
        r.ImpVal(r.linha, 80, QStringLiteral("##,##0.00"), Money::fromDouble(10), Fonte::C17);
        total += Money::fromDouble(10);
        r.Avanca();
    }
    r.ImpF(r.linha, 1, traco2);
    r.Avanca();
    r.ImpD(r.linha, 96, FormatMoney(QStringLiteral("TOTAL ##,##0.00"), total), Fonte::B17);
    return r.Fechar();   // the report object goes; its pages stay with the caller
}

}

TEST(HeadlessReport, MultiPageReportIsFinishedIntoItsPageModel)
{
    const PageModel m = ExpenseListing();
    ASSERT_EQ(m.PageCount(), 3);
    QStringList body;   // the expenses in the order they were printed, across the pages
    for (int p = 1; p <= m.PageCount(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(m.LineText(p, 1), QStringLiteral("RELAÇÃO DE DESPESAS PÁGINA %1 de 3").arg(p));
        EXPECT_EQ(m.LineText(p, 3), QStringLiteral("IMPRESSO POR: MARIA"));
        EXPECT_EQ(m.LineText(p, 5), QString(96, QLatin1Char('-')));
        for (const TextItem& t : m.Page(p).texts) {
            EXPECT_FALSE(t.text.contains(QStringLiteral("&page&"))) << qPrintable(t.text);
            EXPECT_LE(t.line, 88);
            if (t.text.startsWith(QStringLiteral("DESPESA "))) {
                EXPECT_GE(t.line, 6) << qPrintable(t.text);
                body << t.text;
            }
        }
    }
    QStringList expected;
    for (int n = 1; n <= kDespesas; ++n) expected << Detalhe(n);
    EXPECT_EQ(body, expected);
    // The page break falls between expenses 83 and 84: the last line of page 1 and the first body
    // line of page 2.
    EXPECT_EQ(m.LineText(1, 88), Detalhe(83) + QStringLiteral("     10,00"));
    EXPECT_EQ(m.LineText(2, 6), Detalhe(84) + QStringLiteral("     10,00"));
    EXPECT_EQ(m.LineText(3, 40), QString(96, QLatin1Char('=')));
    EXPECT_EQ(m.LineText(3, 41), QStringLiteral("TOTAL 2.000,00"));
}

TEST(HeadlessReport, WritesThePdfWithoutWidgets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("despesas.pdf"));
    QString error;
    ASSERT_TRUE(SalvarPdf(ExpenseListing(), path, &error)) << qPrintable(error);
    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains(QStringLiteral("PÁGINA 3 de 3")));

    EXPECT_STRNE(QCoreApplication::instance()->metaObject()->className(), "QApplication");
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        const QByteArray loaded = maps.readAll();
        EXPECT_FALSE(loaded.contains("libQt6Widgets")) << "Qt Widgets was loaded";
        EXPECT_FALSE(loaded.contains("libQt6PrintSupport")) << "Qt PrintSupport was loaded";
    }
}
