#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>
#include "data/connection.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/namedlock.h"
#include "data/transaction.h"

// The one way to write what another workstation, or another server of a cluster, could
// contradict. One call takes what guards the write, optionally the row the user typed, and the
// work; each try then
//   1. takes the guard's named lock (one server keeps two workstations apart here),
//   2. opens the transaction (a savepoint of one already open),
//   3. writes the guard's shared row of `travas` before anything is read: a transaction's snapshot
//      is fixed at its first read, so what it then reads is at least as new as the last commit of
//      that row (two servers of a cluster, which do not share named locks, conflict on it),
//   4. runs the guard's check (a closed route refuses: Refusal),
//   5. runs the work, which reads what it checks inside the transaction,
//   6. commits — a work that throws takes everything back, its data sets' posts included.
// A try the server refused for another workstation's write (a deadlock or a cluster's
// certification conflict, 1213; a lock waited for too long, 1205; and the guard's own numbers) is
// run again whole after a short pause, at most three tries in all; never after a lost connection,
// and never a single statement. Inside a transaction already open the write is a part of it and
// runs once: a part cannot be run again alone, the outer write retries.
// With a typed row each try starts from what the user typed (a try taken back took its post
// back), and so does the screen after the last failure; when the outcome of the COMMIT is unknown
// the row is typed again too but marked unconfirmed (DataSet::Unconfirmed): the next Salvar looks
// it up first.
//
// Every outermost guarded write carries an operation key (a random 128-bit value) that its
// transaction writes into the table `operacoes`, right after the shared row: the transaction
// commits only if no other did with that key. The key is made when the write starts and kept by
// its tries (the program's own retry). When the outcome of the COMMIT is unknown, the key stays
// with the user's action (see guarded::Acao): the same action started again on the same screen
// (the same control, the same typed values) reuses it, so the late original and the repeat cannot
// both commit — on one server the second meets the key (1062), on a cluster the later one fails
// certification and, run again, meets it. The one that meets it throws JaFeita ("A gravação já
// tinha sido feita."). The look-up of a write whose answer was lost reads the key. A write that
// committed, or a new action (other values, another screen), gets a new key.

// What keeps a write apart from the same write elsewhere.
struct WriteGuard {
    // The named lock and the shared row of the same name ("rota.5", "clientes.cpf.52998224725",
    // "usuarios.login.ANA"); empty for a plain row that nothing else must be checked against.
    QString key;
    // Run after the shared row, before the work (the open route's check).
    std::function<void(Connection&)> check;
    // Error numbers that mean the same as a conflict for this write: a unique key that another
    // server's commit filled after the check read it empty.
    std::vector<int> conflicts;
    // Seconds the named lock is waited for.
    int lockWait = 10;
    // What the write does, as the operation's row and the look-up name it ("inclusão de despesa na
    // rota 5"); with the screen's action and the typed row, it tells a repeat from a new action, so
    // a write on a row picked from a list names the row ("exclusão da despesa 12").
    QString acao;

    static WriteGuard None() { return {}; }
    static WriteGuard Key(const QString& key) { return {key, {}, {}, 10, {}}; }
};

// The answer to a write repeated after it was made: its operation key was found committed.
// The transaction was taken back whole; `registro` is the row a register's save stored (null when
// the write names none).
class JaFeita : public DbError {
public:
    JaFeita(const QString& chave, const QVariant& registro)
        : DbError(Mensagem()), chave_(chave), registro_(registro) {}
    static QString Mensagem() { return QStringLiteral("A gravação já tinha sido feita."); }
    const QString& chave() const { return chave_; }
    const QVariant& registro() const { return registro_; }

private:
    QString chave_;
    QVariant registro_;
};

