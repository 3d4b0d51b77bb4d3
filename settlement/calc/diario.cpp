// One day of the route: the cards issued, the collections and the transfers.
#include "settlement/calc/acerto.h"
#include "settlement/calc/valores.h"

namespace {

// Like the collection lists, but limited to one date and without the payment form columns; rows
// are ordered by customer name.
void LinhasDoDia(SqlText& sql, char repasse)
{
    sql.Add(QStringLiteral("select prestacaoconta.id"));
    sql.Add(QStringLiteral(",pedidocliente.ficha"));
    LinhasDoCliente(sql);
    sql.Add(QStringLiteral("from pedidocliente,prestacaoconta, clientes "));
    sql.Add(QStringLiteral("WHERE (1=1)"));
    sql.Add(QStringLiteral("and pedidocliente.id = prestacaoconta.idPedido"));
    sql.Add(QStringLiteral("and pedidocliente.idCliente= clientes.id"));
    sql.Add(QStringLiteral("and prestacaoconta.idRotaCobranca=:id"));
    sql.Add(QStringLiteral("and prestacaoconta.data=:iData"));
    sql.Add(QStringLiteral("and prestacaoconta.repasse='%1'").arg(QLatin1Char(repasse)));
    sql.Add(QStringLiteral("order by clientes.nome, prestacaoconta.id;"));
}

} // namespace

void Acerto::PreparaDiario()
{
    LinhasDoDia(qryCobDia.SQL, 'N');
    LinhasDoDia(qryRepDia.SQL, 'S');
}

// Closes all three lists and clears the day's card values first, so an invalid day or a missing
// route leaves them empty rather than showing the previous day.
void Acerto::CarregaDia(const QDate& dia)
{
    Dia = dia;
    qryPed.Close();
    qryCobDia.Close();
    qryRepDia.Close();
    fichasDoDia_.clear();
    const int rota = RotaPesquisada();
    if (rota <= 0 || !dia.isValid()) return;

    // The statement is rebuilt on every call because the day is written into it as bare yyyyMMdd
    // digits rather than bound as a parameter.
    qryPed.SQL.Clear();
    LinhasDasFichas(qryPed.SQL, rota);
    qryPed.SQL.Add(QStringLiteral("and pedidocliente.emissao=") + dia.toString(QStringLiteral("yyyyMMdd")));
    qryPed.SQL.Add(QStringLiteral("group by estoqueficha.idPedido"));
    qryPed.SQL.Add(QStringLiteral("order by cast(pedidocliente.ficha as UNSIGNED), pedidocliente.id"));
    // The day's card values are read for the same route and day as the card list.
    fichasDoDia_ = LerValoresDasFichas(connection_, rota, dia);
    qryPed.Open();

    // Both day lists take the same two parameters, so one loop binds and opens them.
    for (Query* q : {&qryCobDia, &qryRepDia}) {
        q->ParamByName(QStringLiteral("iData")).SetAsDate(dia);
        q->ParamByName(QStringLiteral("id")).SetAsInteger(rota);
        q->Open();
    }
}
