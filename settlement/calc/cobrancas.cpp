// Collections of the route: ordinary ones by payment form, transfers, cash sales and the cards of
// the seller's sale route that were not collected on this one.
#include "settlement/calc/acerto.h"
#include "settlement/calc/fechamento.h"
#include "settlement/calc/valores.h"

namespace {

// The position in this array is the payment form code stored in prestacaoconta.codForma, and the
// SQL CASE, ResumoDasFormas and NomeDaForma all index it that way, so reordering the entries
// relabels every stored collection.
const char* const kFormas[] = {"DINHEIRO", "CARTÃO", "PIX", "TRANFERÊNCIA", "DEPÓSITO"};

// Ordinary collections ('N', with the payment form) or transfers ('S'), by card number.
void LinhasDaCobranca(SqlText& sql, char repasse)
{
    sql.Add(QStringLiteral("select prestacaoconta.id"));
    // Casting the card number to UNSIGNED makes it sort as a number; "order by 2" at the end of
    // the statement refers to this second column.
    sql.Add(QStringLiteral(",cast(pedidocliente.ficha AS UNSIGNED) ficha"));
    // Only ordinary collections get codForma and the date, so only qryCobrancas can be asked for
    // codForma; qryRepasses has no such column.
    if (repasse == 'N') sql.Add(QStringLiteral(",prestacaoconta.codForma"));
    // the collection day, for the day-by-day chart
    if (repasse == 'N') sql.Add(QStringLiteral(",prestacaoconta.data"));
    LinhasDoCliente(sql);
    // The fragment opens with its own comma, as every column after the first does, so the pieces
    // can be appended in any order without a dangling separator.
    sql.Add(QStringLiteral(",  CASE "));
    sql.Add(QStringLiteral("codForma "));
    // Builds "WHEN 0 THEN 'DINHEIRO' ... WHEN 4 THEN 'DEPÓSITO'"; a code outside 0 to 4, or NULL,
    // falls to ELSE and gives an empty FORMA.
    for (int i = 0; i < 5; ++i)
        sql.Add(QStringLiteral("WHEN %1 THEN '%2' ").arg(i).arg(QString::fromUtf8(kFormas[i])));
    sql.Add(QStringLiteral("ELSE '' END FORMA"));
    sql.Add(QStringLiteral("from pedidocliente,prestacaoconta, clientes "));
    // "(1=1)" lets every real condition begin with "and", so lines can be added or removed without
    // minding which comes first.
    sql.Add(QStringLiteral("WHERE (1=1)"));
    sql.Add(QStringLiteral("and pedidocliente.id = prestacaoconta.idPedido"));
    sql.Add(QStringLiteral("and pedidocliente.idCliente= clientes.id"));
    // The :id parameter is left open here; Cobranca binds it to the route being settled before
    // each Open.
    sql.Add(QStringLiteral("and prestacaoconta.idRotaCobranca=:id"));
    // The flag is inlined as a literal character: 'N' for ordinary collections, 'S' for transfers;
    // cash sales, marked 'A', have their own statement in PreparaCobrancas.
    sql.Add(QStringLiteral("and prestacaoconta.repasse='%1'").arg(QLatin1Char(repasse)));
    sql.Add(QStringLiteral("group by prestacaoconta.id"));
    // Rows come in numeric card order, and the record id settles the order between payments on the
    // same card.
    sql.Add(QStringLiteral("order by 2, prestacaoconta.id;"));
}

} // namespace

// Looks up the label by the same index the SQL CASE uses, so 2 gives "PIX"; a negative code or one
// at or past kNumFormas (7, say) gives a null QString rather than reading outside the array.
QString NomeDaForma(int codForma)
{
    return codForma >= 0 && codForma < kNumFormas ? QString::fromUtf8(kFormas[codForma]) : QString();
}

