/*
 * Paints a square icon: a rounded tile with a vertical gradient from a lighter to a darker shade
 * of the colour, a darker outline, and the symbol centred in bold white.
 */
#include "frame/glyphs.h"
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QIcon ButtonGlyph(const QString& symbol, const QColor& color, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, color.lighter(135));
    g.setColorAt(1, color.darker(115));
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    p.fillPath(tile, g);
    p.setPen(QPen(color.darker(150), 1));
    p.drawPath(tile);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // A symbol longer than one character gets a smaller font: at size 40 it is 16 pixels instead
    // of 24.
    f.setPixelSize(symbol.size() > 1 ? size * 2 / 5 : size * 3 / 5);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, symbol);
    return QIcon(pm);
}
