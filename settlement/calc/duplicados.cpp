// Card lines sent twice for the same product: one of the repeated lines goes, the later entry.
#include "data/acoesauditoria.h"
#include "data/correcaodarota.h"
#include "settlement/calc/acerto.h"
#include "settlement/calc/valores.h"

namespace {

// The cards as digits for a statement's "in (...)".
QString ListaDeIds(const QList<int>& ids)
{
    // {12, 15, 20} becomes "12,15,20"; an empty list gives an empty string, which ContaRepetidas
    // never lets reach its statement.
    QStringList digitos;
    for (int id : ids) digitos << QString::number(id);
    return digitos.join(QLatin1Char(','));
}

} // namespace

// Collects the id of every row in qryPedidos by reading each row through ValueAt, leaving the
// cursor where it was; a closed list gives an empty list.
QList<int> Acerto::PedidosDaLista() const
{
    QList<int> ids;
    if (!qryPedidos.Active()) return ids;
    const int id = qryPedidos.FieldByName(QStringLiteral("id")).Index();
    for (int row = 0; row < qryPedidos.RecordCount(); ++row) ids << qryPedidos.ValueAt(row, id).toInt();
    return ids;
}

// Counts card-and-product pairs that occur more than once, not surplus lines: a card holding
// product 7 three times adds 1.
int Acerto::ContaRepetidas(const QList<int>& pedidos)
{
    // Returning early keeps "in ()" out of the statement.
    if (pedidos.isEmpty()) return 0;
    // one line per card and repeated product; lines without a product match no product
    Query q(nullptr, connection_);
    q.SQL.Add(QStringLiteral("select count(*) n from ("));
    q.SQL.Add(QStringLiteral("select idPedido, idProduto from estoqueficha"));
    q.SQL.Add(QStringLiteral("where idPedido in (") + ListaDeIds(pedidos) + QStringLiteral(")"));
    q.SQL.Add(QStringLiteral("and idProduto is not null"));
    q.SQL.Add(QStringLiteral("group by idPedido, idProduto"));
    q.SQL.Add(QStringLiteral("having count(*)>1) repetidas"));
    q.Open();
    return q.FieldByName(QStringLiteral("n")).AsInteger();
}

// For each product repeated on the card, removes only its newest line (highest id) and reports it;
// a product entered three times loses one line per call, so two remain.
QList<Acerto::LinhaRetirada> Acerto::ResolverDuplicados(int idPedido)
{
    // the card's route is the one corrected; its number names the lines removed
    Query qFicha(nullptr, connection_);
    qFicha.SQL.Add(QStringLiteral("select rota, ficha from pedidocliente where id=") + QString::number(idPedido));
    qFicha.Open();
    // A card that is not found gives route 0 and an empty card number; the guarded write is still
    // set up with route 0.
    const int rota = qFicha.IsEmpty() ? 0 : qFicha.FieldByName(QStringLiteral("rota")).AsInteger();
    const QString ficha = qFicha.IsEmpty() ? QString() : qFicha.FieldByName(QStringLiteral("ficha")).AsString();

    const WriteGuard guarda = CorrecaoDaRota(rota, QStringLiteral("linhas repetidas da ficha %1").arg(idPedido));
    return GuardedWrite(Conexao(), guarda, [&] {
        QList<LinhaRetirada> retiradas;
        Query qDup(nullptr, connection_);
        qDup.SQL.Add(QStringLiteral("select  idProduto, count(*) t from estoqueficha"));
        qDup.SQL.Add(QStringLiteral("where idPedido=:CodPedido"));
        qDup.SQL.Add(QStringLiteral("group by idProduto"));
        qDup.SQL.Add(QStringLiteral("having t>1"));
        qDup.SQL.Add(QStringLiteral("order by idProduto"));
        qDup.ParamByName(QStringLiteral("CodPedido")).SetAsInteger(idPedido);
        qDup.Open();
        Query qAcha(nullptr, connection_);
        qAcha.SQL.Add(QStringLiteral("select  estoqueficha.id, estoqueficha.qnt, estoqueficha.preco, produtos.nome"));
        qAcha.SQL.Add(QStringLiteral("from estoqueficha"));
        qAcha.SQL.Add(QStringLiteral("left join produtos on produtos.id = estoqueficha.idProduto"));
        qAcha.SQL.Add(QStringLiteral("where estoqueficha.idProduto=:CodProd"));
        qAcha.SQL.Add(QStringLiteral("and   estoqueficha.idPedido=:CodPedido"));
        // Descending id with limit 1 picks the most recently entered line of the product.
        qAcha.SQL.Add(QStringLiteral("order by estoqueficha.id desc"));
        qAcha.SQL.Add(QStringLiteral("limit 1"));
        Query qDel(nullptr, connection_);
        qDel.SQL.Add(QStringLiteral("delete from estoqueficha where id=:id"));
        const QStringList campos = {QStringLiteral("idPedido"), QStringLiteral("idProduto"), QStringLiteral("preco"),
                                    QStringLiteral("qnt")};
        for (qDup.First(); !qDup.Eof(); qDup.Next()) {
            qAcha.Close();
            qAcha.ParamByName(QStringLiteral("CodProd")).SetAsInteger(qDup.FieldByName(QStringLiteral("idProduto")).AsLargeInt());
            qAcha.ParamByName(QStringLiteral("CodPedido")).SetAsInteger(idPedido);
            qAcha.Open();
            if (qAcha.IsEmpty()) continue;  // lines without a product match no product
            const qint64 linha = qAcha.FieldByName(QStringLiteral("id")).AsLargeInt();
            // Read before the delete so the audit keeps the removed line's fields.
            const QString anterior = ResumoGravado(Conexao(), QStringLiteral("estoqueficha"), linha, campos);
            qDel.ParamByName(QStringLiteral("id")).SetAsInteger(linha);
            qDel.ExecSQL();
            if (qDel.RowsAffected() == 0) continue;  // gone meanwhile
            Audita({acao::DuplicadoRetirado, QStringLiteral("estoqueficha"), linha, rota, anterior, {}});
            const Field& qnt = qAcha.FieldByName(QStringLiteral("qnt"));
            // The removed value is quantity times price worked out exactly and turned into money:
            // 3 × 12.50 gives 37.50.
            retiradas.append({ficha, qAcha.FieldByName(QStringLiteral("nome")).AsString(), qnt.AsFloat(),
                              (Exato(qnt) * Exato(qAcha.FieldByName(QStringLiteral("preco")))).toMoney()});
        }
        return retiradas;
    });
}

// Runs ResolverDuplicados card by card, each in its own guarded write, and reports progress after
// each one, (1, 40) up to (40, 40); an empty progress function is skipped.
QList<Acerto::LinhaRetirada> Acerto::ResolverDuplicadosTodas(const std::function<void(int done, int total)>& progress)
{
    const QList<int> ids = PedidosDaLista();
    QList<LinhaRetirada> retiradas;
    for (int i = 0; i < ids.size(); ++i) {
        retiradas += ResolverDuplicados(ids[i]);
        if (progress) progress(i + 1, int(ids.size()));
    }
    return retiradas;
}
