#pragma once
#include "frame/screenparts.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <initializer_list>
#include "core/money.h"
#include "widgets/dbgrid.h"

// The settlement screen's recurring pieces.

// A figure: its bold caption over its value.
QWidget* Quadro(const QString& caption, QLabel* valor);
// A strip of controls in a row (the tabs' top and bottom strips).
QFrame* Tira(QHBoxLayout*& row);
// Makes a grid beside another as wide as its columns, so none is cut.
void LarguraDasColunas(DBGrid* grade);
// A named entry of a context menu.
QAction* Entrada(QMenu* menu, const QString& name, const QString& text);
// A navy progress bar, hidden until a run shows it.
QProgressBar* Barra(const QString& name);
// Two parts the user can share the room between (neither folds away), starting at the given shares.
QSplitter* Divisao(Qt::Orientation orientation, const QString& name, QWidget* primeiro, int parte1,
                   QWidget* segundo, int parte2);

// Money figures as the screen writes them ("1.234,56") and counts ("07").
QString Dinheiro(Money value);
QString Contagem(int count);

// The columns of the collections and transfers grids; only the card column's width differs.
// The customer's columns that close every collection list: name, city, address, district, phones.
void ColunasDoCliente(DBGrid* grade);
void ColunasDaCobranca(DBGrid* grade, int larguraFicha);
