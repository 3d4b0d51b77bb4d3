// Card lines sent twice for the same product: one of the repeated lines goes, the later entry.
#include "data/acoesauditoria.h"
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
    // the audit names the card's route
    Query qRota(nullptr, connection_);
    qRota.SQL.Add(QStringLiteral("select rota from pedidocliente where id=") + QString::number(idPedido));
    const QStringList campos = {QStringLiteral("idPedido"), QStringLiteral("idProduto"), QStringLiteral("preco"),
                                QStringLiteral("qnt")};
    for (qDup.First(); !qDup.Eof(); qDup.Next()) {
        qAcha.Close();
        qAcha.ParamByName(QStringLiteral("CodProd")).SetAsInteger(qDup.FieldByName(QStringLiteral("idProduto")).AsLargeInt());
        qAcha.ParamByName(QStringLiteral("CodPedido")).SetAsInteger(idPedido);
        qAcha.Open();
        if (qAcha.IsEmpty()) continue;  // lines without a product match no product
        const qint64 linha = qAcha.FieldByName(QStringLiteral("id")).AsLargeInt();
        const QString anterior = ResumoGravado(Conexao(), QStringLiteral("estoqueficha"), linha, campos);
        qDel.ParamByName(QStringLiteral("id")).SetAsInteger(linha);
        qDel.ExecSQL();
        if (qDel.RowsAffected() == 0) continue;  // gone meanwhile
        if (!qRota.Active()) qRota.Open();
        const qint64 rota = qRota.IsEmpty() ? 0 : qRota.FieldByName(QStringLiteral("rota")).AsLargeInt();
        Audita({acao::DuplicadoRetirado, QStringLiteral("estoqueficha"), linha, rota, anterior, {}});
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