namespace guarded {

// The retry rules, for the gateway and its test.
constexpr int kTries = 3;
// The pause before try `next` (2 and 3): 40 and 160 ms.
unsigned PauseBefore(int next);
// Whether `error` lets the write run again from its start.
bool Retried(const DbError& error, const WriteGuard& guard);
// Where the pauses go: the thread sleeps. Tests record them instead; returns the previous one.
using Sleeper = std::function<void(unsigned ms)>;
Sleeper SetSleeper(Sleeper sleeper);
void Sleep(unsigned ms);

// An operation key: 32 hexadecimal digits of a random 128-bit value.
QString NovaChave();
// The name of the shared row and the named lock of a guard's key: the key itself while it fits
// (48 characters), else its first two parts and a digest of the whole ("usuarios.login:" and 32
// hexadecimal digits of its SHA-256), so a login or CPF of any length fits the column.
QString NomeDaTrava(const QString& key);
// Who writes, for the operations' rows (the program's user, once logged in).
void DefineUsuario(const QString& usuario);

// One action of the user on a screen (a click, a key), around the handler that runs it: the
// operation keys of its writes whose outcome stays unknown are kept for the screen (`dono`, until
// it is destroyed), each under what tells the action apart — `identidade` (the control and what
// the screen holds typed, asked only when a write needs it), the guard's `acao` and the typed row.
// Nested actions are one: the outermost counts. Outside any action each write has its own key.
class Acao {
public:
    Acao(const QObject* dono, std::function<QString()> identidade);
    ~Acao();
    Acao(const Acao&) = delete;
    Acao& operator=(const Acao&) = delete;
};
// The user chose to write again as a new entry what was found made: the key `chave` is let go,
// and the same action gets a new one.
void EsqueceChave(const QString& chave);

// The operation of one outermost guarded write: its key, written by each try, and what becomes of
// it after the write.
class Operacao {
public:
    Operacao(const WriteGuard& guard, const DataSet* typed);
    const QString& Chave() const { return chave_; }
    // Writes the key's row in the open transaction and makes the key what the look-up reads;
    // throws JaFeita when the key is committed already.
    void Escreve(Connection& connection) const;
    // The row the typed set's save stored (its id), for the look-up and a repeat; none without one.
    void Registro(Connection& connection, const DataSet* typed) const;
    void Feita();    // committed: a new action from now on
    void Incerta();  // the outcome unknown: kept for a repeat of the action

private:
    QString chave_;
    QString acao_;
    QString identidade_;  // empty: nothing tells a repeat, the key is this write's only
    const QObject* dono_ = nullptr;
};

// Whether a guarded write is open on the connection (any, or one guarded by `key`): for the
// helpers that several guarded writes share, and for the refusal of unguarded writes.
bool Open(const Connection& connection);
bool Holds(const Connection& connection, const QString& key);

// One try's lock, transaction, shared row and check, in that order; Commit ends it.
class Try {
public:
    Try(Connection& connection, const WriteGuard& guard, const Operacao* operacao = nullptr);
    ~Try();
    Try(const Try&) = delete;
    Try& operator=(const Try&) = delete;
    void Commit() { transaction_.Commit(); }

private:
    const Connection& connection_;
    std::optional<NamedLock> lock_;
    Transaction transaction_;
};

} // namespace guarded

namespace guarded {

template <typename Fn>
auto Run(Connection& connection, const WriteGuard& guard, DataSet* typed, Fn&& work) -> decltype(work())
{
    using Result = decltype(work());
    const auto once = [&](const Operacao* operacao) -> Result {
        Try t(connection, guard, operacao);
        if constexpr (std::is_void_v<Result>) {
            work();
            if (operacao) operacao->Registro(connection, typed);
            t.Commit();
        } else {
            Result r = work();
            if (operacao) operacao->Registro(connection, typed);
            t.Commit();
            return r;
        }
    };
    // a part of an open write: the outer write's key covers it
    if (Transaction::OpenOn(connection)) return once(nullptr);
    Operacao operacao(guard, typed);
    for (int vez = 1;; ++vez) {
        try {
            if constexpr (std::is_void_v<Result>) {
                once(&operacao);
                operacao.Feita();
                return;
            } else {
                Result r = once(&operacao);
                operacao.Feita();
                return r;
            }
        } catch (const DbError& e) {
            if (e.outcomeUnknown()) operacao.Incerta();
            if (vez == kTries || !Retried(e, guard)) throw;
        }
        Sleep(PauseBefore(vez + 1));
    }
}

} // namespace guarded

template <typename Fn>
auto GuardedWrite(Connection& connection, const WriteGuard& guard, Fn&& work) -> decltype(work())
{
    return guarded::Run(connection, guard, nullptr, std::forward<Fn>(work));
}

// The same for a write that posts the row typed into `typed`.
template <typename Fn>
auto GuardedWrite(Connection& connection, const WriteGuard& guard, DataSet& typed, Fn&& work) -> decltype(work())
{
    const DataSet::Typed digitado = typed.TypedRow();
    const auto typeAgain = [&] {
        if (!typed.Editing()) typed.TypeAgain(digitado);
    };
    try {
        return guarded::Run(connection, guard, &typed, [&] {
            typeAgain();
            return work();
        });
    } catch (const DbError& e) {
        typeAgain();
        // stored or not, only the look-up tells; a repeat carries the same key
        if (e.outcomeUnknown()) typed.MarkUnconfirmed(e.check());
        throw;
    } catch (...) {
        typeAgain();
        throw;
    }
}
