/*
 * Writes a report to PDF: the file is opened, a QPdfWriter gets the report's paper and orientation
 * with no margins, and each page is painted through PaintPage onto the full page rectangle. A
 * failure to open the file, to start the painter or to finish writing is returned as false, with
 * its reason in error when one is given.
 */
#include "report/pdfexport.h"
#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include "report/pagepainter.h"

bool SalvarPdf(const PageModel& model, const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    const ReportSettings& s = model.Settings();
    QPdfWriter writer(&file);
    writer.setTitle(s.title);
    writer.setCreator(QCoreApplication::applicationName());
    // PaintPage places everything in inches, so the resolution sets only the precision of device
    // coordinates.
    writer.setResolution(1200);
    // Zero page margins make the sheet the whole paper; the report's own margin is applied by
    // PlaceGrid.
    writer.setPageLayout(QPageLayout(QPageSize(s.paper), s.portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                                     QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error) *error = QStringLiteral("Não foi possível gerar o PDF.");
        return false;
    }
    const QRectF sheet = writer.pageLayout().fullRectPixels(writer.resolution());
    for (int page = 1; page <= model.PageCount(); ++page) {
        // The writer already holds the first page, so a new one is added only before pages 2 on.
        if (page > 1) writer.newPage();
        PaintPage(painter, model, page, sheet);
    }
    painter.end();
    file.close();
    // Checked after close so that a failure while flushing the data still counts.
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}
