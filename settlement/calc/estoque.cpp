// Stock of the route: loaded, sold, returned by customers, and the balance per product.
#include "data/acoesauditoria.h"
#include "data/correcaodarota.h"
#include "settlement/calc/acerto.h"
#include "settlement/calc/valores.h"

void Acerto::PreparaEstoque()
{
    // One row per product of the route, filled by EstoqueDevolucoes steps 6 and 7; SaldoFinal is
    // worked out from the three quantities.
    memEstoque.AddField(QStringLiteral("id"), FieldKind::Integer);
    memEstoque.AddField(QStringLiteral("nome"), FieldKind::String, 100);
    memEstoque.AddField(QStringLiteral("preco"), FieldKind::Float);
    memEstoque.AddField(QStringLiteral("qnt"), FieldKind::Integer);
    memEstoque.AddField(QStringLiteral("qtvendida"), FieldKind::Integer);
    memEstoque.AddField(QStringLiteral("qtDevolvida"), FieldKind::Integer);
    memEstoque.AddCalculatedField(QStringLiteral("SaldoFinal"), FieldKind::Integer);
    // Example: 10 loaded, 2 returned and 7 sold give a final balance of 5.
    memEstoque.OnCalcFields = [](DataSet& ds) {
        // loaded + returned - sold; an empty value counts as 0
        ds.FieldByName(QStringLiteral("SaldoFinal"))
            .SetAsInteger(ds.FieldByName(QStringLiteral("qnt")).AsLargeInt() +
                          ds.FieldByName(QStringLiteral("qtDevolvida")).AsLargeInt() -
                          ds.FieldByName(QStringLiteral("qtvendida")).AsLargeInt());
    };
    // Sold and returned lists share one layout: product, name and whole quantity.
    for (MemTable* t : {&memVendas, &memDevolucoes}) {
        t->AddField(QStringLiteral("idProduto"), FieldKind::Integer);
        t->AddField(QStringLiteral("nome"), FieldKind::String, 80);
        t->AddField(QStringLiteral("qnt"), FieldKind::Integer);
    }

    // the stock row's total, worked out exactly from its quantity and price (one beyond what money
    // holds is refused by the search, naming the row, once the list is read)
    qryRotaIn.OnCalcFields = [](DataSet& ds) {
        const Field& qnt = ds.FieldByName(QStringLiteral("qnt"));
        const Field& preco = ds.FieldByName(QStringLiteral("preco"));
        // A missing quantity or price gives no total; otherwise 4 × 2.50 gives 10.00, and a
        // product beyond what money holds is also left empty.
        const ExactDecimal total = qnt.IsNull() || preco.IsNull() ? ExactDecimal() : Exato(qnt) * Exato(preco);
        SubstituiValor(ds, QStringLiteral("total"),
                       qnt.IsNull() || preco.IsNull() || !total.fitsMoney() ? QVariant() : ValorDaLista(total));
    };

    // Cards with goods collected back on the route bound to :ID, one row per card.
    qryCliDev.SQL.Add(QStringLiteral("select  pedidocliente.idCliente, pedidocliente.ficha, clientes.nome, "));
    qryCliDev.SQL.Add(QStringLiteral("       clientes.cidade , clientes.estado,pedidocliente.id"));
    qryCliDev.SQL.Add(QStringLiteral("       from clientes, pedidocliente, recolhimentomercadoria"));
    qryCliDev.SQL.Add(QStringLiteral("       where clientes.id = pedidocliente.idCliente"));
    qryCliDev.SQL.Add(QStringLiteral("       and recolhimentomercadoria.idPedido= pedidocliente.id"));
    qryCliDev.SQL.Add(QStringLiteral("       and pedidocliente.rota>0"));
    qryCliDev.SQL.Add(QStringLiteral("       and recolhimentomercadoria.idRotaCobranca=:ID"));
    qryCliDev.SQL.Add(QStringLiteral("       group by pedidocliente.id"));
    // Casting to binary sorts the card numbers as text, byte by byte, so "10" comes before "9".
    qryCliDev.SQL.Add(QStringLiteral("       order by  cast(pedidocliente.ficha as binary), pedidocliente.id"));

    // The returned items of one card (:ID) collected on one route (:idCobranca), one row per
    // return record.
    qItensDev.SQL.Add(QStringLiteral("select recolhimentomercadoria.devolveu, produtos.nome, recolhimentomercadoria.data,"));
    qItensDev.SQL.Add(QStringLiteral("        recolhimentomercadoria.id"));
    qItensDev.SQL.Add(QStringLiteral("         from recolhimentomercadoria, estoqueficha, produtos, pedidocliente"));
    qItensDev.SQL.Add(QStringLiteral("         where recolhimentomercadoria.idRotaCobranca>0"));
    qItensDev.SQL.Add(QStringLiteral("         and estoqueficha.idPedido=pedidocliente.id"));
    qItensDev.SQL.Add(QStringLiteral("         and produtos.id = estoqueficha.idProduto"));
    qItensDev.SQL.Add(QStringLiteral("         and recolhimentomercadoria.idPedido=pedidocliente.id"));
    // The return record points at the card line, not at the product, so the product is reached
    // through estoqueficha.
    qItensDev.SQL.Add(QStringLiteral("         and estoqueficha.id=recolhimentomercadoria.idProduto"));
    qItensDev.SQL.Add(QStringLiteral("AND pedidocliente.id=:ID"));
    qItensDev.SQL.Add(QStringLiteral(" and recolhimentomercadoria.idRotaCobranca=:idCobranca"));
    qItensDev.SQL.Add(QStringLiteral("         group by recolhimentomercadoria.id"));
    qItensDev.SQL.Add(QStringLiteral("         order by recolhimentomercadoria.id"));
}

