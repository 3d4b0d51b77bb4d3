#pragma once
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <vector>
#include "data/settings.h"

// How to tell whether a write the server did not confirm took effect: a statement that returns a
// row when it did (its first column the row's id, where the write made a row).
struct WriteCheck {
    QString what;  // the write, as the user is told of it ("inclusão em produtos")
    QString statement;
    QVariantList values;
};

enum class WriteOutcome { Unknown, Done, NotDone };

struct CheckedWrite {
    quint64 number = 0;
    QString what;
    WriteOutcome outcome = WriteOutcome::Unknown;
    QVariant id;  // the row found, when the check names one
};

// "Não foi possível confirmar se a gravação foi feita. Confira antes de gravar de novo."
QString UnknownWriteMessage();
// What a check found, for the user: "A gravação foi feita." / "A gravação não foi feita." (or that
// it could not be checked).
QString OutcomeMessage(WriteOutcome outcome);

// What a connection does with a write, sent outside a guarded write (see GuardedWrite), to one of
// the tables it keeps to guarded writes: the statement is logged and runs, or is refused.
enum class UnguardedWrite { Logged, Refused };

// One connection to the server. It opens at the first statement, speaks utf8mb4, and runs its
// session without ONLY_FULL_GROUP_BY so grouped statements run as written on MySQL 8 defaults.
// It takes one statement per text (the server is told so too) and makes sure the session reads
// backslash escapes, which the literals of SqlLiteral rely on: a session that will not is closed
// and refused. A statement waits at most the settings' timeout for the server. After a lost
// connection or a timeout the error is raised once and the next statement connects again;
// connecting waits as long, and a server that does not answer is reported in the same words.
// With ssl "required" or "verify-ca" a connection that is not encrypted is refused.
//
// The host setting may list several servers of one cluster: the connection takes the first that
// answers within the connect timeout, and after a lost connection starts again from the next one.
// One server is reached as before; every connection asks once whether its server is a cluster
// node (and then waits for the other nodes' writes before reading), no statement pays for it.
//
// A write (INSERT, UPDATE, DELETE, REPLACE outside a transaction) or a COMMIT that timed out or
// lost the connection may still be applied by the server, so its DbError says the outcome is
// unknown. Whoever can find the change again registers a check (checkOnReconnect); when the
// connection is back, the session that sent the write is first made sure gone (killed on the same
// server instance and waited for), then the checks run, and their outcomes wait to be told.
// A connection belongs to the thread that created it.
class Connection {
public:
    explicit Connection(const DbSettings& settings);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement whose placeholders ('?' or ':name') take the values in order. Throws DbError.
    QSqlQuery run(const QString& statement, const QVariantList& values, bool forwardOnly = true);
    bool isOpen() const;
    void close();
    const DbSettings& settings() const { return settings_; }
    // The server of the host list the connection is on ("10.0.0.2:3306"); "" while not connected.
    QString server() const;
    QString connectionName() const { return name_; }
    // The TLS cipher of the open connection ("" when not encrypted).
    QString sslCipher();
    // Counts the sessions opened: what a transaction or a lock held in an earlier one went with it.
    quint64 session() const { return sessions_; }

    // The tables whose rows this connection writes only inside a guarded write: an INSERT, UPDATE,
    // DELETE or REPLACE into one of them outside one is logged or refused (a DbError, nothing sent).
    // None by default: a connection that stands for another program writes as that one does.
    void keepToGuardedWrites(const QStringList& tables, UnguardedWrite policy);

    // Looks `check` up at the next connection, for a write whose outcome is unknown; returns the
    // number the write's DbError carries (DbError::check).
    quint64 checkOnReconnect(const WriteCheck& check);
    // The checks run since the last call, each told once.
    QVector<CheckedWrite> takeChecked();
    // Checks the write `number` now, connecting if needed (a DbError while the server is out of
    // reach); it is then not among takeChecked's. Unknown when the number is not kept or the lost
    // session could not be made sure gone.
    CheckedWrite check(quint64 number);

private:
    QSqlDatabase& database();
    void open(const DbServer& server, bool oneOfSeveral);
    void setUpSession();
    void checkEscapes(const QString& statement);
    [[noreturn]] void fail(const QSqlError& error, const QString& statement, qint64 elapsedMs, qint64 bytes);
    // The lost sessions made sure gone, then the pending checks run; what fails waits for the next
    // statement.
    void runChecks();
    bool fenceLostSessions();
    // How a lost session was made sure gone.
    enum class Fence { Gone, Waiting, Elsewhere, Unreachable };
    struct Session;
    // On `on`, a connection to the lost session's server: killed and waited for (Gone), or still
    // there when the timeout ran out (Waiting); Elsewhere when `on` is on another server of the list.
    Fence fenceOn(Connection& on, const Session& old, bool sideConnection);
    // Through a connection of its own to the server of the list the session was on.
    Fence fenceElsewhere(const Session& old);
    CheckedWrite lookUp(quint64 number, const WriteCheck& check);
    // Logs or refuses a write into a table kept to guarded writes, when none is open.
    void checkGuarded(const QString& statement);

    // A session as the server knows it: an id is one session's only within one run of one server.
    struct Session {
        qint64 id = 0;
        QString server;    // hostname:port
        qint64 since = 0;  // the server's time when it began (Unix seconds)
        int entry = -1;    // the server of the host list it was reached through
    };
    struct PendingCheck {
        quint64 number = 0;
        WriteCheck check;
        bool done = false;  // looked up
        bool told = false;
        CheckedWrite result;
    };

    DbSettings settings_;
    QVector<DbServer> servers_;  // the host list
    int current_ = 0;            // the one in use, or to try first
    QString name_;
    QSqlDatabase db_;
    qint64 maxPacket_ = 0;  // the server's max_allowed_packet
    quint64 sessions_ = 0;
    Session session_;               // the open one
    QVector<Session> lost_;         // sessions lost with a write in flight
    std::vector<PendingCheck> checks_;
    quint64 nextCheck_ = 1;
    bool checking_ = false;
    QStringList guardedTables_;
    UnguardedWrite unguarded_ = UnguardedWrite::Logged;
    // Since when a lost session's server could not be reached: tried again after a while (or when a
    // write is checked on demand), not at every statement.
    QElapsedTimer unreachable_;
};
