#include "routes/estoquerota.h"
#include <QDateTime>
#include "data/query.h"

void InsereEstoque(qint64 idRota, qint64 idProduto, double preco, double qnt, qint64 idVendedor)
{
    Query q;
    for (const char* linha : {"insert into estoquerota set", " idloja=:idloja", ",idproduto=:idproduto", ",preco=:preco",
                              ",qnt=:qnt", ",brindes=:brindes", ",idVendedor=:idVendedor", ",idRota=:idRota",
                              ",datacadastro=:datacadastro", ",ativo=:ativo"})
        q.SQL.Add(QString::fromLatin1(linha));
    q.ParamByName(QStringLiteral("idloja")).SetAsInteger(1);
    q.ParamByName(QStringLiteral("idproduto")).SetAsInteger(idProduto);
    q.ParamByName(QStringLiteral("preco")).SetAsFloat(preco);
    q.ParamByName(QStringLiteral("qnt")).SetAsFloat(qnt);
    q.ParamByName(QStringLiteral("brindes")).SetAsInteger(0);
    q.ParamByName(QStringLiteral("idVendedor")).SetAsInteger(idVendedor);
    q.ParamByName(QStringLiteral("idRota")).SetAsInteger(idRota);
    q.ParamByName(QStringLiteral("datacadastro")).SetAsDateTime(QDateTime::currentDateTime());
    q.ParamByName(QStringLiteral("ativo")).SetAsInteger(1);
    q.ExecSQL();
}
