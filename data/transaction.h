#pragma once
#include <vector>
#include "data/connection.h"
#include "data/dataset.h"
#include "data/dberror.h"

// Statements run on the connection while this lives take effect together: Commit makes them
// stay; leaving the scope without Commit (an error thrown on the way), or a Commit that fails,
// takes them back. What the data sets of the connection posted meanwhile is taken back on their
// rows too, latest first (an inserted row removed, an edited one as it was, a deleted one put back,
// the current row where it was), so no screen shows as saved a row the server did not keep.
//
// A transaction begun while another is open on the same connection is a part of it (a savepoint):
// its Commit leaves the outcome to the outer one, and leaving it without Commit takes back only
// its own part. One transaction belongs to the thread of its connection and ends where it began.
//
// A COMMIT the server did not answer may still have been applied: the DbError says the outcome is
// unknown, and when the transaction was given a way to find what it wrote (FindBy; a data set's
// insert or delete and an audit row give theirs), the connection looks it up once it is back.
// A transaction whose session was lost is not rolled back on the next one: the server did that;
// and until it ends, the connection refuses its statements rather than run them on their own.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DbError after taking everything back when the server does not commit (and when the
    // transaction was already taken back).
    void Commit();

    // The innermost transaction open on the connection, or none.
    static Transaction* OpenOn(const Connection& connection);
    // The connection's session it runs in (see Connection::session): once that is lost, no
    // statement of the transaction is sent, for it would run on its own in the next session.
    quint64 Session() const { return session_; }
    // "A transação foi interrompida no servidor e desfeita. Refaça a operação."
    static QString InterruptedMessage();
    // Keeps a post of a data set, to take it back if this transaction rolls back.
    void Record(PostedChange change) { posted_.push_back(std::move(change)); }
    // How to tell whether this transaction was committed when its COMMIT goes unanswered: the first
    // exact way wins (a row it inserted, deleted, an audit row's token); an inexact one (a row that
    // holds what it wrote) serves only until an exact one comes. A part's way becomes the outer
    // transaction's when the part is kept, and goes with it when it is taken back.
    void FindBy(const WriteCheck& check, bool exact = true);

private:
    enum class Outcome { Open, Committed, RolledBack };
    // Takes back on the server what is this transaction's, and on the client what was posted in it.
    void RollBack() noexcept;
    // No longer the connection's open transaction: the outer one (if any) is again.
    void Leave() noexcept;

    Connection& connection_;
    Transaction* outer_;
    int depth_;
    quint64 session_ = 0;  // the connection's session it runs in
    WriteCheck check_;
    bool checkExact_ = false;
    Outcome outcome_ = Outcome::Open;
    bool broken_ = false;  // a part could not be taken back on the server: nothing may be committed
    std::vector<PostedChange> posted_;
};

// Runs `read` — statements that only read — in one snapshot: every statement sees the rows as they
// were at its first read, whatever other workstations commit meanwhile (a report read in parts).
template <typename Fn>
void ReadInOneSnapshot(Connection& connection, Fn&& read)
{
    Transaction snapshot(connection);
    read();
    snapshot.Commit();
}
