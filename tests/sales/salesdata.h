// The rows the sales screens are tried on: two sellers with their routes and customers, three
// products (one inactive), and helpers that write sale cards and their lines as the sellers' app does.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include "tests/support/testdb.h"
#include "tests/widgets/qtprint.h"

namespace salesdata {

// Sellers 2 MARIA APARECIDA and 3 JOSE CARLOS; routes 1 ROTA NORTE (Maria), 2 ROTA SUL (Jose) and
// 3 ROTA LESTE (Maria, the newest); customers 10 ANA SOUZA and 11 SUSANA LIMA of Maria, 12 JOAO
// PEDRO of Jose; products 1 CANETA 10,00, 2 CADERNO 5,50, 3 LAPIS (inactive).
inline void Arrange()
{
    testdb::Clear({QStringLiteral("usuarios"), QStringLiteral("rotas"), QStringLiteral("clientes"),
                   QStringLiteral("produtos"), QStringLiteral("pedidocliente"), QStringLiteral("estoqueficha"),
                   QStringLiteral("recolhimentomercadoria"), QStringLiteral("prestacaoconta"), QStringLiteral("fechamentos"),
                   QStringLiteral("auditoria")});
    testdb::Exec(QStringLiteral(
        "insert into usuarios (id, nome, login, senha, nivel, ativo, loja) values "
        "(1, 'MASTER', 'MASTER', 'M1', '1', 1, 'MATRIZ'), (2, 'MARIA APARECIDA', 'MARIA', 'S2', '5', 1, 'MATRIZ'),"
        "(3, 'JOSE CARLOS', 'JOSE', 'S3', '5', 1, 'MATRIZ')"));
    testdb::Exec(QStringLiteral(
        "insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values "
        "(1, 'ROTA NORTE', 'JANEIRO', 2, 1, 1, 0, 0), (2, 'ROTA SUL', 'FEVEREIRO', 3, 1, 1, 0, 0),"
        "(3, 'ROTA LESTE', 'MARCO', 2, 1, 1, 0, 0)"));
    testdb::Exec(QStringLiteral(
        "insert into clientes (id, nome, cpf, rua, numero, bairro, cidade, estado, complemento, contato1, contato2, "
        "obs, idRef, dataCadastro, ativo, apelido) values "
        "(10, 'ANA SOUZA', '123.456.789-09', 'RUA DAS FLORES', '10', 'CENTRO', 'CAMPINAS', 'SP', '0', "
        "'(19)98765-4321', '(19)3232-1010', '0', 2, now(), 1, 'ANINHA'),"
        "(11, 'SUSANA LIMA', NULL, 'AV BRASIL', '200', 'JARDIM', 'SOROCABA', 'SP', '0', '(15)99876-5432', '', '0', "
        "2, now(), 1, 'SU'),"
        "(12, 'JOAO PEDRO', NULL, 'RUA B', '5', 'VILA', 'SANTOS', 'SP', '0', '(13)91234-5678', '', '0', 3, now(), 1, "
        "'JP')"));
    testdb::Exec(QStringLiteral(
        "insert into produtos (id, nome, preco, precoCusto, idFornecedor, ativo) values "
        "(1, 'CANETA', 10, 4, 1, 1), (2, 'CADERNO', 5.5, 2, 1, 1), (3, 'LAPIS', 1, 0.5, 1, 0)"));
}

// A sale card as the sellers' app writes it; returns its id.
inline qint64 Card(int rota, int idRef, int idCliente, const QString& ficha, const QDateTime& dataCadastro,
                   int ativo = 1)
{
    testdb::Exec(QStringLiteral(
                     "insert into pedidocliente (idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, "
                     "idRef, rota, dataCadastro, ativo) values (?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?)"),
                 {idCliente, ficha, dataCadastro.date().addDays(60), dataCadastro.date(), idRef, rota, dataCadastro,
                  ativo});
    return testdb::Scalar(QStringLiteral("select max(id) from pedidocliente")).toLongLong();
}

// A card line; returns its id.
inline qint64 Line(qint64 card, int produto, double preco, double qnt)
{
    testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt, brindes, dataCadastro, ativo) "
                                "values (?, ?, ?, ?, 0, now(), 1)"),
                 {card, produto, preco, qnt});
    return testdb::Scalar(QStringLiteral("select max(id) from estoqueficha")).toLongLong();
}

// The lines of a card as "product x quantity @ price", by product.
inline QString Lines(qint64 card)
{
    return testdb::Scalar(QStringLiteral("select ifnull(group_concat(concat(idProduto, 'x', qnt, '@', preco) "
                                         "order by idProduto separator ' '), '') from estoqueficha where idPedido=?"),
                          {card})
        .toString();
}

inline int Count(const QString& table, const QString& where = QStringLiteral("1=1"))
{
    return testdb::Scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where).toInt();
}

} // namespace salesdata
