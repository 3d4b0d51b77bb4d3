/*
 * Builds the captions and figures the route screens share. Each function returns a new parentless
 * label or widget that the caller puts in a layout.
 */
#include "routes/partesrota.h"
#include "frame/screenparts.h"

QLabel* Faixa(const QString& texto, const QString& name)
{
    auto* l = new QLabel(texto);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumHeight(20);
    l->setStyleSheet(QStringLiteral("background: navy; color: white; font-weight: bold;"));
    return l;
}

QLabel* Destaque(const QString& name, bool numero, const QString& texto)
{
    auto* l = new QLabel(texto);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    if (numero) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The minimum width of 100 keeps a number's column from shrinking as its text changes.
        l->setMinimumWidth(100);
    }
    return l;
}

QWidget* TotalRotulado(const QString& caption, QLabel* valor)
{
    auto* titulo = new QLabel(caption);
    titulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Rotulado places the caption with its value.
    return Rotulado(titulo, valor);
}
