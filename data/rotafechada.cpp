/*
 * Finds a route's current closing, the fechamentos row with Atual=1, and throws a Recusa naming
 * its date and user when a correction needs the route open. The route's lock, its transaction and
 * the mark are built in that order: member initialization first, then the constructor body. A
 * correction's open check runs only after all three, so it reads under the lock.
 */
#include "data/rotafechada.h"
#include "data/query.h"
#include "data/recusa.h"

std::optional<RotaFechada> RotaFechadaEm(Connection& connection, int idRota)
{
    Query q(nullptr, &connection);
    q.SQL.Add(QStringLiteral("select DataHora, Usuario from fechamentos"));
    q.SQL.Add(QStringLiteral("where idRota=:rota and Atual=1"));
    q.ParamByName(QStringLiteral("rota")).SetAsInteger(idRota);
    q.Open();
    if (q.IsEmpty()) return std::nullopt;
    return RotaFechada{q.FieldByName(QStringLiteral("DataHora")).AsDateTime(),
                       q.FieldByName(QStringLiteral("Usuario")).AsString()};
}

QString MensagemRotaFechada(const RotaFechada& fechada)
{
    return QStringLiteral("Rota fechada em %1 por %2. Reabra a rota para corrigir.")
        .arg(fechada.dataHora.toString(QStringLiteral("dd/MM/yyyy hh:mm")), fechada.usuario);
}

void ExigeRotaAberta(Connection& connection, int idRota)
{
    if (const std::optional<RotaFechada> fechada = RotaFechadaEm(connection, idRota))
        throw Recusa(MensagemRotaFechada(*fechada));
}

TravaDaRota::TravaDaRota(Connection& connection, int idRota)
    : NamedLock(connection, QStringLiteral("rota.") + QString::number(idRota))
{
}

TransacaoDaRota::TransacaoDaRota(Connection& connection, int idRota) : trava_(connection, idRota), transacao_(connection)
{
    MarcaTrava(connection, QStringLiteral("rota.") + QString::number(idRota));
}

CorrecaoDaRota::CorrecaoDaRota(Connection& connection, int idRota) : TransacaoDaRota(connection, idRota)
{
    // By this point the base constructor already holds the route's lock and an open transaction.
    ExigeRotaAberta(connection, idRota);
}
