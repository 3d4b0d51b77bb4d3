/*
 * Factory functions that create, name and style the buttons, captions, menus, grids, look-up lists
 * and queries every screen lays out with. Each returns a new object, parented when a parent or
 * owner is given, and leaves placing it to the caller. Several build on one another: BotaoFigura
 * on BotaoTexto, and Rotulado, LinhaDeTotal and Faixa on Rotulo.
 */
#include "frame/screenparts.h"
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include "data/query.h"
#include "frame/figuras.h"
#include "widgets/dbgrid.h"
#include "widgets/dblookupcombobox.h"

QToolButton* BotaoTexto(QWidget* parent, const QString& name, const QString& caption, int minWidth)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The height is at least 30 pixels, and the width at least the caller's minimum.
    b->setMinimumSize(minWidth, 30);
    return b;
}

QToolButton* BotaoFigura(QWidget* parent, const QString& name, const QString& caption, const QString& figura,
                         int minWidth)
{
    auto* b = BotaoTexto(parent, name, caption, minWidth);
    b->setIcon(Figura(figura));
    b->setIconSize(QSize(22, 22));
    // This replaces the text-only style that BotaoTexto set, so the picture shows beside the
    // caption.
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

QMenu* MenuDaGrade(QAbstractItemView* grid, const QString& name)
{
    // a data grid has its menu already (with the export entry): the screen's entries go into it
    if (auto* grade = qobject_cast<DBGrid*>(grid)) {
        // The grid's existing menu is renamed and returned, so the caller's entries are added to
        // the menu the grid already shows.
        QMenu* menu = grade->Menu();
        menu->setObjectName(name);
        return menu;
    }
    // Any other view gets a new menu owned by the grid. It pops up at the clicked point, mapped
    // from viewport to screen coordinates.
    auto* menu = new QMenu(grid);
    menu->setObjectName(name);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint& pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
    return menu;
}

QAction* ItemDeMenu(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// Captions are bold everywhere, over their box or beside it (Rotulo): one style on every screen.
QWidget* Rotulado(const QString& caption, QWidget* box) { return Rotulado(Rotulo(caption, nullptr), box); }

QWidget* Rotulado(QLabel* caption, QWidget* box)
{
    // The wrapper is created without a parent; adding it to a layout gives it one.
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    // With the buddy set, the caption's mnemonic moves focus to the box, and
    // TfrmCadastro::ObrigatoriosPreenchidos can find the caption that belongs to a box.
    caption->setBuddy(box);
    l->addWidget(caption);
    l->addWidget(box);
    return w;
}

QLabel* Rotulo(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QWidget* Periodo(QWidget* parent, QWidget* inicio, QWidget* fim)
{
    auto* periodo = new QWidget(parent);
    auto* l = new QHBoxLayout(periodo);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(inicio);
    l->addWidget(new QLabel(QStringLiteral("a"), periodo));
    l->addWidget(fim);
    return periodo;
}

QLabel* LinhaDeTotal(QBoxLayout* corpo, QWidget* parent, const QString& caption, const QString& name)
{
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(Rotulo(caption, parent));
    // The total is itself a bold Rotulo with empty text, for the screen to fill.
    auto* total = Rotulo(QString(), parent);
    total->setObjectName(name);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setMinimumWidth(110);
    total->setStyleSheet(QStringLiteral("color: navy"));
    linha->addWidget(total);
    corpo->addLayout(linha);
    return total;
}

QLabel* Faixa(const QString& text, QWidget* parent, const QString& name)
{
    QLabel* l = Rotulo(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    // Without auto-fill, a label does not paint the Window colour set below.
    l->setAutoFillBackground(true);
    QPalette azul = l->palette();
    azul.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    azul.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(azul);
    l->setMinimumHeight(20);
    return l;
}

DBLookupComboBox* Lista(QWidget* parent, const QString& name, DataSource* list, const QString& key,
                        const QString& shown, DataSource* source, const QString& field)
{
    auto* l = new DBLookupComboBox(parent);
    l->setObjectName(name);
    l->SetListSource(list);
    l->SetKeyField(key);
    l->SetListField(shown);
    // Without a source, the list only picks a value and is bound to no field; `field` is then
    // ignored.
    if (source) {
        l->SetDataField(field);
        l->SetDataSource(source);
    }
    return l;
}

Query* Consulta(QObject* owner, const QString& name, std::initializer_list<const char*> lines)
{
    auto* q = new Query(owner);
    q->setObjectName(name);
    // Lines are appended as UTF-8 text in the order given.
    for (const char* l : lines) q->SQL.Add(QString::fromUtf8(l));
    return q;
}

QLabel* Valor(const QString& name, QWidget* parent)
{
    // Starts at "0,00", written with a decimal comma.
    auto* l = new QLabel(QStringLiteral("0,00"), parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold; background: white;"
                                    " border: 1px solid #a0a0a0; padding: 1px 4px;"));
    l->setMinimumWidth(110);
    return l;
}

DBGrid* Grade(const QString& name, DataSource* source, std::initializer_list<GridColumn> columns)
{
    auto* g = new DBGrid;
    g->setObjectName(name);
    const QFontMetrics titulo = g->horizontalHeader()->fontMetrics();
    // A negative width is passed as -1. Any other width is raised to fit the header title plus 12
    // pixels: a width of 40 with a 60-pixel title gives 72.
    for (const GridColumn& c : columns)
        g->AddColumn(c.field, c.title, c.width < 0 ? -1 : std::max(c.width, titulo.horizontalAdvance(c.title) + 12));
    g->SetDataSource(source);
    return g;
}
