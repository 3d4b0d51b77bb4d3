#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include "report/pagemodel.h"

class QPainter;

// Where a report's grid falls on the sheet, in inches from the sheet's top-left corner: columns at
// the report's pitch and lines at its line spacing from the top-left margin, the whole reduced to
// fit inside the margins when it is larger.
struct GridOnPaper {
    QSizeF paper;
    QPointF origin;          // top-left corner of column 1 on line 1
    double scale = 1;
    double columnWidth = 0;  // one column of the default size
    double lineHeight = 0;

    QRectF LineBox(int line) const;
    QRectF TextBox(const TextItem& t, int from = 0, int count = -1) const;
};
QSizeF PaperInches(const ReportSettings& settings);
GridOnPaper PlaceGrid(const ReportSettings& settings);

// Draws one page (numbered from 1) onto `sheet`, the whole sheet in the painter's device
// coordinates. Letters sit exactly on the grid, whatever the device's resolution.
void PaintPage(QPainter& painter, const PageModel& model, int page, const QRectF& sheet);

// A rectangle in inches on the sheet mapped onto the sheet's device rectangle.
QRectF SheetToDevice(const QRectF& inches, const QSizeF& paper, const QRectF& sheet);

// Liberation Mono when installed, else Courier New (Windows), else DejaVu Sans Mono, else the system's
// fixed-pitch font.
QString ReportFontFamily();
