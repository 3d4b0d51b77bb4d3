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

// The route's lock, then a transaction that writes the route's row of `travas` (MarcaTrava): two
// of them for one route conflict on a cluster too. For the closing and the reopening.
class TransacaoDaRota {
public:
    TransacaoDaRota(Connection& connection, int idRota);
    void Commit() { transacao_.Commit(); }

private:
    TravaDaRota trava_;
    Transaction transacao_;
};

// A correction of an open route: the route's lock and transaction, then the check that the route
// is open, in that order. Leaving the scope without Commit takes every write back.
class CorrecaoDaRota : public TransacaoDaRota {
public:
    CorrecaoDaRota(Connection& connection, int idRota);
};

// Runs `correcao(CorrecaoDaRota&)` — which reads what it checks inside it and commits what it
// keeps — as one correction, again from its start when the server refused it for another
// workstation's write at the same time (RepeteEmConflito). Returns what `correcao` returns.
// Inside a transaction already open it runs once: a part cannot be run again alone.
template <typename Fn>
auto CorrigeRota(Connection& connection, int idRota, Fn&& correcao)
{
    const auto umaVez = [&] {
        CorrecaoDaRota c(connection, idRota);
        return correcao(c);
    };
    if (Transaction::OpenOn(connection)) return umaVez();
    return RepeteEmConflito(umaVez);
}
