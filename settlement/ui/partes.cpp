/*
 * Builds the settlement screen's recurring widgets and its grids' column sets, so every tab draws
 * them alike. Each helper makes its widget fresh and leaves placing it to the caller. The
 * exceptions are Entrada, whose action is added to the given menu, and Tira, whose layout is
 * installed on the frame it returns. The column helpers only append columns to a grid, so what a
 * grid shows depends on the order they are called in.
 */
#include "settlement/ui/partes.h"
#include <QFrame>
#include <QHeaderView>
#include <QScrollBar>
#include "core/numberformat.h"
#include "frame/screenparts.h"

QWidget* Quadro(const QString& caption, QLabel* valor)
{
    return Rotulado(Rotulo(caption, nullptr), valor);
}

// `row` is an out-parameter. Its layout already belongs to the returned frame, so the caller adds
// its controls to `row` and places the frame.
QFrame* Tira(QHBoxLayout*& row)
{
    auto* f = new QFrame;
    f->setFrameShape(QFrame::StyledPanel);
    row = new QHBoxLayout(f);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(8);
    return f;
}

void LarguraDasColunas(DBGrid* grade)
{
    // The width is the header's total column width, plus the frame on both sides, plus the
    // vertical scroll bar's width, so the bar never covers the last column. Columns added after
    // this call are not counted, so call it once the columns are set.
    grade->setFixedWidth(grade->horizontalHeader()->length() + 2 * grade->frameWidth() +
                         grade->verticalScrollBar()->sizeHint().width());
}

QAction* Entrada(QMenu* menu, const QString& name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

QSplitter* Divisao(Qt::Orientation orientation, const QString& name, QWidget* primeiro, int parte1,
                   QWidget* segundo, int parte2)
{
    auto* d = new QSplitter(orientation);
    d->setObjectName(name);
    // With children not collapsible, dragging the handle can never shrink either part to nothing.
    d->setChildrenCollapsible(false);
    d->addWidget(primeiro);
    d->addWidget(segundo);
    // Extra room is shared in the ratio parte1:parte2. For example, 1 and 3 give the second part
    // three quarters of any growth.
    d->setStretchFactor(0, parte1);
    d->setStretchFactor(1, parte2);
    return d;
}

QProgressBar* Barra(const QString& name)
{
    auto* b = new QProgressBar;
    b->setObjectName(name);
    b->setTextVisible(false);
    b->setMaximumHeight(16);
    b->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: navy; }"));
    b->setVisible(false);
    return b;
}

QString Dinheiro(Money value) { return FormatMoney(QStringLiteral("##,##0.00"), value); }

QString Contagem(int count) { return FormatFloat(QStringLiteral("00"), count); }

void ColunasDoCliente(DBGrid* grade)
{
    grade->AddColumn(QStringLiteral("nome"), QStringLiteral("CLIENTE"), 167);
    grade->AddColumn(QStringLiteral("cidade"), QStringLiteral("CIDADE"), 197);
    grade->AddColumn(QStringLiteral("endereco"), QStringLiteral("ENDEREÇO"), 164);
    grade->AddColumn(QStringLiteral("bairro"), QStringLiteral("BAIRRO"), 126);
    grade->AddColumn(QStringLiteral("contato1"), QStringLiteral("CONTATO 1"), 98);
    grade->AddColumn(QStringLiteral("contato2"), QStringLiteral("CONTATO 2"), 90);
}

void ColunasDaCobranca(DBGrid* grade, int larguraFicha)
{
    grade->AddColumn(QStringLiteral("ficha"), QStringLiteral("FICHA"), larguraFicha);
    // VALOR and PEDIDO are given no width, so they take whatever AddColumn uses by default.
    grade->AddColumn(QStringLiteral("prestouconta"), QStringLiteral("VALOR"));
    grade->AddColumn(QStringLiteral("FORMA"), QStringLiteral("FORMA"), 99);
    grade->AddColumn(QStringLiteral("idPedido"), QStringLiteral("PEDIDO"));
    grade->AddColumn(QStringLiteral("dataCadastro"), QStringLiteral("DATA"), 115);
    // The customer's columns go last, after the card's own.
    ColunasDoCliente(grade);
}