// Builds the summary table's layout and the text of the four collection statements once; Cobranca
// only binds parameters and opens them, so it relies on the fields and parameter names defined
// here.
void Acerto::PreparaCobrancas()
{
    // One row per payment form, created by ResumoDasFormas and summed into by step 4 of Cobranca.
    memCobranca.AddField(QStringLiteral("CODFORMA"), FieldKind::Integer);
    memCobranca.AddField(QStringLiteral("DESCRICAO"), FieldKind::String, 50);
    memCobranca.AddField(QStringLiteral("VALOR"), FieldKind::Float);

    LinhasDaCobranca(qryCobrancas.SQL, 'N');
    LinhasDaCobranca(qryRepasses.SQL, 'S');

    // Unlike LinhasDaCobranca, the cash sale list keeps ficha uncast, has no FORMA label and is
    // ordered by customer name.
    qryAvista.SQL.Add(QStringLiteral("select prestacaoconta.id"));
    qryAvista.SQL.Add(QStringLiteral(",pedidocliente.ficha"));
    qryAvista.SQL.Add(QStringLiteral(",prestacaoconta.codForma"));
    LinhasDoCliente(qryAvista.SQL);
    // the customer's code and the seller's name, for the cash sales grid
    qryAvista.SQL.Add(QStringLiteral(",pedidocliente.idCliente"));
    qryAvista.SQL.Add(QStringLiteral(",(select usuarios.nome from usuarios where usuarios.id = pedidocliente.idRef) vendedor"));
    // the card's own route: a cash sale of a card of this route has no commission of its own
    qryAvista.SQL.Add(QStringLiteral(",pedidocliente.rota rotaDaFicha"));
    qryAvista.SQL.Add(QStringLiteral("from pedidocliente,prestacaoconta, clientes "));
    qryAvista.SQL.Add(QStringLiteral("WHERE (1=1)"));
    qryAvista.SQL.Add(QStringLiteral("and pedidocliente.id = prestacaoconta.idPedido"));
    qryAvista.SQL.Add(QStringLiteral("and pedidocliente.idCliente= clientes.id"));
    qryAvista.SQL.Add(QStringLiteral("and prestacaoconta.idRotaCobranca=:id"));
    // 'A' is the flag that separates cash sales from ordinary collections ('N') and transfers
    // ('S').
    qryAvista.SQL.Add(QStringLiteral("and prestacaoconta.repasse='A'"));
    qryAvista.SQL.Add(QStringLiteral("order by clientes.nome, prestacaoconta.id;"));

    // Lists the cards of one route that have no collection record at all on the route being
    // settled.
    qryNaoCobradas.SQL.Add(QStringLiteral("select "));
    qryNaoCobradas.SQL.Add(QStringLiteral("pedidocliente.id"));
    qryNaoCobradas.SQL.Add(QStringLiteral(",cast(pedidocliente.ficha AS UNSIGNED) ficha"));
    // Counts each card at 70% of its lines: lines of 2 × 10.00 and 1 × 30.00 sum to 50.00 and show
    // as 35.00.
    qryNaoCobradas.SQL.Add(QStringLiteral(",sum( estoqueficha.qnt* estoqueficha.preco)*0.7 valor"));
    qryNaoCobradas.SQL.Add(QStringLiteral(",clientes.nome, concat(clientes.rua,', ', clientes.numero) endereco"));
    qryNaoCobradas.SQL.Add(QStringLiteral(",clientes.bairro"));
    qryNaoCobradas.SQL.Add(QStringLiteral(",concat(clientes.cidade,', ', clientes.estado) cidade"));
    qryNaoCobradas.SQL.Add(QStringLiteral(",clientes.complemento"));
    qryNaoCobradas.SQL.Add(QStringLiteral(",clientes.contato1"));
    qryNaoCobradas.SQL.Add(QStringLiteral(",clientes.contato2"));
    qryNaoCobradas.SQL.Add(QStringLiteral("from pedidocliente, clientes,estoqueficha"));
    // :RotaCobanca is bound to the sale route (RotaDaVenda), not to the route being settled, which
    // goes into :idRotaCobranca.
    qryNaoCobradas.SQL.Add(QStringLiteral("where pedidocliente.rota=:RotaCobanca"));
    qryNaoCobradas.SQL.Add(QStringLiteral("and estoqueficha.idPedido= pedidocliente.id"));
    qryNaoCobradas.SQL.Add(QStringLiteral("and pedidocliente.idCliente= clientes.id"));
    // Any prestacaoconta row on the settled route excludes the card, whatever its repasse flag, so
    // a card with only a transfer or a cash sale counts as collected.
    qryNaoCobradas.SQL.Add(QStringLiteral("and pedidocliente.id not in (select  distinct(idPedido) FROM prestacaoconta"));
    qryNaoCobradas.SQL.Add(QStringLiteral("where  prestacaoconta.idRotaCobranca=:idRotaCobranca)"));
    // One row per card; the inner join with estoqueficha means a card with no lines does not
    // appear.
    qryNaoCobradas.SQL.Add(QStringLiteral("group by pedidocliente.id"));
    qryNaoCobradas.SQL.Add(QStringLiteral("order by 2, pedidocliente.id"));
}

