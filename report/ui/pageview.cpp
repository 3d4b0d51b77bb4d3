/*
 * Draws one page of the model as a white sheet, sized from the paper in the model's settings, the
 * widget's logical DPI and the zoom, with the current search hit filled in yellow under the text.
 * SetZoom resizes the widget to that sheet. HitRect and paintEvent map into the same rectangle at
 * the origin, so the highlight lines up with the painted characters.
 */
#include "report/ui/pageview.h"
#include <QPainter>
#include <cmath>
#include "report/pagepainter.h"

PageView::PageView(const PageModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(sizeHint());
}

QSizeF PageView::SheetSize(double zoom) const
{
    const QSizeF inches = PaperInches(model_.Settings());
    return QSizeF(inches.width() * logicalDpiX() * zoom, inches.height() * logicalDpiY() * zoom);
}

QSize PageView::sizeHint() const
{
    const QSizeF s = SheetSize(zoom_);
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

void PageView::SetPage(int page)
{
    page_ = page;
    update();
}

void PageView::SetZoom(double zoom)
{
    zoom_ = zoom;
    setFixedSize(sizeHint());
    update();
}

QRect PageView::HitRect(const SearchHit& hit) const
{
    if (!hit.Valid() || hit.page != page_) return {};
    const GridOnPaper grid = PlaceGrid(model_.Settings());
    const TextItem& t = model_.Page(hit.page).texts.at(hit.item);
    return SheetToDevice(grid.TextBox(t, hit.offset, hit.length), grid.paper, QRectF(QPointF(0, 0), SheetSize(zoom_)))
        .toAlignedRect();
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // An out-of-range page shows a blank sheet, including page 0, which is what the preview sets
    // for a report without pages.
    if (page_ < 1 || page_ > model_.PageCount()) return;
    const QRect hit = HitRect(highlight_);
    // The fill comes before PaintPage so the text is drawn over the highlight.
    if (!hit.isEmpty()) painter.fillRect(hit, QColor(255, 230, 0));
    PaintPage(painter, model_, page_, QRectF(QPointF(0, 0), SheetSize(zoom_)));
}
