/*
 * Sets up a printer from the report's settings and paints a range of pages onto it: one printer
 * page per report page, each across the full paper rectangle. The preview calls PreparaImpressora,
 * then the print dialog, then ImprimeRelatorio, which reads the range the dialog left on the
 * printer.
 */
#include "report/ui/reportprint.h"
#include <QPainter>
#include <QPrinter>
#include "report/pagepainter.h"

void PreparaImpressora(QPrinter& printer, const PageModel& model)
{
    const ReportSettings& s = model.Settings();
    printer.setDocName(s.title);
    printer.setPageSize(QPageSize(s.paper));
    printer.setPageOrientation(s.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setFullPage(true);
    printer.setCopyCount(s.copies);
    printer.setFromTo(0, 0);
}

bool ImprimeRelatorio(QPrinter& printer, const PageModel& model)
{
    if (model.PageCount() == 0) return true;
    int first = 1, last = model.PageCount();
    // A fromPage of 0 means no range was chosen, and a toPage of 0 keeps the last page. A range of
    // 3–99 on a 5-page report prints pages 3 to 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    if (first > last) return true;
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRectF sheet = printer.paperRect(QPrinter::DevicePixel);
    for (int page = first; page <= last; ++page) {
        if (page > first) printer.newPage();
        PaintPage(painter, model, page, sheet);
    }
    return painter.end();
}
