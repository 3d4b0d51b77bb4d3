#pragma once
#include <QDateTime>
#include <QString>
#include <optional>
#include "data/namedlock.h"
#include "data/transaction.h"

class Connection;

// A route whose closing is current takes no correction from the office until it is reopened.
// Corrections and the closing of one route take the route's lock, so a correction's check and
// write cannot interleave with a closing made at another workstation.

struct RotaFechada {
    QDateTime dataHora;  // the server's time of the closing
    QString usuario;
};
// The route's current closing, or nothing when it is open.
std::optional<RotaFechada> RotaFechadaEm(Connection& connection, int idRota);
// "Rota fechada em dd/mm/aaaa hh:mm por NOME. Reabra a rota para corrigir."
QString MensagemRotaFechada(const RotaFechada& fechada);
// Throws Recusa with that message when the route is closed.
void ExigeRotaAberta(Connection& connection, int idRota);

// The lock every workstation takes for one route's checks and writes (the closing included).
class TravaDaRota : public NamedLock {
public:
    TravaDaRota(Connection& connection, int idRota);
};

// A correction of an open route: the route's lock, then a transaction, then the check that the
// route is open, in that order. Leaving the scope without Commit takes every write back.
class CorrecaoDaRota {
public:
    CorrecaoDaRota(Connection& connection, int idRota);
    void Commit() { transacao_.Commit(); }

private:
    TravaDaRota trava_;
    Transaction transacao_;
};
