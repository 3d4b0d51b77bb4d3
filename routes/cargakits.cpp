/*
 * Loads kits onto a route and takes them off again, keeping the route's stock table in step and
 * writing an audit entry each time. Loading and removal both run through GuardedWrite under the
 * route's CorrecaoDaRota guard. Loading records a cadKitsRota row, copies the kit's items into
 * cadKitsRotaItens as a snapshot, and adds kits × item quantity to estoquerota. Removal deletes
 * the row, subtracts the same amounts read from the snapshot, and drops stock rows that round to
 * zero. SomaCarga totals a route's snapshot rows.
 */
#include "routes/cargakits.h"
#include <QDateTime>
#include "data/acoesauditoria.h"
#include "data/query.h"
#include "data/refusal.h"
#include "data/correcaodarota.h"
#include "frame/auditoria.h"
#include "routes/estoquerota.h"

namespace {

// The snapshot keeps at most this many characters of a product's name.
constexpr int kDescricaoSnapshot = 80;

// Used where the id is appended to the SQL as text instead of bound as a parameter; a qint64
// formats as digits only.
QString Id(qint64 id) { return QString::number(id); }

// Closes the query and replaces its SQL, so one Query can run several statements in turn, as q
// does in CarregaKit and RetiraKit.
void Linhas(Query& q, std::initializer_list<const char*> linhas)
{
    q.Close();
    q.SQL.Clear();
    for (const char* l : linhas) q.SQL.Add(QString::fromLatin1(l));
}

// Adds to the route's stock row of the product, or creates it at the kit's price.
void SomaAoEstoque(const CargaKit& c, qint64 idProduto, double preco, double qnt)
{
    Query procura;
    Linhas(procura, {"select * from estoquerota", "where  idloja=:idloja", "and idproduto=:idproduto", "and idRota=:idRota"});
    // Lookup and update both use store 1.
    procura.ParamByName(QStringLiteral("idloja")).SetAsInteger(1);
    procura.ParamByName(QStringLiteral("idproduto")).SetAsInteger(idProduto);
    procura.ParamByName(QStringLiteral("idRota")).SetAsInteger(c.idRota);
    procura.Open();
    // A new row takes the kit's price. An existing row keeps its own price and only its qnt grows.
    if (procura.IsEmpty()) {
        InsereEstoque(c.idRota, idProduto, preco, qnt, c.idVendedor);
        return;
    }
    Query soma;
    Linhas(soma, {"update estoquerota set", " qnt=qnt+:qnt", "where idloja=:idloja", "and idproduto=:idproduto",
                  "and idRota=:idRota"});
    soma.ParamByName(QStringLiteral("qnt")).SetAsFloat(qnt);
    soma.ParamByName(QStringLiteral("idloja")).SetAsInteger(1);
    soma.ParamByName(QStringLiteral("idproduto")).SetAsInteger(idProduto);
    soma.ParamByName(QStringLiteral("idRota")).SetAsInteger(c.idRota);
    soma.ExecSQL();
}

// What the audit keeps of a loading: the link and the kit's name.
QString ResumoCarga(Connection& c, qint64 idKitRota)
{
    // Reads through the caller's connection, the one the loading or removal is written on. The
    // left join keeps the row when the kit's register is gone, leaving descricao null. A missing
    // row gives an empty summary.
    Query q(nullptr, &c);
    Linhas(q, {"select cadKitsRota.idKit, cadKits.descricao, cadKitsRota.qt", "from cadKitsRota",
               "left join cadKits on cadKits.id = cadKitsRota.idKit"});
    q.SQL.Add(QStringLiteral("where cadKitsRota.id=") + Id(idKitRota));
    q.Open();
    return q.IsEmpty() ? QString()
                       : ResumoRegistro(q, {QStringLiteral("idKit"), QStringLiteral("descricao"), QStringLiteral("qt")});
}

bool KitNaRota(qint64 idRota, qint64 idKit)
{
    Query q;
    Linhas(q, {"select id from cadKitsRota ", " where idRota=:idRota", " and idKit=:idKit"});
    q.ParamByName(QStringLiteral("idRota")).SetAsInteger(idRota);
    q.ParamByName(QStringLiteral("idKit")).SetAsInteger(idKit);
    q.Open();
    return !q.IsEmpty();
}

bool RotaSaiuParaVenda(qint64 idRota)
{
    Query q;
    Linhas(q, {"select DtSaida from rotas"});
    q.SQL.Add(QStringLiteral("where id=") + Id(idRota));
    q.Open();
    if (q.IsEmpty()) return false;
    const Field& saida = q.FieldByName(QStringLiteral("DtSaida"));
    // A null or blank departure date means the route has not left. A route that does not exist
    // also counts as not left.
    return !saida.IsNull() && !saida.AsString().trimmed().isEmpty();
}

} // namespace

