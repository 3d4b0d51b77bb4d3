/*
 * Looks up whether a route's closing is current and builds the guards for a route's writes. A
 * correction's guard carries the route's key and a check that refuses a closed route. The
 * closing's and reopening's guard carries the same key and counts a duplicate-key error as a
 * conflict. ExigeCorrecaoDaRota lets a shared helper insist that such a guard is open on the
 * connection before it writes.
 */
#include "data/correcaodarota.h"
#include "data/query.h"
#include "data/refusal.h"
#include "data/servererrors.h"

std::optional<RotaFechada> RotaFechadaEm(Connection& connection, int idRota)
{
    // The query runs on the connection given, so the check sees what that connection's guarded
    // write sees.
    Query q(nullptr, &connection);
    q.SQL.Add(QStringLiteral("select DataHora, Usuario from fechamentos"));
    q.SQL.Add(QStringLiteral("where idRota=:rota and Atual=1"));
    q.ParamByName(QStringLiteral("rota")).SetAsInteger(idRota);
    q.Open();
    // No row with Atual=1 means the route has no current closing, so it is open.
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
        throw Refusal(MensagemRotaFechada(*fechada));
}

QString ChaveDaRota(int idRota) { return QStringLiteral("rota.") + QString::number(idRota); }

WriteGuard CorrecaoDaRota(int idRota, const QString& acao)
{
    // Route 5 gives the key "rota.5", the same key FechamentoDaRota takes, so corrections and
    // closings of one route run one at a time.
    WriteGuard g = WriteGuard::Key(ChaveDaRota(idRota));
    g.acao = acao;
    // idRota is captured by value, so the check runs later on whichever connection the guard
    // writes through.
    g.check = [idRota](Connection& connection) { ExigeRotaAberta(connection, idRota); };
    return g;
}

WriteGuard FechamentoDaRota(int idRota)
{
    WriteGuard g = WriteGuard::Key(ChaveDaRota(idRota));
    // A second current closing for the route collides with the unique key and is reported as a
    // conflict rather than a plain failure.
    g.conflicts = {servererror::kDuplicateKey};
    return g;
}

QStringList TabelasDaRota()
{
    return {QStringLiteral("pedidocliente"),          QStringLiteral("estoqueficha"), QStringLiteral("prestacaoconta"),
            QStringLiteral("recolhimentomercadoria"), QStringLiteral("despesas"),     QStringLiteral("estoquerota"),
            QStringLiteral("cadKitsRota"),            QStringLiteral("cadKitsRotaItens"), QStringLiteral("fechamentos")};
}

void ExigeCorrecaoDaRota(Connection& connection, int idRota)
{
    // Throws unless guarded::Holds reports the route's key as held on this connection.
    if (!guarded::Holds(connection, ChaveDaRota(idRota)))
        throw DbError(QStringLiteral("Gravação na rota %1 fora de uma correção da rota.").arg(idRota));
}
