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

Try::Try(Connection& connection, const WriteGuard& guard)
    : connection_(connection),
      lock_(guard.key.isEmpty() ? std::nullopt : std::make_optional<NamedLock>(connection, guard.key, guard.lockWait)),
      transaction_(connection)
{
    if (!guard.key.isEmpty()) MarcaTrava(connection, guard.key);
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
