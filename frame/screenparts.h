#pragma once
#include <QLabel>
#include <QString>
#include <QToolButton>
#include <initializer_list>
#include "widgets/dbgridmodel.h"

class DataSource;
class Query;
class QBoxLayout;
class QAbstractItemView;
class QAction;
class QMenu;
class DBLookupComboBox;
class DBGrid;

// Building blocks every screen lays out with, so each screen only says what goes where.

// A toolbar button with its caption only, named.
QToolButton* BotaoTexto(QWidget* parent, const QString& name, const QString& caption, int minWidth = 72);
// A toolbar button with its picture (frame/figuras.h) beside the caption.
QToolButton* BotaoFigura(QWidget* parent, const QString& name, const QString& caption, const QString& figura,
                         int minWidth = 72);
// A caption over its box (the caption's buddy), as one widget for a layout cell.
QWidget* Rotulado(const QString& caption, QWidget* box);
QWidget* Rotulado(QLabel* caption, QWidget* box);
// A bold caption.
QLabel* Rotulo(const QString& text, QWidget* parent);
// A bar of white bold text on navy that heads a part of a screen ("PRODUTOS DO KIT").
// Two boxes of a period side by side, "a" between them: one widget for a layout cell.
QWidget* Periodo(QWidget* parent, QWidget* inicio, QWidget* fim);

QLabel* Faixa(const QString& text, QWidget* parent, const QString& name = {});
// A line under a list with a total at its right: the caption, then the named label, right-aligned
// and navy, that the screen fills. Returns the label.
QLabel* LinhaDeTotal(QBoxLayout* corpo, QWidget* parent, const QString& caption, const QString& name);
// A grid's pop-up menu, named, shown where the grid is right-clicked; and a named entry of it.
// A DBGrid's menu ends with the grid's own "Exportar para planilha…".
QMenu* MenuDaGrade(QAbstractItemView* grid, const QString& name);
QAction* ItemDeMenu(QMenu* menu, const QString& name, const QString& caption);
// A figure's value: navy, bold, right-aligned in a sunken box, named; "0,00" until it is set.
QLabel* Valor(const QString& name, QWidget* parent = nullptr);
// A read-only grid over `source`, named, with its columns (field, title, width; a title is never
// cut).
DBGrid* Grade(const QString& name, DataSource* source, std::initializer_list<GridColumn> columns);
// A statement of the screen, named, with its lines (more are added when it is run).
Query* Consulta(QObject* owner, const QString& name, std::initializer_list<const char*> lines = {});
// A look-up list that shows `shown` of the list's rows and stands for their `key`; bound to a
// field of a record when `source` is given.
DBLookupComboBox* Lista(QWidget* parent, const QString& name, DataSource* list, const QString& key,
                        const QString& shown, DataSource* source = nullptr, const QString& field = {});