// Fills, in order, the loaded stock, the sold list, the returns list and the per-product stock of
// the route being searched; step 7 edits the rows built in step 6, so the two cannot swap.
void Acerto::EstoqueDevolucoes()
{
    const int rota = RotaPesquisada();
    const QString r = QString::number(rota);

    // 1. initial stock
    qryRotaIn.Close();
    // Rebuilt on each call because the route number is written into the statement text.
    qryRotaIn.SQL.Clear();
    qryRotaIn.SQL.Add(QStringLiteral("select estoquerota.idProduto, produtos.nome, estoquerota.qnt, estoquerota.preco,"));
    qryRotaIn.SQL.Add(QStringLiteral("(estoquerota.qnt * estoquerota.preco) total"));
    qryRotaIn.SQL.Add(QStringLiteral("from estoquerota"));
    qryRotaIn.SQL.Add(QStringLiteral("inner join produtos on produtos.id = estoquerota.idProduto"));
    qryRotaIn.SQL.Add(QStringLiteral("where idRota = ") + r);
    qryRotaIn.SQL.Add(QStringLiteral("order by produtos.nome, estoquerota.id"));
    qryRotaIn.Open();
    {
        const Field& produto = qryRotaIn.FieldByName(QStringLiteral("idProduto"));
        const Field& qnt = qryRotaIn.FieldByName(QStringLiteral("qnt"));
        const Field& preco = qryRotaIn.FieldByName(QStringLiteral("preco"));
        const auto linha = [&] { return QStringLiteral("Estoque do produto %1 da rota %2").arg(produto.AsString(), r); };
        // Every stock row is checked for its price and its quantity times price before the list is
        // shown, so one beyond what money holds is refused, naming the product and the route.
        for (qryRotaIn.First(); !qryRotaIn.Eof(); qryRotaIn.Next()) {
            ConfereAlcance(Exato(preco), linha);
            ConfereAlcance(Exato(qnt) * Exato(preco), linha);
        }
        qryRotaIn.First();
    }

    // 2. sold per product, over every card of the route
    Query vendidos(nullptr, connection_);
    vendidos.SQL.Add(QStringLiteral("select estoqueficha.idProduto,"));
    vendidos.SQL.Add(QStringLiteral("produtos.nome, sum(estoqueficha.qnt) qnt"));
    vendidos.SQL.Add(QStringLiteral("from estoqueficha"));
    vendidos.SQL.Add(QStringLiteral("left join produtos on produtos.id = estoqueficha.idProduto"));
    // Sold quantities cover every card whose route is this one, whichever route collected them.
    vendidos.SQL.Add(QStringLiteral("where estoqueficha.idPedido in (select id from pedidocliente where rota = ") + r + QStringLiteral(")"));
    vendidos.SQL.Add(QStringLiteral("group by estoqueficha.idProduto"));
    vendidos.SQL.Add(QStringLiteral("order by produtos.nome, estoqueficha.idProduto"));
    vendidos.Open();
    {
        ControlsFrozen congela(memVendas);
        Esvazia(memVendas);
        for (vendidos.First(); !vendidos.Eof(); vendidos.Next()) {
            memVendas.Append();
            memVendas.FieldByName(QStringLiteral("idProduto")).SetValue(vendidos.FieldByName(QStringLiteral("idProduto")).Value());
            memVendas.FieldByName(QStringLiteral("nome")).SetValue(vendidos.FieldByName(QStringLiteral("nome")).Value());
            // The summed quantity goes through QuantidadeInteira before it enters the integer qnt
            // field.
            memVendas.FieldByName(QStringLiteral("qnt")).SetValue(QuantidadeInteira(vendidos.FieldByName(QStringLiteral("qnt"))));
            memVendas.Post();
        }
        memVendas.First();
    }

    // 3. movement per product: loaded and not sold, then sold (highest sale price, loaded, sold)
    Query movimento(nullptr, connection_);
    // The first part covers products loaded and never sold on the route, with 0 sold.
    movimento.SQL.Add(QStringLiteral("select  produtos.id, produtos.nome nome, estoquerota.preco,"));
    movimento.SQL.Add(QStringLiteral("cast(estoquerota.qnt AS SIGNED) qnt,0 qtvendida, cast( estoquerota.qnt AS SIGNED) qtDevolvida"));
    movimento.SQL.Add(QStringLiteral("from produtos, estoquerota"));
    movimento.SQL.Add(QStringLiteral("where estoquerota.idRota=") + r);
    movimento.SQL.Add(QStringLiteral("and  estoquerota.idProduto= produtos.id"));
    movimento.SQL.Add(QStringLiteral("and produtos.id not in ("));
    movimento.SQL.Add(QStringLiteral("select estoqueficha.idProduto"));
    movimento.SQL.Add(QStringLiteral("from estoqueficha,pedidocliente"));
    movimento.SQL.Add(QStringLiteral("where estoqueficha.idPedido=pedidocliente.id"));
    movimento.SQL.Add(QStringLiteral("and  pedidocliente.rota = ") + r);
    // a line without a product would put a NULL in the list, and "not in" a list holding a NULL
    // is never true: every loaded product never sold would vanish
    movimento.SQL.Add(QStringLiteral("and  estoqueficha.idProduto is not null"));
    movimento.SQL.Add(QStringLiteral("group by estoqueficha.idProduto"));
    movimento.SQL.Add(QStringLiteral(")"));
    // The second part covers products both loaded and sold on the route, so the two parts never
    // share a product.
    movimento.SQL.Add(QStringLiteral("union"));
    movimento.SQL.Add(QStringLiteral("SELECT produtos.id,"));
    movimento.SQL.Add(QStringLiteral("produtos.nome nome,"));
    // The price shown for a sold product is the highest card line price, not the loaded price.
    movimento.SQL.Add(QStringLiteral("max(estoqueficha.preco) preco,"));
    // Every card line repeats the stock row in the join, so max takes the loaded quantity once: 10
    // loaded and lines of 3 and 2 sold give qnt 10 and qtvendida 5.
    movimento.SQL.Add(QStringLiteral("cast(max(estoquerota.qnt)AS SIGNED) qnt"));
    movimento.SQL.Add(QStringLiteral(",cast(sum(estoqueficha.qnt) AS SIGNED) qtvendida"));
    movimento.SQL.Add(QStringLiteral(",cast(max(estoquerota.qnt)-ifnull(sum(estoqueficha.qnt),0) AS SIGNED) qtDevolvida"));
    movimento.SQL.Add(QStringLiteral("FROM  estoquerota,produtos,rotas,pedidocliente,estoqueficha"));
    movimento.SQL.Add(QStringLiteral("where (1=1)"));
    movimento.SQL.Add(QStringLiteral("and  estoqueficha.idPedido= pedidocliente.id"));
    movimento.SQL.Add(QStringLiteral("and  estoqueficha.idPedido=pedidocliente.id"));
    movimento.SQL.Add(QStringLiteral("and  estoquerota.idProduto= produtos.id"));
    movimento.SQL.Add(QStringLiteral("and  estoqueficha.idProduto= produtos.id"));
    movimento.SQL.Add(QStringLiteral("and  rotas.id = ") + r);
    movimento.SQL.Add(QStringLiteral("and  estoquerota.idRota=rotas.id"));
    movimento.SQL.Add(QStringLiteral("and  pedidocliente.rota=rotas.id"));
    movimento.SQL.Add(QStringLiteral("group by produtos.id"));
    movimento.SQL.Add(QStringLiteral("order by nome, id"));
    movimento.Open();

    // 4. returned per product on this route; a card line's id is in recolhimentomercadoria.idProduto
    Query devolvidos(nullptr, connection_);
    devolvidos.SQL.Add(QStringLiteral("select produtos.id, produtos.nome, sum( recolhimentomercadoria.devolveu) qnt"));
    devolvidos.SQL.Add(QStringLiteral("from recolhimentomercadoria, estoqueficha, produtos"));
    // :id is bound to the route being searched, the route the goods were collected on.
    devolvidos.SQL.Add(QStringLiteral("where recolhimentomercadoria.idRotaCobranca=:id"));
    devolvidos.SQL.Add(QStringLiteral("and produtos.id = estoqueficha.idProduto"));
    devolvidos.SQL.Add(QStringLiteral("and estoqueficha.id=recolhimentomercadoria.idProduto"));
    devolvidos.SQL.Add(QStringLiteral(" group by produtos.id"));
    devolvidos.SQL.Add(QStringLiteral(" order by produtos.nome, produtos.id"));
    devolvidos.ParamByName(QStringLiteral("id")).SetAsInteger(rota);
    devolvidos.Open();

    // 5. cards with returns, and the items of the first
    {
        ControlsFrozen congela(qryCliDev);
        qryCliDev.Close();
        qryCliDev.ParamByName(QStringLiteral("ID")).SetAsInteger(rota);
        qryCliDev.Open();
    }
    // Loads the items of the first card with returns, since qryCliDev was just opened on its first
    // row.
    ItensDevolvidos();

    // 6. final stock; the query's own qtDevolvida is not used
    ControlsFrozen congelaEstoque(memEstoque);
    Esvazia(memEstoque);
    for (movimento.First(); !movimento.Eof(); movimento.Next()) {
        memEstoque.Append();
        // qtDevolvida is not copied, so it starts empty and counts as 0 in SaldoFinal until step 7
        // adds the returns.
        for (const char* f : {"id", "nome", "preco", "qnt", "qtvendida"})
            memEstoque.FieldByName(QLatin1String(f)).SetValue(movimento.FieldByName(QLatin1String(f)).Value());
        memEstoque.Post();
    }

    // 7. returns: listed, and added to the product's final stock when it was loaded
    ControlsFrozen congelaDevolucoes(memDevolucoes);
    Esvazia(memDevolucoes);
    const Field& id = devolvidos.FieldByName(QStringLiteral("id"));
    for (devolvidos.First(); !devolvidos.Eof(); devolvidos.Next()) {
        const QVariant qnt = QuantidadeInteira(devolvidos.FieldByName(QStringLiteral("qnt")));
        memDevolucoes.Append();
        memDevolucoes.FieldByName(QStringLiteral("idProduto")).SetValue(id.Value());
        memDevolucoes.FieldByName(QStringLiteral("nome")).SetValue(devolvidos.FieldByName(QStringLiteral("nome")).Value());
        memDevolucoes.FieldByName(QStringLiteral("qnt")).SetValue(qnt);
        memDevolucoes.Post();
        // A returned product that was not loaded on the route has no stock row; it appears only in
        // the returns list.
        if (memEstoque.Locate(QStringLiteral("id"), id.Value())) {
            Field& qtDevolvida = memEstoque.FieldByName(QStringLiteral("qtDevolvida"));
            memEstoque.Edit();
            // Example: a stock row with 2 returns already recorded that meets 3 more ends with 5.
            qtDevolvida.SetAsInteger(qtDevolvida.AsLargeInt() + qnt.toLongLong());
            memEstoque.Post();
        }
    }

    // 8.
    memEstoque.First();
    memDevolucoes.First();
    memVendas.First();
}

