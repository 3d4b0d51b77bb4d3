#include "data/guardedwrite.h"
#include <QHash>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include "data/servererrors.h"

namespace guarded {

unsigned PauseBefore(int next) { return unsigned(40 * (next - 1) * (next - 1)); }

bool Retried(const DbError& error, const WriteGuard& guard)
{
    // a lost connection took the session's transaction with it, or left its COMMIT's outcome
    // unknown: only the look-up may tell, a try again could write it twice
    if (error.connectionLost() || error.outcomeUnknown()) return false;
    const int code = error.code();
    return code == servererror::kDeadlock || code == servererror::kLockWaitTimeout ||
           std::find(guard.conflicts.begin(), guard.conflicts.end(), code) != guard.conflicts.end();
}

namespace {

Sleeper& CurrentSleeper()
{
    static Sleeper sleeper;
    return sleeper;
}

// The keys of the guarded writes open on each connection, innermost last ("" for none): a
// connection belongs to one thread.
QHash<const Connection*, QStringList>& OpenWrites()
{
    thread_local QHash<const Connection*, QStringList> open;
    return open;
}

} // namespace

bool Open(const Connection& connection) { return OpenWrites().contains(&connection); }

bool Holds(const Connection& connection, const QString& key)
{
    return OpenWrites().value(&connection).contains(key);
}

Sleeper SetSleeper(Sleeper sleeper)
{
    Sleeper previous = std::move(CurrentSleeper());
    CurrentSleeper() = std::move(sleeper);
    return previous;
}

void Sleep(unsigned ms)
{
    if (CurrentSleeper()) CurrentSleeper()(ms);
    else QThread::msleep(ms);
}

namespace {

// Writes the row `key` of the table `travas` in the transaction just opened. Each server of a
// cluster has its own named locks, so two workstations on two servers can both hold "one" lock;
// two transactions that write one row, though, conflict at commit on any cluster (1213), so the
// one that loses runs again and its check sees what the other wrote. A database without the
// table (not yet upgraded) is passed over: the named lock guards a single server, and the program
// says at start that an upgrade is due.
void WriteSharedRow(Connection& connection, const QString& key)
{
    try {
        connection.run(QStringLiteral("INSERT INTO travas (nome, vez) VALUES (?, 1) ON DUPLICATE KEY UPDATE vez = vez + 1"),
                       {key});
    } catch (const DbError& e) {
        if (e.code() != servererror::kNoSuchTable || e.connectionLost()) throw;
    }
}

} // namespace

Try::Try(Connection& connection, const WriteGuard& guard)
    : connection_(connection),
      lock_(guard.key.isEmpty() ? std::nullopt : std::make_optional<NamedLock>(connection, guard.key, guard.lockWait)),
      transaction_(connection)
{
    if (!guard.key.isEmpty()) WriteSharedRow(connection, guard.key);
    if (guard.check) guard.check(connection);
    OpenWrites()[&connection_].append(guard.key);
}

Try::~Try()
{
    QHash<const Connection*, QStringList>& open = OpenWrites();
    QStringList& keys = open[&connection_];
    if (!keys.isEmpty()) keys.removeLast();
    if (keys.isEmpty()) open.remove(&connection_);
}

} // namespace guarded
