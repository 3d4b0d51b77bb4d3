// Rows and driving shared by the product and kit register tests.
#pragma once
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTest>
#include "tests/support/testdb.h"
#include "tests/widgets/qtprint.h"
#include "widgets/dbgrid.h"
#include "widgets/scriptedui.h"

// Suppliers 1 and 2; products by id with cost, price and the active flag.
struct ProdutoRow { int id; const char* nome; double custo; double preco; int ativo; };

inline void ArrangeProducts(std::initializer_list<ProdutoRow> rows)
{
    testdb::Clear({QStringLiteral("produtos"), QStringLiteral("fornecedores"), QStringLiteral("cadKits"),
                   QStringLiteral("cadKitsItens")});
    testdb::Exec(QStringLiteral("insert into fornecedores (id, nome) values (1, 'DISTRIBUIDORA SUL'), (2, 'ATACADO NORTE')"));
    for (const ProdutoRow& r : rows)
        testdb::Exec(QStringLiteral("insert into produtos (id, nome, precoCusto, preco, idFornecedor, ativo, dataCadastro, "
                                    "codigo, descricao, rota) values (?, ?, ?, ?, 1, ?, '01/02/2024', '', '', 1)"),
                     {r.id, QString::fromUtf8(r.nome), r.custo, r.preco, r.ativo});
}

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
inline void Grab(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("RETAGUARDA_GRAB_DIR");
    if (dir.isEmpty()) return;
    QCoreApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Runs the deferred disposal of closed screens.
inline void DisposeClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
