#pragma once
#include <QDateTime>
#include <QString>
#include <optional>
#include "data/guardedwrite.h"

class Connection;

// The guards of a route's writes. A route whose closing is current takes no correction from the
// office until it is reopened. Corrections, the closing and the reopening of one route share the
// route's key, so a correction's check and write cannot interleave with a closing made at another
// workstation or on another server.

struct RotaFechada {
    QDateTime dataHora;  // the server's time of the closing
    QString usuario;
};
// The route's current closing, or nothing when it is open.
std::optional<RotaFechada> RotaFechadaEm(Connection& connection, int idRota);
// "Rota fechada em dd/mm/aaaa hh:mm por NOME. Reabra a rota para corrigir."
QString MensagemRotaFechada(const RotaFechada& fechada);
// Throws Refusal with that message when the route is closed.
void ExigeRotaAberta(Connection& connection, int idRota);

// The key of one route's named lock and shared row: "rota.5".
QString ChaveDaRota(int idRota);
// A correction of an open route: the route's key, then the check that the route is open
// (refused with MensagemRotaFechada). `acao` names what it does, and the row it acts on when the
// user picked one (see WriteGuard::acao).
WriteGuard CorrecaoDaRota(int idRota, const QString& acao = {});
// The closing and the reopening: the route's key; a duplicate current closing (the unique key
// another server's closing filled after the check read none) counts as a conflict.
WriteGuard FechamentoDaRota(int idRota);
// The tables of a route's rows, written by the office only inside a guarded write (corrections,
// the closing, kit loading): cards, card lines, collections, returns, expenses, route stock, the
// route's kits and their items, closings.
QStringList TabelasDaRota();
// Throws DbError unless a write guarded by the route's key is open on the connection: for the
// route's rows written by a helper that the corrections share.
void ExigeCorrecaoDaRota(Connection& connection, int idRota);
