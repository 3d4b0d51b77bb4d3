/*
 * Drives the report preview window as a user would. Each fixture test builds a ReportPreview over
 * the sample report, shows and activates it, then clicks buttons, presses keys and sets widgets
 * found by object name, checking the current page, the zoom, the search hit and the status text.
 * Saving to PDF and printing go through the AskPdfPath and AskPrinter hooks, which the tests
 * replace so that no dialog opens and the output lands in a temporary directory, where its pages
 * are counted. The last test reaches the modal preview that ShowReport opens through a scripted
 * modal helper.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QAbstractButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include "report/ui/pageview.h"
#include "report/ui/reportpreview.h"
#include "tests/report/pdftools.h"
#include "tests/report/samplereport.h"
#include "widgets/scriptedui.h"

namespace {

// Looks up a child by object name and type; a missing or differently typed child records a
// non-fatal failure naming it and returns null.
template <typename T>
T* Child(QWidget& w, const char* name)
{
    T* child = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

void Click(QWidget& w, const char* name)
{
    QTest::mouseClick(Child<QAbstractButton>(w, name), Qt::LeftButton);
}

class ReportPreviewTest : public ::testing::Test {
protected:
    // Each test gets a fresh preview of the sample report; the ASSERT stops the test if the window
    // never becomes active, since the keyboard steps below depend on it.
    void SetUp() override
    {
        preview = std::make_unique<ReportPreview>(SampleReport());
        preview->resize(1000, 800);
        preview->show();
        preview->activateWindow();   // keyboard shortcuts work in the active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
    }
    std::unique_ptr<ReportPreview> preview;
};

}

TEST_F(ReportPreviewTest, OpensAtFullSizeOnTheFirstPage)
{
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Relação de Fichas"));
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_EQ(preview->Zoom(), 1.0);
    EXPECT_EQ(Child<QComboBox>(*preview, "cmbZoom")->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(Child<QLabel>(*preview, "lblTotalPaginas")->text(), QStringLiteral("de 3"));
    // At 100 % an A4 sheet is as large on the screen as on paper.
    const PageView* view = Child<PageView>(*preview, "pagPreview");
    // 8.27 inches is the A4 width, so at 100 % the view is that many inches times the screen's
    // logical dots per inch, within two pixels; at 96 dpi that is about 794 pixels.
    EXPECT_NEAR(view->width(), 8.27 * view->logicalDpiX(), 2);
    // On the first page there is no earlier page, so this button starts disabled.
    EXPECT_FALSE(Child<QAbstractButton>(*preview, "btnAnterior")->isEnabled());
}

TEST_F(ReportPreviewTest, NavigatesBetweenPages)
{
    struct Step { const char* button; int page; };
    // Each step names the page expected after one click; the third btnProxima, already on page 3,
    // checks that the page stays at the last one, and the spin box must follow every move.
    const Step steps[] = {{"btnProxima", 2}, {"btnProxima", 3}, {"btnProxima", 3}, {"btnAnterior", 2},
                          {"btnPrimeira", 1}, {"btnUltima", 3}};
    for (const Step& s : steps) {
        Click(*preview, s.button);
        EXPECT_EQ(preview->CurrentPage(), s.page) << s.button;
        EXPECT_EQ(Child<QSpinBox>(*preview, "spnPagina")->value(), s.page) << s.button;
    }
    // Having ended on the last page, both forward buttons are disabled.
    EXPECT_FALSE(Child<QAbstractButton>(*preview, "btnProxima")->isEnabled());
    EXPECT_FALSE(Child<QAbstractButton>(*preview, "btnUltima")->isEnabled());

    // Setting the spin box directly also changes the page; PageDown then moves one page forward
    // and Ctrl+Home returns to the first.
    Child<QSpinBox>(*preview, "spnPagina")->setValue(2);
    EXPECT_EQ(preview->CurrentPage(), 2);
    QTest::keyClick(preview.get(), Qt::Key_PageDown);
    EXPECT_EQ(preview->CurrentPage(), 3);
    QTest::keyClick(preview.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_EQ(Child<PageView>(*preview, "pagPreview")->Page(), 1);
}

TEST_F(ReportPreviewTest, ZoomsInStepsAndToTheWindow)
{
    PageView* view = Child<PageView>(*preview, "pagPreview");
    // Width at 100 %, the base for the zoomed widths below.
    const int fullWidth = view->width();
    // One step up takes 1.0 to 1.25, and two steps down from there reach 0.75.
    Click(*preview, "btnZoomMais");
    EXPECT_EQ(preview->Zoom(), 1.25);
    EXPECT_NEAR(view->width(), fullWidth * 1.25, 2);
    EXPECT_EQ(Child<QComboBox>(*preview, "cmbZoom")->currentText(), QStringLiteral("125%"));
    Click(*preview, "btnZoomMenos");
    Click(*preview, "btnZoomMenos");
    EXPECT_EQ(preview->Zoom(), 0.75);

    QComboBox* zoom = Child<QComboBox>(*preview, "cmbZoom");
    const int whole = zoom->findText(QStringLiteral("Página inteira"));
    ASSERT_GE(whole, 0);
    zoom->setCurrentIndex(whole);
    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice, so
    // the test emits it to run the handler that fits the page.
    emit zoom->activated(whole);
    // The fitted page must not be taller than the scroll area, and at this window size that needs
    // less than 75 %.
    const QSize room = preview->findChild<QWidget*>(QStringLiteral("scrPagina"))->size();
    EXPECT_LE(view->height(), room.height());
    EXPECT_LT(preview->Zoom(), 0.75);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("Página inteira"));
    // The fitted zoom follows the window.
    const double fitted = preview->Zoom();
    // A taller window gives more room, so the fitted zoom grows without the entry being chosen
    // again.
    preview->resize(1000, 1200);
    EXPECT_GT(preview->Zoom(), fitted);

    // Twenty clicks are more than enough to reach the top, so the zoom must stop at 4.0 and the
    // plus button turn disabled.
    for (int i = 0; i < 20; ++i) Click(*preview, "btnZoomMais");
    EXPECT_EQ(preview->Zoom(), 4.0);
    EXPECT_FALSE(Child<QAbstractButton>(*preview, "btnZoomMais")->isEnabled());
}

TEST_F(ReportPreviewTest, SearchGoesToEachOccurrence)
{
    QLineEdit* box = Child<QLineEdit>(*preview, "edtPesquisa");
    // Typed without the accent; Return runs the search and the first match is on page 3.
    QTest::keyClicks(box, QStringLiteral("agua 18"));   // found without regard to accents
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(preview->CurrentPage(), 3);
    const SearchHit hit = preview->CurrentHit();
    ASSERT_TRUE(hit.Valid());
    EXPECT_EQ(preview->Model().Page(3).texts[hit.item].text.mid(hit.offset, hit.length), QStringLiteral("ÁGUA 18"));
    EXPECT_FALSE(Child<PageView>(*preview, "pagPreview")->HitRect(hit).isEmpty());

    box->setText(QStringLiteral("página"));
    // Each click goes to the next occurrence after the current hit; ending back on page 1 shows
    // the search wraps after the last page.
    for (int expected : {1, 2, 3, 1}) {
        Click(*preview, "btnPesquisar");
        EXPECT_EQ(preview->CurrentPage(), expected);
    }
    // A failed search leaves the page where it was and reports in the status label.
    box->setText(QStringLiteral("inexistente"));
    Click(*preview, "btnPesquisar");
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_TRUE(Child<QLabel>(*preview, "lblStatus")->text().startsWith(QStringLiteral("Texto não encontrado")));
}

TEST_F(ReportPreviewTest, SavesAsPdf)
{
    QTemporaryDir dir;
    // The path is given without an extension, so the file is read back under path plus .pdf.
    const QString path = dir.filePath(QStringLiteral("relacao"));   // the extension is added
    // Stands in for the save dialog and returns the chosen path.
    preview->AskPdfPath = [&] { return path; };
    Click(*preview, "btnPdf");
    EXPECT_EQ(PdfPages(path + QStringLiteral(".pdf")).size(), 3);
    EXPECT_TRUE(preview->StatusText().startsWith(QStringLiteral("PDF salvo em")));

    // An empty path means the save was abandoned: nothing is written, so the directory still holds
    // one file.
    preview->AskPdfPath = [] { return QString(); };   // the user gave up
    Click(*preview, "btnPdf");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(ReportPreviewTest, PrintsTheChosenPages)
{
    QTemporaryDir dir;
    struct Case { int from, to; int pages; };
    // From 0 to 0 sets no range and prints all three pages; 2 to 3 prints two; 3 to 9 reaches past
    // the last page and yields only page 3.
    for (const Case c : {Case{0, 0, 3}, Case{2, 3, 2}, Case{3, 9, 1}}) {
        const QString path = dir.filePath(QStringLiteral("impressao-%1-%2.pdf").arg(c.from).arg(c.to));
        // Stands in for the print dialog: it checks what the preview set on the printer, sends the
        // output to a PDF file and accepts by returning true.
        preview->AskPrinter = [&](QPrinter& printer) {
            EXPECT_EQ(printer.docName(), QStringLiteral("Relação de Fichas"));
            EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            if (c.from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(c.from, c.to);
            }
            return true;
        };
        Click(*preview, "btnImprimir");
        EXPECT_EQ(PdfPages(path).size(), c.pages) << c.from << "-" << c.to;
    }
    bool asked = false;
    // Returning false is a cancelled dialog; the hook must still be called, and no fourth file may
    // appear.
    preview->AskPrinter = [&](QPrinter&) { asked = true; return false; };   // the dialog was cancelled
    Click(*preview, "btnImprimir");
    EXPECT_TRUE(asked);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST(ShowReport, OpensTheFinishedReportInTheModalPreview)
{
    ui::ScriptedModal modal;
    int pages = 0;
    QString firstLine;
    // The callback runs on the dialog that ShowReport opens, reads its model and closes it with
    // btnFechar so that ShowReport returns.
    modal.Drive([&](QDialog* d) {
        auto* preview = qobject_cast<ReportPreview*>(d);
        ASSERT_NE(preview, nullptr);
        pages = preview->Model().PageCount();
        firstLine = preview->Model().LineText(1, 1);
        EXPECT_EQ(preview->CurrentPage(), 1);
        Click(*preview, "btnFechar");
    });
    ShowReport(SampleReport());
    EXPECT_EQ(modal.Opened(), std::vector<QString>{QStringLiteral("frmPreview")});
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(firstLine, QStringLiteral("RELAÇÃO DE PRODUTOS PÁGINA 1 de 3"));

    // A TextReport closed without Abrir has nothing to show, so no dialog opens and the count
    // stays at one.
    ShowReport(TextReport().Fechar());   // a report never opened has nothing to show
    EXPECT_EQ(modal.Count(), 1);
}
