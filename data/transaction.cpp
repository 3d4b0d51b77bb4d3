#include "data/transaction.h"
#include <QHash>
#include "data/dberror.h"

namespace {

// The innermost open transaction of each connection (connections belong to one thread).
QHash<const Connection*, Transaction*>& OpenTransactions()
{
    thread_local QHash<const Connection*, Transaction*> open;
    return open;
}

QString Savepoint(int depth) { return QStringLiteral("sp%1").arg(depth); }

} // namespace

Transaction* Transaction::OpenOn(const Connection& connection) { return OpenTransactions().value(&connection); }

QString Transaction::InterruptedMessage()
{
    return QStringLiteral("A transação foi interrompida no servidor e desfeita. Refaça a operação.");
}

Transaction::Transaction(Connection& connection)
    : connection_(connection), outer_(OpenOn(connection)), depth_(outer_ ? outer_->depth_ + 1 : 0)
{
    // a START TRANSACTION inside an open one would commit it: an inner one is a savepoint of it
    connection_.run(outer_ ? QStringLiteral("SAVEPOINT ") + Savepoint(depth_) : QStringLiteral("START TRANSACTION"), {});
    session_ = connection_.session();
    OpenTransactions().insert(&connection_, this);
}

void Transaction::FindBy(const WriteCheck& check, bool exact)
{
    if (checkExact_ || (!exact && !check_.statement.isEmpty())) return;
    check_ = check;
    checkExact_ = exact;
}

Transaction::~Transaction()
{
    if (outcome_ == Outcome::Open) RollBack();
}

void Transaction::Leave() noexcept
{
    QHash<const Connection*, Transaction*>& open = OpenTransactions();
    if (open.value(&connection_) != this) return;
    if (outer_) open.insert(&connection_, outer_);
    else open.remove(&connection_);
}

void Transaction::RollBack() noexcept
{
    outcome_ = Outcome::RolledBack;
    // A lost connection has taken the whole transaction back already (and so has a deadlock): the
    // outer ones hold nothing that could still be committed as a whole. Its session gone, nothing
    // is sent: the next session has no transaction to take back (and connecting could wait long).
    bool partOnly = connection_.isOpen() && connection_.session() == session_;
    try {
        if (partOnly)
            connection_.run(outer_ ? QStringLiteral("ROLLBACK TO SAVEPOINT ") + Savepoint(depth_) : QStringLiteral("ROLLBACK"), {});
    } catch (...) {
        partOnly = false;
    }
    if (!partOnly)
        for (Transaction* t = outer_; t; t = t->outer_) t->broken_ = true;
    Leave();
    for (auto c = posted_.rbegin(); c != posted_.rend(); ++c) {
        if (DataSet* ds = c->dataSet.data()) {
            try {
                ds->TakeBack(*c);
            } catch (...) {
                // a control showing the rows failed: the rows themselves are put back
            }
        }
    }
    posted_.clear();
}

void Transaction::Commit()
{
    if (outcome_ == Outcome::Committed) return;
    if (outcome_ == Outcome::RolledBack)
        throw DbError(QStringLiteral("A transação já foi desfeita: nada dela foi gravado."));
    if (broken_) {
        RollBack();
        throw DbError(InterruptedMessage());
    }
    try {
        connection_.run(outer_ ? QStringLiteral("RELEASE SAVEPOINT ") + Savepoint(depth_) : QStringLiteral("COMMIT"), {});
    } catch (DbError& e) {
        if (e.outcomeUnknown() && !check_.statement.isEmpty()) e.setOutcomeUnknown(connection_.checkOnReconnect(check_));
        RollBack();
        throw;
    } catch (...) {
        RollBack();
        throw;
    }
    outcome_ = Outcome::Committed;
    Leave();
    // an inner part's posts are the outer one's now: taken back if it rolls back
    if (outer_) {
        outer_->posted_.insert(outer_->posted_.end(), std::make_move_iterator(posted_.begin()),
                               std::make_move_iterator(posted_.end()));
        if (!check_.statement.isEmpty()) outer_->FindBy(check_, checkExact_);
    }
    posted_.clear();
}
