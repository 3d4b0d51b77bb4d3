#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

// The buttons' pictures, drawn by the program: a rounded tile in the button's colour with a
// white symbol, so no image files travel with it.
QIcon ButtonGlyph(const QString& symbol, const QColor& color, int size = 40);