// Follows the current card of qryCliDev, so it must be called again whenever that cursor moves;
// with no card the items list stays closed.
void Acerto::ItensDevolvidos()
{
    ControlsFrozen congela(qItensDev);
    qItensDev.Close();
    if (!qryCliDev.Active() || qryCliDev.IsEmpty()) return;
    qItensDev.ParamByName(QStringLiteral("ID")).SetAsInteger(qryCliDev.FieldByName(QStringLiteral("id")).AsLargeInt());
    qItensDev.ParamByName(QStringLiteral("idCobranca")).SetAsInteger(RotaPesquisada());
    qItensDev.Open();
}

bool Acerto::ExcluirDevolucao()
{
    // Deletes the return record under the items list's cursor; false when that list is closed or
    // empty.
    if (!qItensDev.Active() || qItensDev.IsEmpty()) return false;
    const qint64 id = qItensDev.FieldByName(QStringLiteral("id")).AsLargeInt();
    const int rota = RotaPesquisada();  // the route the return was collected on
    GuardedWrite(Conexao(), CorrecaoDaRota(rota, QStringLiteral("exclusão da devolução %1").arg(id)), [&] {
        // The before state is read inside the guarded write, before the delete, for the audit.
        const QString anterior = ResumoGravado(Conexao(), QStringLiteral("recolhimentomercadoria"), id,
                                               {QStringLiteral("idPedido"), QStringLiteral("idProduto"),
                                                QStringLiteral("devolveu"), QStringLiteral("data"),
                                                QStringLiteral("idRotaCobranca")});
        Query del(nullptr, connection_);
        del.SQL.Add(QStringLiteral("delete from recolhimentomercadoria"));
        del.SQL.Add(QStringLiteral(" where id=") + QString::number(id));
        del.ExecSQL();
        // one deleted at another workstation meanwhile is no change of this one
        if (del.RowsAffected() > 0) {
            Audita({acao::DevolucaoExcluida, QStringLiteral("recolhimentomercadoria"), id, rota, anterior, {}});
        }
    });
    // Only the items list is refreshed; the stock, sold and returns tables keep their figures
    // until EstoqueDevolucoes runs again.
    qItensDev.Refresh();
    return true;
}
