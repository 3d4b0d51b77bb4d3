// Card lines sent twice for the same product: one of the repeated lines goes, the later entry.
#include "data/transaction.h"
#include "settlement/calc/acerto.h"

void Acerto::ResolverDuplicados(int idPedido)
{
    Transaction transacao(Conexao());
    Query qDup(nullptr, connection_);
    qDup.SQL.Add(QStringLiteral("select  idProduto, count(*) t from estoqueficha"));
    qDup.SQL.Add(QStringLiteral("where idPedido=:CodPedido"));
    qDup.SQL.Add(QStringLiteral("group by idProduto"));
    qDup.SQL.Add(QStringLiteral("having t>1"));
    qDup.ParamByName(QStringLiteral("CodPedido")).SetAsInteger(idPedido);
    qDup.Open();
    Query qAcha(nullptr, connection_);
    qAcha.SQL.Add(QStringLiteral("select  id from estoqueficha"));
    qAcha.SQL.Add(QStringLiteral("where idProduto=:CodProd"));
    qAcha.SQL.Add(QStringLiteral("and   idPedido=:CodPedido"));
    qAcha.SQL.Add(QStringLiteral("order by id desc"));
    qAcha.SQL.Add(QStringLiteral("limit 1"));
    Query qDel(nullptr, connection_);
    qDel.SQL.Add(QStringLiteral("delete from estoqueficha where id=:id"));
    for (qDup.First(); !qDup.Eof(); qDup.Next()) {
        qAcha.Close();
        qAcha.ParamByName(QStringLiteral("CodProd")).SetAsInteger(qDup.FieldByName(QStringLiteral("idProduto")).AsLargeInt());
        qAcha.ParamByName(QStringLiteral("CodPedido")).SetAsInteger(idPedido);
        qAcha.Open();
        if (qAcha.IsEmpty()) continue;  // lines without a product match no product
        qDel.ParamByName(QStringLiteral("id")).SetAsInteger(qAcha.FieldByName(QStringLiteral("id")).AsLargeInt());
        qDel.ExecSQL();
    }
    transacao.Commit();
}

void Acerto::ResolverDuplicadosTodas(const std::function<void(int done, int total)>& progress)
{
    QList<int> ids;
    if (qryPedidos.Active()) {
        const int id = qryPedidos.FieldByName(QStringLiteral("id")).Index();
        for (int row = 0; row < qryPedidos.RecordCount(); ++row) ids << qryPedidos.ValueAt(row, id).toInt();
    }
    for (int i = 0; i < ids.size(); ++i) {
        ResolverDuplicados(ids[i]);
        if (progress) progress(i + 1, int(ids.size()));
    }
}
