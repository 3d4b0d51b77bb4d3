// Rows and driving shared by the product and kit register tests.
#pragma once
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTest>
#include "tests/support/screendriver.h"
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