qint64 CarregaKit(const CargaKit& c)
{
    // q supplies the connection used by GuardedWrite, ResumoCarga and Audita, and is reused for
    // the insert and the last_insert_id query.
    Query q;
    // checked under the route's guard, inside the loading's transaction: two workstations cannot
    // both find the kit missing and load it
    const WriteGuard guarda = CorrecaoDaRota(int(c.idRota), QStringLiteral("carga do kit %1 na rota %2").arg(c.idKit).arg(c.idRota));
    return GuardedWrite(q.GetConnection(), guarda, [&] {
        // The same kit is refused a second time on the route, whatever its quantity.
        if (KitNaRota(c.idRota, c.idKit)) throw Refusal(QStringLiteral("Kit já está presente neste carregamento"));

        Linhas(q, {"INSERT INTO cadKitsRota SET", "idRota=:idRota", ",idKit=:idKit", ",qt=:qt"});
        q.ParamByName(QStringLiteral("idRota")).SetAsInteger(c.idRota);
        q.ParamByName(QStringLiteral("idKit")).SetAsInteger(c.idKit);
        q.ParamByName(QStringLiteral("qt")).SetAsFloat(c.kits);
        q.ExecSQL();
        // the insert's own id: another loading of the same kit elsewhere cannot be taken for it
        Linhas(q, {"select last_insert_id() id"});
        q.Open();
        const qint64 idKitRota = q.FieldByName(QStringLiteral("id")).AsLargeInt();

        Query itens;
        // A kit without items still gets its cadKitsRota row but no snapshot rows and no change in
        // stock.
        Linhas(itens, {"select * from cadKitsItens"});
        itens.SQL.Add(QStringLiteral("where idKits=") + Id(c.idKit));
        itens.Open();
        Query copia;
        Linhas(copia, {"INSERT INTO cadKitsRotaItens set", "  idKitRota=:idKitRota", ", idRota=:idRota", ", codprod=:codprod",
                       ", descricao=:descricao", ", qt=:qt", ", preco=:preco", ", precocusto=:precocusto",
                       ", qtKitsRota=:qtKitsRota"});
        for (itens.First(); !itens.Eof(); itens.Next()) {
            auto campo = [&](const char* nome) -> const Field& { return itens.FieldByName(QString::fromLatin1(nome)); };
            copia.ParamByName(QStringLiteral("idKitRota")).SetAsInteger(idKitRota);
            copia.ParamByName(QStringLiteral("idRota")).SetAsInteger(c.idRota);
            copia.ParamByName(QStringLiteral("codprod")).SetValue(campo("codprod").Value());
            const Field& descricao = campo("descricao");
            copia.ParamByName(QStringLiteral("descricao"))
                .SetValue(descricao.IsNull() ? QVariant() : QVariant(descricao.AsString().left(kDescricaoSnapshot)));
            copia.ParamByName(QStringLiteral("qt")).SetValue(campo("qt").Value());
            copia.ParamByName(QStringLiteral("preco")).SetValue(campo("preco").Value());
            copia.ParamByName(QStringLiteral("precocusto")).SetValue(campo("precocusto").Value());
            // Each snapshot row carries the kit count. Removal deletes the cadKitsRota row before
            // reading the items, so it works out quantities from the snapshot alone.
            copia.ParamByName(QStringLiteral("qtKitsRota")).SetAsFloat(c.kits);
            copia.ExecSQL();
            // For example, 3 kits of an item with qt 2 add 6 units of codprod to the route's
            // stock, at the item's price.
            SomaAoEstoque(c, campo("codprod").AsLargeInt(), campo("preco").AsFloat(), c.kits * campo("qt").AsFloat());
        }
        // Audited after the rows are written, with a summary read back from them and no previous
        // state.
        Audita(q.GetConnection(),
               {acao::KitCarregado, QStringLiteral("cadKitsRota"), idKitRota, c.idRota, {}, ResumoCarga(q.GetConnection(), idKitRota)});
        return idKitRota;
    });
}

