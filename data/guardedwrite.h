#pragma once
#include <QString>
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
// back), and so does the screen after the last failure — except when the outcome of the COMMIT is
// unknown: the row may be stored, the post's look-up tells (DataSet::Unconfirmed), and typed again
// it could be saved twice.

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

    static WriteGuard None() { return {}; }
    static WriteGuard Key(const QString& key) { return {key, {}, {}}; }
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

// Whether a guarded write is open on the connection (any, or one guarded by `key`): for the
// helpers that several guarded writes share, and for the refusal of unguarded writes.
bool Open(const Connection& connection);
bool Holds(const Connection& connection, const QString& key);

// One try's lock, transaction, shared row and check, in that order; Commit ends it.
class Try {
public:
    Try(Connection& connection, const WriteGuard& guard);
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

template <typename Fn>
auto GuardedWrite(Connection& connection, const WriteGuard& guard, Fn&& work) -> decltype(work())
{
    using Result = decltype(work());
    const auto once = [&]() -> Result {
        guarded::Try t(connection, guard);
        if constexpr (std::is_void_v<Result>) {
            work();
            t.Commit();
        } else {
            Result r = work();
            t.Commit();
            return r;
        }
    };
    if (Transaction::OpenOn(connection)) return once();
    for (int vez = 1;; ++vez) {
        try {
            return once();
        } catch (const DbError& e) {
            if (vez == guarded::kTries || !guarded::Retried(e, guard)) throw;
        }
        guarded::Sleep(guarded::PauseBefore(vez + 1));
    }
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
        return GuardedWrite(connection, guard, [&] {
            typeAgain();
            return work();
        });
    } catch (const DbError& e) {
        if (!e.outcomeUnknown()) typeAgain();
        throw;
    } catch (...) {
        typeAgain();
        throw;
    }
}
