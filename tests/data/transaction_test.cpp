// Statements grouped in a transaction stand or fall together.
#include <gtest/gtest.h>
#include "data/datamodule.h"
#include "data/query.h"
#include "data/transaction.h"
#include "tests/support/testdb.h"

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdb::Clear({QStringLiteral("pedidocliente"), QStringLiteral("estoqueficha")});
        testdb::Exec(QStringLiteral(
            "insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, "
            "rota, dataCadastro, ativo) values (7, 1, '01', '2024-03-01', '2024-01-01', 0, 0, 0, 2, 3, now(), 0)"));
        testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt) values (7, 1, 2, 3)"));
    }
    static void Run(const QString& sql)
    {
        Query q;
        q.SQL.Add(sql);
        q.ExecSQL();
    }
    static int Rows(const QString& table)
    {
        return testdb::Scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }
};

TEST_F(TransactionTest, CommittedStatementsStayAndAFailureUndoesThoseBeforeIt)
{
    {
        Transaction t(DataModule1->UniConnection1);
        Run(QStringLiteral("delete from estoqueficha where idPedido=7"));
        EXPECT_THROW(Run(QStringLiteral("delete from tabela_que_nao_existe where id=7")), DbError);
    }
    EXPECT_EQ(Rows(QStringLiteral("estoqueficha")), 1);
    EXPECT_EQ(Rows(QStringLiteral("pedidocliente")), 1);

    {
        Transaction t(DataModule1->UniConnection1);
        Run(QStringLiteral("delete from estoqueficha where idPedido=7"));
        Run(QStringLiteral("delete from pedidocliente where id=7"));
        t.Commit();
    }
    EXPECT_EQ(Rows(QStringLiteral("estoqueficha")), 0);
    EXPECT_EQ(Rows(QStringLiteral("pedidocliente")), 0);

    // the connection is back to committing each statement on its own
    testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt) values (8, 1, 2, 3)"));
    Run(QStringLiteral("delete from estoqueficha where idPedido=8"));
    EXPECT_EQ(Rows(QStringLiteral("estoqueficha")), 0);
}

} // namespace
