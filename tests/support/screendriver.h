// Driving screens like a person in tests: show and activate, read and click a grid's rows, see
// which controls are enabled, grab a window to look at.
#pragma once
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTest>
#include "widgets/dbgrid.h"
#include "widgets/scriptedui.h"

inline void ShowActive(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// A column of a grid as the user reads it.
inline QStringList GridColumn(const DBGrid* grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->GridModel()->rowCount(); ++r) out << grid->CellText(r, col);
    return out;
}

// Makes the row showing `text` in column `col` the grid's current row, as a click does.
inline void ClickRow(DBGrid* grid, int col, const QString& text)
{
    const int row = int(GridColumn(grid, col).indexOf(text));
    ASSERT_GE(row, 0) << qPrintable(text);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->GridModel()->index(row, col)).center());
}

// The enabled controls among those given, by name, in order ("btnNovo btnSair").
template <typename... Controls>
QString Enabled(Controls*... controls)
{
    QStringList on;
    for (QWidget* w : {static_cast<QWidget*>(controls)...})
        if (w->isEnabled()) on << w->objectName();
    return on.join(QLatin1Char(' '));
}

// With RETAGUARDA_GRAB_DIR set, saves the window as <name>.png there, to be looked at.
inline void Grab(QWidget* w, QString name)
{
    const QString dir = qEnvironmentVariable("RETAGUARDA_GRAB_DIR");
    if (dir.isEmpty()) return;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!name.endsWith(QStringLiteral(".png"))) name += QStringLiteral(".png");
    w->grab().save(QDir(dir).filePath(name));
}

// Runs the deferred disposal of closed screens.
inline void DisposeClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