void RetiraKit(qint64 idKitRota, qint64 idRota)
{
    Query q;
    const WriteGuard guarda = CorrecaoDaRota(int(idRota), QStringLiteral("retirada do kit carregado %1").arg(idKitRota));
    GuardedWrite(q.GetConnection(), guarda, [&] {
        // Only removal checks the departure date; loading does not.
        if (RotaSaiuParaVenda(idRota)) throw Refusal(QStringLiteral("Esta Rota saiu para venda"));

        // Read before the delete, because the summary needs the cadKitsRota row.
        const QString anterior = ResumoCarga(q.GetConnection(), idKitRota);
        Linhas(q, {"delete from cadKitsRota"});
        q.SQL.Add(QStringLiteral("where id=") + Id(idKitRota));
        q.ExecSQL();
        if (q.RowsAffected() == 0) return;  // taken off at another workstation meanwhile: nothing to do

        Query linhas;
        Linhas(linhas, {"select * from cadKitsRotaItens"});
        linhas.SQL.Add(QStringLiteral("where idKitRota=") + Id(idKitRota));
        linhas.Open();
        Query baixa;
        // Subtracts qtKitsRota × qt for each snapshot row, the same amount the loading added (3 ×
        // 2 = 6 in the example above).
        Linhas(baixa, {"update estoquerota set", " qnt=qnt-:qnt", " where idproduto=:idproduto", " and idRota=:idRota"});
        for (linhas.First(); !linhas.Eof(); linhas.Next()) {
            const double qnt = linhas.FieldByName(QStringLiteral("qtKitsRota")).AsFloat() *
                               linhas.FieldByName(QStringLiteral("qt")).AsFloat();
            baixa.ParamByName(QStringLiteral("qnt")).SetAsFloat(qnt);
            baixa.ParamByName(QStringLiteral("idproduto")).SetAsInteger(linhas.FieldByName(QStringLiteral("codprod")).AsLargeInt());
            baixa.ParamByName(QStringLiteral("idRota")).SetAsInteger(linhas.FieldByName(QStringLiteral("idRota")).AsLargeInt());
            baixa.ExecSQL();
        }

        // Deleted only after the loop, which reads these rows to adjust the stock.
        Linhas(q, {"delete from cadKitsRotaItens"});
        q.SQL.Add(QStringLiteral("where idKitRota=") + Id(idKitRota));
        q.ExecSQL();
        // Quantities are floating point: what several loadings added and their removals took back may
        // leave a remainder far below any real quantity, which counts as zero.
        Linhas(q, {"delete from estoquerota"});
        q.SQL.Add(QStringLiteral("where idRota=") + Id(idRota));
        // Covers every stock row of the route, not only this kit's products. A remainder such as
        // 1e-12 rounds to 0 and its row is deleted.
        q.SQL.Add(QStringLiteral("and round(qnt, 4)=0"));
        q.ExecSQL();
        // Records the summary taken before the delete as the previous state, with no new state.
        Audita(q.GetConnection(), {acao::KitRetirado, QStringLiteral("cadKitsRota"), idKitRota, idRota, anterior, {}});
    });
}

TotaisCarga SomaCarga(qint64 idRota)
{
    Query q;
    Linhas(q, {"SELECT qtKitsRota, qt, precocusto, preco", "FROM cadKitsRotaItens"});
    q.SQL.Add(QStringLiteral("where idRota=") + Id(idRota));
    q.Open();
    TotaisCarga t;
    for (q.First(); !q.Eof(); q.Next()) {
        auto valor = [&](const char* nome) { return q.FieldByName(QString::fromLatin1(nome)).AsCurrency(); };
        // Pieces are kits × qt per snapshot row. For example, 3 kits with qt 2 add 6 to volumes
        // and 6 × precocusto to the cost. itens counts snapshot rows, so a product found in two
        // kits counts twice.
        const Money pecas = valor("qtKitsRota") * valor("qt");
        ++t.itens;
        t.volumes += pecas;
        t.custo += pecas * valor("precocusto");
        t.preco += pecas * valor("preco");
    }
    return t;
}