// Rebuilds the summary from scratch: five rows, codes 0 to 4 with their names and VALOR 0, so step
// 4 of Cobranca finds a row for every valid code and starts each run from zero.
void Acerto::ResumoDasFormas()
{
    ControlsFrozen congela(memCobranca);
    Esvazia(memCobranca);
    for (int i = 0; i < 5; ++i) {
        memCobranca.Append();
        memCobranca.FieldByName(QStringLiteral("CODFORMA")).SetAsInteger(i);
        memCobranca.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QString::fromUtf8(kFormas[i]));
        memCobranca.FieldByName(QStringLiteral("VALOR")).SetAsFloat(0);
        memCobranca.Post();
    }
    memCobranca.First();
}

// The order of steps matters: the sale route is found first because step 6 needs it, and the form
// summary is reset before step 4 adds into it.
void Acerto::Cobranca()
{
    // The route code as text, bound into every :id parameter below.
    const QString r = QString::number(RotaCod());

    // 1. the sale route: among the seller's earlier routes, the second most recent
    RotaDaVenda = 0;
    {
        // Takes the seller's routes older than this one, newest first, at most two; with exactly
        // two rows, Last is the older one. Example: seller routes 40, 45 and 52, settling 52, give
        // rows 45 and 40, so RotaDaVenda is 40; with a single earlier route it stays 0.
        Query qAcha(nullptr, connection_);
        qAcha.SQL.Add(QStringLiteral("select id from rotas where  idRef=:idRef"));
        qAcha.SQL.Add(QStringLiteral("and id<:id"));
        qAcha.SQL.Add(QStringLiteral("order by id desc limit 2"));
        qAcha.ParamByName(QStringLiteral("idRef")).SetAsString(QString::number(RotaIdRef()));
        qAcha.ParamByName(QStringLiteral("id")).SetAsString(r);
        qAcha.Open();
        if (qAcha.RecordCount() == 2) {
            qAcha.Last();
            RotaDaVenda = qAcha.FieldByName(QStringLiteral("id")).AsInteger();
        }
    }

    // 2.
    ResumoDasFormas();

    // 3. cash sales, with thirty per cent of each payment as commission; the liquid is what is left
    // of the sale after the commission, as on the VENDAS tab
    TotalAv = LiquidoAv = ComissaoAv = Money();
    {
        ControlsFrozen congela(qryAvista);
        qryAvista.Close();
        qryAvista.ParamByName(QStringLiteral("id")).SetAsString(r);
        qryAvista.Open();
        // A reference to the column, so each Exato(pago) in the loop reads the current row.
        const Field& pago = qryAvista.FieldByName(QStringLiteral("prestouconta"));
        const auto linha = LinhaDaRota(QStringLiteral("Venda à vista"), qryAvista, RotaPesquisada());
        for (qryAvista.First(); !qryAvista.Eof(); qryAvista.Next()) {
            TotalAv = SomaDaLinha(TotalAv, Exato(pago), linha);
            // 3 × 10^-1 is 0.3, so a payment of 100.00 adds 30.00; each payment's commission is
            // added through addRounded on its own rather than taken once from TotalAv.
            ComissaoAv = addRounded(ComissaoAv, Exato(pago) * ExactDecimal::fromInteger(3, -1));
        }
        // Example: cash sales of 200.00 with 60.00 commission leave 140.00 liquid.
        LiquidoAv = TotalAv - ComissaoAv;
        // Rewinds so a grid bound to the query starts at the first sale.
        qryAvista.First();
    }

    // 4. ordinary collections: each into its payment form's row (a floating-point sum) and the total
    {
        ControlsFrozen congela(qryCobrancas);
        ControlsFrozen congelaResumo(memCobranca);
        qryCobrancas.Close();
        qryCobrancas.ParamByName(QStringLiteral("id")).SetAsString(r);
        qryCobrancas.Open();
        // Reset here so running Cobranca again does not add onto the previous run's total.
        TotalCobrancas = Money();
        const Field& pago = qryCobrancas.FieldByName(QStringLiteral("prestouconta"));
        const Field& forma = qryCobrancas.FieldByName(QStringLiteral("codForma"));
        Field& valor = memCobranca.FieldByName(QStringLiteral("VALOR"));
        const auto linha = LinhaDaRota(QStringLiteral("Cobrança"), qryCobrancas, RotaPesquisada());
        for (qryCobrancas.First(); !qryCobrancas.Eof(); qryCobrancas.Next()) {
            ConfereAlcance(Exato(pago), linha);  // before it reaches the summary
            // A null code, or one with no summary row (9, say), is left out of the form rows but
            // still counted at the end of the loop, so the form rows can add up to less than
            // TotalCobrancas.
            if (!forma.IsNull() && memCobranca.Locate(QStringLiteral("CODFORMA"), forma.AsLargeInt())) {
                memCobranca.Edit();
                // The summary is kept in floating point, separately from the exact money total
                // below.
                valor.SetAsFloat(valor.AsFloat() + pago.AsFloat());
                memCobranca.Post();
            }
            TotalCobrancas = SomaDaLinha(TotalCobrancas, Exato(pago), linha);
        }
        memCobranca.First();
        qryCobrancas.First();
    }

    // 5. transfers
    {
        ControlsFrozen congela(qryRepasses);
        qryRepasses.Close();
        qryRepasses.ParamByName(QStringLiteral("id")).SetAsString(r);
        qryRepasses.Open();
        TotalRepasses = Money();
        const Field& pago = qryRepasses.FieldByName(QStringLiteral("prestouconta"));
        const auto linha = LinhaDaRota(QStringLiteral("Repasse"), qryRepasses, RotaPesquisada());
        // Transfers only feed TotalRepasses; they do not enter the payment-form summary.
        for (qryRepasses.First(); !qryRepasses.Eof(); qryRepasses.Next())
            TotalRepasses = SomaDaLinha(TotalRepasses, Exato(pago), linha);
        qryRepasses.First();
    }

    // 6. uncollected cards of the sale route, each at 70 % of its lines
    TotalNaoCobrado = Money();
    ControlsFrozen congela(qryNaoCobradas);
    // The list is closed and the card values cleared before the sale route check, so with no sale
    // route it shows nothing and TotalNaoCobrado stays zero instead of keeping an earlier route's
    // figures.
    qryNaoCobradas.Close();
    fichasDaRotaDaVenda_.clear();
    if (RotaDaVenda == 0) return;
    // The card values are read for the sale route and handed to SomaDasFichas together with the
    // uncollected list.
    fichasDaRotaDaVenda_ = LerValoresDasFichas(connection_, RotaDaVenda);
    qryNaoCobradas.ParamByName(QStringLiteral("RotaCobanca")).SetAsString(QString::number(RotaDaVenda));
    qryNaoCobradas.ParamByName(QStringLiteral("idRotaCobranca")).SetAsString(r);
    qryNaoCobradas.Open();
    // 7 × 10^-1 is the same 0.7 factor the list's valor column applies.
    TotalNaoCobrado = SomaDasFichas(qryNaoCobradas, QStringLiteral("id"), QStringLiteral("valor"),
                                    fichasDaRotaDaVenda_, ExactDecimal::fromInteger(7, -1));
}
