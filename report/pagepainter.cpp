/*
 * Draws report pages in physical units: PlaceGrid turns a report's settings into inches on the
 * paper, GridOnPaper's boxes put lines and texts on that grid, SheetToDevice maps inches onto the
 * painter's sheet rectangle, and PaintPage draws the rules and then the texts. Letters are drawn
 * as glyph runs whose positions come from the grid, not from the font's own advances, so columns
 * line up at any resolution. The family is chosen once per process by ReportFontFamily; PaintPage
 * builds the raw fonts from it for each page.
 */
#include "report/pagepainter.h"
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <algorithm>

namespace {

constexpr double kMmPerInch = 25.4;
// The letters' em square is kept within the line's height, as a printer's characters are:
// wide sizes are drawn wider, not taller.
constexpr double kEmPerLine = 1.0;

QRawFont RawReportFont(bool bold)
{
    QFont font(ReportFontFamily());
    font.setBold(bold);
    // Without font merging, characters the family lacks are not drawn from another font with other
    // metrics.
    font.setStyleStrategy(QFont::NoFontMerging);
    return QRawFont::fromFont(font);
}

// Advance of a letter relative to the em (about 0.6 for these fonts).
double AdvancePerEm(QRawFont raw)
{
    // raw is a copy, so the caller's size is untouched; measuring at 1000 keeps the ratio precise,
    // and 0.6 stands in when there is no M or no positive advance.
    raw.setPixelSize(1000);
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("M"));
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    return advances.isEmpty() || advances[0].x() <= 0 ? 0.6 : advances[0].x() / 1000;
}

void DrawText(QPainter& painter, const TextItem& t, const QRectF& box, double cellWidth, const QRawFont& base)
{
    if (t.text.isEmpty()) return;
    QRawFont raw = base;
    // The em is the largest that fits both limits: the one that makes a letter's advance one cell
    // wide, and the line's height. A 30 px cell at advance 0.6 allows 50, but in a 40 px line the
    // em is 40.
    const double em = std::min(cellWidth / AdvancePerEm(base), box.height() * kEmPerLine);
    raw.setPixelSize(em);
    // Because the em never exceeds cellWidth / advance, stretch is at least 1: with the numbers
    // above, 30 / (0.6 × 40) = 1.25, so letters are drawn at em 40 and widened by the horizontal
    // scale.
    const double stretch = cellWidth / (AdvancePerEm(base) * em);  // >= 1
    const QList<quint32> glyphs = raw.glyphIndexesForString(t.text);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    // Positions are given before the scale: i × cellWidth / stretch becomes i × cellWidth after
    // it, so letter i starts exactly i cells from the box's left edge.
    for (int i = 0; i < glyphs.size(); ++i) positions.append(QPointF(i * cellWidth / stretch, 0));
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);

    const double ascent = raw.ascent(), descent = raw.descent();
    // Centres the font's ascent plus descent in the box's height and puts the baseline below the
    // ascent.
    const double baseline = box.top() + (box.height() - ascent - descent) / 2 + ascent;
    painter.save();
    // Translating first makes the horizontal scale stretch about the box's left edge instead of
    // moving the text.
    painter.translate(box.left(), baseline);
    painter.scale(stretch, 1);
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.restore();
}

}

QString ReportFontFamily()
{
    // Evaluated once on the first call; a font installed later is not seen.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        // Courier New: Liberation Mono's metric twin, on every Windows
        for (const char* name : {"Liberation Mono", "Courier New", "DejaVu Sans Mono"})
            if (families.contains(QLatin1String(name))) return QString::fromLatin1(name);
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

QSizeF PaperInches(const ReportSettings& s)
{
    const QSizeF size = QPageSize(s.paper).size(QPageSize::Inch);
    // Landscape swaps the paper's width and height.
    return s.portrait ? size : size.transposed();
}

GridOnPaper PlaceGrid(const ReportSettings& s)
{
    GridOnPaper g;
    g.paper = PaperInches(s);
    const double margin = s.marginMm / kMmPerInch;
    const double width = double(s.columns) / s.cpi;
    const double height = double(s.linesPerPage) / s.linesPerInch;
    // A grid that fits keeps scale 1; otherwise the tighter of the two ratios wins. Default
    // settings on A4: 96 / 12 = 8 in wide and 88 / 8 = 11 in tall, against 7.87 × 11.30 in inside
    // 5 mm margins, so scale = 7.87 / 8 ≈ 0.984.
    g.scale = std::min({1.0, (g.paper.width() - 2 * margin) / width, (g.paper.height() - 2 * margin) / height});
    g.origin = QPointF(margin, margin);
    // Both steps are scaled, so a reduced grid shrinks evenly; 1/12 in × 0.984 per column in the
    // example.
    g.columnWidth = g.scale / s.cpi;
    g.lineHeight = g.scale / s.linesPerInch;
    return g;
}

QRectF GridOnPaper::LineBox(int line) const
{
    return QRectF(origin.x(), origin.y() + (line - 1) * lineHeight, 0, lineHeight);
}

QRectF GridOnPaper::TextBox(const TextItem& t, int from, int count) const
{
    // A count of -1 means from `from` to the end of the text.
    if (count < 0) count = int(t.text.size()) - from;
    // `from` counts letters, each charWidth columns wide, so a part of a condensed text lands on
    // its own letters.
    const double left = origin.x() + (t.Left() + from * t.charWidth) * columnWidth;
    return QRectF(left, LineBox(t.line).top(), count * t.charWidth * columnWidth, lineHeight);
}

QRectF SheetToDevice(const QRectF& inches, const QSizeF& paper, const QRectF& sheet)
{
    // Each axis gets its own factor, so a sheet whose proportions differ from the paper's still
    // maps exactly.
    const double kx = sheet.width() / paper.width(), ky = sheet.height() / paper.height();
    return QRectF(sheet.left() + inches.left() * kx, sheet.top() + inches.top() * ky,
                  inches.width() * kx, inches.height() * ky);
}

void PaintPage(QPainter& painter, const PageModel& model, int page, const QRectF& sheet)
{
    const GridOnPaper grid = PlaceGrid(model.Settings());
    const ReportPage& p = model.Page(page);
    const double pxPerInch = sheet.width() / grid.paper.width();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // pxPerInch / 144 is half a point in device pixels: about 8.3 pixels at 1200 dpi.
    painter.setPen(QPen(Qt::black, std::max(1.0, pxPerInch / 144)));  // half a point, a pixel at least
    for (const RuleItem& r : p.rules) {
        const QRectF line = grid.LineBox(r.line);
        const double y = line.center().y();
        // A rule from column 1 to 96 spans 0 to 96 columns, the full width of the default grid.
        const QRectF inches(grid.origin.x() + r.Left() * grid.columnWidth, y,
                            (r.Right() - r.Left()) * grid.columnWidth, 0);
        const QRectF dev = SheetToDevice(inches, grid.paper, sheet);
        // The mapped rectangle has no height, so the rule is drawn along its top.
        painter.drawLine(QPointF(dev.left(), dev.top()), QPointF(dev.right(), dev.top()));
    }

    // Both raw fonts are built once per page rather than for every text.
    const QRawFont regular = RawReportFont(false), bold = RawReportFont(true);
    painter.setPen(Qt::black);
    for (const TextItem& t : p.texts) {
        const QRectF box = SheetToDevice(grid.TextBox(t), grid.paper, sheet);
        DrawText(painter, t, box, t.charWidth * grid.columnWidth * pxPerInch, t.Bold() ? bold : regular);
    }
    painter.restore();
}
