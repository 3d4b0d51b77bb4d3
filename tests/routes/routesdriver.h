// Rows and driving shared by the route tests: sellers, vehicles, products, kits and routes.
#pragma once
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <memory>
#include "routes/tfrmestoque.h"
#include "routes/tfrmkitrota.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdb.h"
#include "widgets/dbgrid.h"
#include "widgets/scriptedui.h"

// The tables the route screens read and write.
inline void ClearRoutes()
{
    testdb::Clear({QStringLiteral("usuarios"), QStringLiteral("lojas"), QStringLiteral("produtos"), QStringLiteral("cadKits"),
                   QStringLiteral("cadKitsItens"), QStringLiteral("rotas"), QStringLiteral("cadKitsRota"),
                   QStringLiteral("cadKitsRotaItens"), QStringLiteral("estoquerota"), QStringLiteral("pedidocliente"),
                   QStringLiteral("estoqueficha"), QStringLiteral("recolhimentomercadoria"), QStringLiteral("fechamentos"),
                   QStringLiteral("auditoria")});
}

// Sellers 4 JOAO and 5 MARIA (and the master account), two active vehicles and a retired one.
inline void ArrangeSellersAndVehicles()
{
    testdb::Exec(QStringLiteral("insert into usuarios (id, nome, login, senha, nivel, ativo, loja) values "
                                "(1, 'ADMINISTRADOR', 'ADMIN', 'x', '1', 1, 'MATRIZ'),"
                                "(4, 'JOAO PEREIRA', 'JOAO', 'x', '5', 1, 'MATRIZ'),"
                                "(5, 'MARIA SOUZA', 'MARIA', 'x', '5', 1, 'MATRIZ')"));
    testdb::Exec(QStringLiteral("insert into lojas (id, nome, endereco, tipo, modelo, ano, descricao, dataCadastro, ativo) values "
                                "(1, 'FIORINO BRANCA', 'FJK4B21', 'UTILITARIO', 'FIORINO', '2021', '0', '05/01/2026', 1),"
                                "(2, 'KANGOO PRATA', 'QRT7E45', 'UTILITARIO', 'KANGOO', '2019', '0', '05/01/2026', 1),"
                                "(3, 'KOMBI BRANCA', 'DKM3A18', 'FURGAO', 'KOMBI', '2013', '0', '05/01/2026', 0)"));
}

// A route with its seller; `saida` is the departure day ("" while it has not left).
inline void ArrangeRoute(int id, const char* rota, int vendedor, const char* saida = "")
{
    testdb::Exec(QStringLiteral("insert into rotas (id, rota, mes, idRef, ativo, inicio, fim, veiculo, kminicial, kmfinal, DtSaida) "
                                "values (?, ?, '0', ?, 1, '2026-09-01 07:30:00', '2026-09-19 17:00:00', 1, 1000, 0, ?)"),
                 {id, QString::fromUtf8(rota), vendedor, *saida ? QVariant(QString::fromLatin1(saida)) : QVariant()});
}

struct ProdutoRota { int id; const char* nome; double preco; int ativo = 1; };

inline void ArrangeProducts(std::initializer_list<ProdutoRota> rows)
{
    for (const ProdutoRota& r : rows)
        testdb::Exec(QStringLiteral("insert into produtos (id, nome, precoCusto, preco, idFornecedor, ativo, dataCadastro, "
                                    "codigo, descricao, rota) values (?, ?, ?, ?, 1, ?, '01/02/2026', '', '', 1)"),
                     {r.id, QString::fromUtf8(r.nome), r.preco / 2, r.preco, r.ativo});
}

struct ItemKit { int produto; const char* descricao; double qt; double preco; double custo; };

// A kit ("S" active) with its items.
inline void ArrangeKit(int id, const char* descricao, std::initializer_list<ItemKit> itens, const char* ativo = "S")
{
    testdb::Exec(QStringLiteral("insert into cadKits (id, descricao, dtCadastro, hrCadastro, usuario, ativo) "
                                "values (?, ?, '2026-02-10', '09:00:00', 'ADMINISTRADOR', ?)"),
                 {id, QString::fromUtf8(descricao), QString::fromLatin1(ativo)});
    for (const ItemKit& i : itens)
        testdb::Exec(QStringLiteral("insert into cadKitsItens (idKits, codprod, descricao, qt, preco, precocusto) "
                                    "values (?, ?, ?, ?, ?, ?)"),
                     {id, i.produto, QString::fromUtf8(i.descricao), i.qt, i.preco, i.custo});
}

// A route's stock as "product:quantity@price" in product order, from the database.
inline QString Stock(int rota)
{
    return testdb::Scalar(QStringLiteral("select coalesce(group_concat(concat(idproduto, ':', qnt, '@', preco) "
                                         "order by idproduto separator ' '), '') from estoquerota where idRota=?"),
                          {rota})
        .toString();
}

inline int Count(const QString& table, int rota)
{
    return testdb::Scalar(QStringLiteral("select count(*) from %1 where idRota=?").arg(table), {rota}).toInt();
}

// Types into a box as a user does: the old text selected and rubbed out, the new one typed.
inline void Type(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// The kit screen: loads a number of the kit chosen in the box, as a user picks, types and clicks.
inline void LoadKit(TfrmKitRota* t, const QString& kit, const QString& quantidade)
{
    ASSERT_TRUE(t->DBLookupComboBox1->PickText(kit)) << qPrintable(kit);
    Type(t->edtQt, quantidade);
    t->btnInserir->click();
}

// The kit screen: the Delete key on the kit's row, and "Sim" to the question it asks first. Any
// other box goes on to the test's own scripted messages.
inline void RemoveKit(TfrmKitRota* t, const QString& kit)
{
    ClickRow(t->DBGrid1, 0, kit);
    auto anterior = std::make_shared<ui::MsgHandler>();
    *anterior = ui::SetMsgHandler([anterior](const ui::MsgRequest& r) {
        if (r.text.startsWith(QStringLiteral("Retirar o kit "))) return ui::MsgAnswer::Yes;
        return *anterior ? (*anterior)(r) : ui::MsgAnswer::Ok;
    });
    QTest::keyClick(t->DBGrid1, Qt::Key_Delete);
    ui::SetMsgHandler(*anterior);
}

// The stock screen: adds a product with the quantity typed.
inline void AddStock(TfrmEstoque* t, const QString& produto, const QString& quantidade)
{
    ASSERT_TRUE(t->dblProduto->PickText(produto)) << qPrintable(produto);
    Type(t->edtQtde, quantidade);
    t->btnInserir->click();
}
