/*
 * Writes a route's stock rows and records an audit row for each change made through the stock
 * editor. InsereEstoque is the bare insert shared by kit loading and the editor, and works only
 * where a correction of the route is already under way. LancaNoEstoque and RetiraDoEstoque each
 * take a WriteGuard from CorrecaoDaRota and do their checks, write and audit inside GuardedWrite,
 * so these happen together under the route's lock. Both audit a summary of the same three fields
 * through kCamposAuditados.
 */
#include "routes/estoquerota.h"
#include <QDateTime>
#include "data/acoesauditoria.h"
#include "data/query.h"
#include "data/refusal.h"
#include "data/correcaodarota.h"
#include "data/settings.h"
#include "frame/auditoria.h"

namespace {

const QString kTabela = QStringLiteral("estoquerota");
// What the audit keeps of a stock row.
const QStringList kCamposAuditados = {QStringLiteral("idproduto"), QStringLiteral("preco"), QStringLiteral("qnt")};

} // namespace

void InsereEstoque(qint64 idRota, qint64 idProduto, double preco, double qnt, qint64 idVendedor)
{
    Query q;
    // Placed before any SQL so that a call made outside a correction of this route writes nothing.
    ExigeCorrecaoDaRota(q.GetConnection(), int(idRota));
    // The insert uses the `set` form, one fragment per column, each bound to a parameter of the
    // same name below.
    for (const char* linha : {"insert into estoquerota set", " idloja=:idloja", ",idproduto=:idproduto", ",preco=:preco",
                              ",qnt=:qnt", ",brindes=:brindes", ",idVendedor=:idVendedor", ",idRota=:idRota",
                              ",datacadastro=:datacadastro", ",ativo=:ativo"})
        q.SQL.Add(QString::fromLatin1(linha));
    // Every row written here is for store 1, carries no gifts and is active.
    q.ParamByName(QStringLiteral("idloja")).SetAsInteger(1);
    q.ParamByName(QStringLiteral("idproduto")).SetAsInteger(idProduto);
    q.ParamByName(QStringLiteral("preco")).SetAsFloat(preco);
    q.ParamByName(QStringLiteral("qnt")).SetAsFloat(qnt);
    q.ParamByName(QStringLiteral("brindes")).SetAsInteger(0);
    q.ParamByName(QStringLiteral("idVendedor")).SetAsInteger(idVendedor);
    q.ParamByName(QStringLiteral("idRota")).SetAsInteger(idRota);
    // The creation time comes from this workstation's clock, not the database's.
    q.ParamByName(QStringLiteral("datacadastro")).SetAsDateTime(QDateTime::currentDateTime());
    q.ParamByName(QStringLiteral("ativo")).SetAsInteger(1);
    q.ExecSQL();
}

qint64 LancaNoEstoque(qint64 idRota, qint64 idProduto, double qnt, qint64 idVendedor)
{
    Query q;
    Connection& conexao = q.GetConnection();
    // looked for under the route's guard: two workstations cannot both find the product missing
    const WriteGuard guarda =
        CorrecaoDaRota(int(idRota), QStringLiteral("lançamento do produto %1 no estoque da rota %2").arg(idProduto).arg(idRota));
    // GuardedWrite hands back the lambda's result, so the caller gets the new row's id.
    return GuardedWrite(conexao, guarda, [&] {
        // The same query runs three statements in turn, so each one starts with Close and Clear to
        // drop the previous text and its parameters.
        q.Close();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("select * from  estoquerota where "));
        q.SQL.Add(QStringLiteral("    idRota=:idRota"));
        q.SQL.Add(QStringLiteral("and idproduto=:idproduto"));
        q.ParamByName(QStringLiteral("idRota")).SetAsInteger(idRota);
        q.ParamByName(QStringLiteral("idproduto")).SetAsInteger(idProduto);
        q.Open();
        // Any row of this product on the route refuses, whether a kit loading or a hand entry made
        // it.
        if (!q.IsEmpty()) throw Refusal(QStringLiteral("Item já lançado"));

        q.Close();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("select preco from produtos where id=:id"));
        q.ParamByName(QStringLiteral("id")).SetAsInteger(idProduto);
        q.Open();
        if (q.IsEmpty()) throw Refusal(QStringLiteral("Produto não encontrado."));  // deleted meanwhile
        // The product's price is read at this moment and frozen into the stock row.
        const double preco = q.FieldByName(QStringLiteral("preco")).AsFloat();
        // a pasted quantity reaches here unchecked by the box's keys
        ExigeValorPermitido(qnt);
        // Both the quantity and the line's value are checked. For example, 3 pieces at 12.5 checks
        // 3 and then 37.5.
        ExigeValorPermitido(qnt * preco);
        InsereEstoque(idRota, idProduto, preco, qnt, idVendedor);

        q.Close();
        q.SQL.Clear();
        // last_insert_id() reports the latest auto-increment id generated on this query's
        // connection.
        q.SQL.Add(QStringLiteral("select last_insert_id() id"));
        q.Open();
        const qint64 id = q.FieldByName(QStringLiteral("id")).AsLargeInt();
        // The audit row has no before-summary and keeps the stored fields as they now read.
        Audita(conexao, {acao::EstoqueIncluido, kTabela, id, idRota, {}, ResumoGravado(conexao, kTabela, id, kCamposAuditados)});
        return id;
    });
}

void RetiraDoEstoque(qint64 idRota, qint64 idEstoque)
{
    Query q;
    Connection& conexao = q.GetConnection();
    const WriteGuard guarda = CorrecaoDaRota(int(idRota), QStringLiteral("retirada da linha %1 do estoque").arg(idEstoque));
    GuardedWrite(conexao, guarda, [&] {
        q.Close();
        q.SQL.Clear();
        // The summary is read before the delete, because afterwards there is no row left to read.
        const QString anterior = ResumoGravado(conexao, kTabela, idEstoque, kCamposAuditados);
        q.SQL.Add(QStringLiteral("delete from estoquerota where id=") + QString::number(idEstoque));
        q.ExecSQL();
        // When no row went, the lambda ends without an audit row and without throwing.
        if (q.RowsAffected() == 0) return;  // taken out at another workstation meanwhile
        Audita(conexao, {acao::EstoqueExcluido, kTabela, idEstoque, idRota, anterior, {}});
    });
}
