/*
 * Takes the application palette and, in the Disabled group only, sets dark text and a light grey
 * base, then installs it application-wide.
 */
#include "widgets/appearance.h"
#include <QApplication>
#include <QPalette>

void AplicaAparencia()
{
    QPalette p = QApplication::palette();
    const QColor texto(0x20, 0x20, 0x20);
    const QColor fundo(0xEE, 0xEE, 0xEE);
    p.setColor(QPalette::Disabled, QPalette::Text, texto);
    p.setColor(QPalette::Disabled, QPalette::WindowText, texto);
    p.setColor(QPalette::Disabled, QPalette::Base, fundo);
    QApplication::setPalette(p);
}
