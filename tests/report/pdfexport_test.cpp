/*
 * Exports report page models to PDF with SalvarPdf and reads them back through the pdftotext
 * helpers. The first test compares the page count and the words of each line with the model. The
 * second measures word boxes in points against the columns, the pitch and the 5 mm margins. The
 * third checks that writing into a folder that does not exist fails with an error message.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include "report/pdfexport.h"
#include "tests/report/pdftools.h"
#include "tests/report/samplereport.h"

namespace {

// Splitting on runs of whitespace and joining with one blank makes the comparison ignore the
// spacing that -layout chooses.
QStringList Words(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The non-empty lines of a page with their blanks collapsed, from the model and from the PDF.
QStringList ModelLines(const PageModel& m, int page)
{
    QStringList lines;
    // Blank lines are dropped here and in PdfLines, so only the order of the non-empty lines has
    // to agree.
    for (int line = 1; line <= m.LastLine(page); ++line)
        if (const QStringList w = Words(m.LineText(page, line)); !w.isEmpty()) lines << w.join(QLatin1Char(' '));
    return lines;
}
QStringList PdfLines(const QString& pageText)
{
    QStringList lines;
    for (const QString& line : pageText.split(QLatin1Char('\n')))
        if (const QStringList w = Words(line); !w.isEmpty()) lines << w.join(QLatin1Char(' '));
    return lines;
}

constexpr double kPt = 72;            // points per inch
// 5 mm in points: 5 / 25.4 × 72 ≈ 14.17.
constexpr double kMargin = 5 / 25.4 * kPt;

}

TEST(PdfExport, PagesAndTextMatchThePageModel)
{
    const PageModel m = SampleReport();
    ASSERT_EQ(m.PageCount(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fichas.pdf"));
    QString error;
    ASSERT_TRUE(SalvarPdf(m, path, &error)) << qPrintable(error);

    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(PdfLines(pages[p - 1]), ModelLines(m, p)) << "page " << p;
    EXPECT_TRUE(pages[0].contains(QStringLiteral("PÁGINA 1 de 3")));
}

TEST(PdfExport, FullWidthLinesFitThePageAtTheirPitch)
{
    struct Case { int columns; int cpi; };
    // 136 columns at 20 cpi need 6.8 in (489.6 pt), and 96 columns at 12 cpi need 8 in (576 pt).
    // Either width is cut to the room between the margins when the page is narrower.
    for (const Case c : {Case{136, 20}, Case{96, 12}}) {
        TextReport r({.columns = c.columns, .cpi = c.cpi});
        r.Abrir();
        r.Imp(1, 1, QString(c.columns, QLatin1Char('X')));
        r.ImpD(88, c.columns, QStringLiteral("FIM"), Fonte::B17);
        r.ImpD(50, c.columns, QString(80, QLatin1Char('Y')), Fonte::C17);
        const PageModel& m = r.Fechar();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("largura.pdf"));
        ASSERT_TRUE(SalvarPdf(m, path));

        const PdfBoxes boxes = PdfWordBoxes(path);
        // The three words are taken in the order pdftotext lists them: the X line, the Y run and
        // FIM.
        ASSERT_EQ(boxes.words.size(), 3) << c.columns;
        const PdfWord& full = boxes.words[0];
        const PdfWord& condensed = boxes.words[1];
        const PdfWord& end = boxes.words[2];
        // At its pitch the line is columns/cpi inches wide, reduced only if the margins leave less.
        const double room = boxes.pageWidth - 2 * kMargin;
        const double expected = std::min(double(c.columns) / c.cpi * kPt, room);
        EXPECT_NEAR(full.xMin, kMargin, 0.5) << c.columns;
        EXPECT_NEAR(full.xMax - full.xMin, expected, 1.0) << c.columns;
        EXPECT_LE(full.xMax, boxes.pageWidth - kMargin + 0.5) << c.columns;
        // Right-aligned text ends where the full line ends, condensed text at its own pitch.
        const double scale = expected / (double(c.columns) / c.cpi * kPt);
        EXPECT_NEAR(condensed.xMax, full.xMax, 1.0) << c.columns;
        EXPECT_NEAR(condensed.xMax - condensed.xMin, 80.0 / 17 * kPt * scale, 1.0) << c.columns;
        EXPECT_EQ(end.text, QStringLiteral("FIM"));
        EXPECT_NEAR(end.xMax, full.xMax, 1.0) << c.columns;
        EXPECT_LE(end.yMax, boxes.pageHeight - kMargin + 0.5) << c.columns;
        EXPECT_GT(end.yMin, boxes.pageHeight * 0.9) << c.columns;
    }
}

TEST(PdfExport, UnwritablePathIsReported)
{
    const PageModel m = SampleReport();
    QString error;
    EXPECT_FALSE(SalvarPdf(m, QStringLiteral("/nonexistent-folder/x.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
}
