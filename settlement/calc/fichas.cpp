/*
 * Computes each card's (order's) exact value on a route from its stock lines and feeds those
 * values into fetched lists. LerValoresDasFichas must run first: it sums price × quantity per
 * order, optionally for one issue day, and checks that each total fits in money.
 * ValoresExatosNaLista then overwrites a list's server-computed value as rows are calculated.
 * ParaCadaFicha and SomaDasFichas walk a list using the exact value where the map has the card and
 * the list's own value otherwise. LinhasDasFichas only appends the SQL text of a per-card line
 * listing.
 */
#include "settlement/calc/fichas.h"
#include "settlement/calc/valores.h"

ValoresDasFichas LerValoresDasFichas(Connection* connection, int rota, const QDate& dia)
{
    Query q(nullptr, connection);
    q.SQL.Add(QStringLiteral("select estoqueficha.idPedido, estoqueficha.idProduto, estoqueficha.preco, estoqueficha.qnt,"));
    q.SQL.Add(QStringLiteral("pedidocliente.ficha"));
    q.SQL.Add(QStringLiteral("from estoqueficha"));
    q.SQL.Add(QStringLiteral("inner join pedidocliente on pedidocliente.id = estoqueficha.idPedido"));
    q.SQL.Add(QStringLiteral("where pedidocliente.rota = :rota"));
    // The day clause and its parameter are added under the same test, so an invalid date means
    // every day of the route.
    if (dia.isValid()) q.SQL.Add(QStringLiteral("and pedidocliente.emissao = :dia"));
    q.ParamByName(QStringLiteral("rota")).SetAsInteger(rota);
    if (dia.isValid()) q.ParamByName(QStringLiteral("dia")).SetAsDate(dia);
    q.Open();
    ValoresDasFichas valores;
    const Field& id = q.FieldByName(QStringLiteral("idPedido"));
    const Field& produto = q.FieldByName(QStringLiteral("idProduto"));
    const Field& preco = q.FieldByName(QStringLiteral("preco"));
    const Field& qnt = q.FieldByName(QStringLiteral("qnt"));
    const Field& ficha = q.FieldByName(QStringLiteral("ficha"));
    for (q.First(); !q.Eof(); q.Next()) {
        // every line of a card carries the card's number: it is read at the card's first line
        auto card = valores.find(id.AsInteger());
        if (card == valores.end()) {
            card = valores.insert(id.AsInteger(), ValorDeFicha());
            card->ficha = ficha.AsString();
        }
        ValorDeFicha& v = *card;
        // price × quantity is NULL when either is, and a NULL line adds nothing to the sum
        if (preco.IsNull() || qnt.IsNull()) continue;
        // A product id that is NULL is stored as 0. A card whose lines are all NULL stays in the
        // map with `temValor` false and a value of zero.
        const ExactDecimal linha = Exato(preco) * Exato(qnt);
        v.valor += linha;
        v.temValor = true;
        v.linhas.emplace_back(produto.IsNull() ? 0 : produto.AsInteger(), linha);
    }
    // a card whose value money cannot hold stops the search naming it, before any list shows it
    for (auto card = valores.cbegin(); card != valores.cend(); ++card)
        ConfereAlcance(card->valor, [&] {
            // The message names the card number, the order id and the route.
            return QStringLiteral("Ficha %1 (pedido %2) da rota %3").arg(card->ficha).arg(card.key()).arg(rota);
        });
    return valores;
}

void LinhasDasFichas(SqlText& sql, int rota)
{
    // valor1 is the server's own sum of price × quantity, which ValoresExatosNaLista can replace
    // with the exact figure.
    sql.Add(QStringLiteral("select estoqueficha.idPedido, pedidocliente.*, clientes.nome, usuarios.nome as vendedor"));
    sql.Add(QStringLiteral(",sum(estoqueficha.preco*estoqueficha.qnt) valor1"));
    sql.Add(QStringLiteral("from estoqueficha"));
    sql.Add(QStringLiteral("left join produtos on estoqueficha.idproduto=produtos.id"));
    sql.Add(QStringLiteral("left join pedidocliente on estoqueficha.idPedido = pedidocliente.id"));
    sql.Add(QStringLiteral("inner join clientes on clientes.id = pedidocliente.idCliente"));
    sql.Add(QStringLiteral("inner join usuarios on usuarios.id = pedidocliente.idRef"));
    sql.Add(QStringLiteral("inner join rotas on rotas.id = pedidocliente.rota"));
    // The leading "and" joins the route filter to the last join's ON condition.
    sql.Add(QStringLiteral("and pedidocliente.rota=") + QString::number(rota));
}

// The callback holds `valores` by reference, so the map must outlive the query's use of the
// callback; the other arguments are copied.
void ValoresExatosNaLista(Query& query, const QString& campoId, const QString& campo,
                          const ValoresDasFichas& valores, const ExactDecimal& fator,
                          const QString& campoFicha)
{
    // runs as each row is read, also when the list is refreshed
    query.OnCalcFields = [&valores, campoId, campo, fator, campoFicha](DataSet& ds) {
        const auto found = valores.constFind(ds.FieldByName(campoId).AsInteger());
        if (found == valores.constEnd()) return;  // written after the values were read: the server's
        // A card with no valued line shows NULL; otherwise it shows its value times `fator`, so
        // 200 with a factor of 1 shows 200.
        SubstituiValor(ds, campo, found->temValor ? ValorDaLista(found->valor * fator) : QVariant());
        if (!campoFicha.isEmpty()) SubstituiValor(ds, campoFicha, found->ficha);
    };
}

// For a card in the map, only a valued card calls `fn`. For a card outside the map, `fn` gets a
// null pointer and the list's own value, and a NULL list value is skipped.
void ParaCadaFicha(const Query& lista, const QString& campoId, const QString& campo, const ValoresDasFichas& valores,
                   const ExactDecimal& fator,
                   const std::function<void(int row, const ValorDeFicha* ficha, const ExactDecimal& valor)>& fn)
{
    const int id = lista.FieldByName(campoId).Index();
    const int valor = lista.FieldByName(campo).Index();
    for (int row = 0; row < lista.RecordCount(); ++row) {
        const auto found = valores.constFind(lista.ValueAt(row, id).toInt());
        if (found != valores.constEnd()) {
            if (found->temValor) fn(row, &*found, found->valor * fator);
        } else if (!lista.ValueAt(row, valor).isNull()) {
            fn(row, nullptr, ExactDecimal::fromDouble(lista.ValueAt(row, valor).toDouble()));
        }
    }
}

// Adds the values with rounding, so cards of 100.5 and 49.5 sum to 150.
Money SomaDasFichas(const Query& lista, const QString& campoId, const QString& campo,
                    const ValoresDasFichas& valores, const ExactDecimal& fator)
{
    Money soma;
    ParaCadaFicha(lista, campoId, campo, valores, fator,
                  [&soma](int, const ValorDeFicha*, const ExactDecimal& valor) { soma = addRounded(soma, valor); });
    return soma;
}
