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

Transaction::Transaction(Connection& connection)
    : connection_(connection), outer_(OpenOn(connection)), depth_(outer_ ? outer_->depth_ + 1 : 0)
{
    // a START TRANSACTION inside an open one would commit it: an inner one is a savepoint of it
    connection_.run(outer_ ? QStringLiteral("SAVEPOINT ") + Savepoint(depth_) : QStringLiteral("START TRANSACTION"), {});
    OpenTransactions().insert(&connection_, this);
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
    try {
        connection_.run(outer_ ? QStringLiteral("ROLLBACK TO SAVEPOINT ") + Savepoint(depth_) : QStringLiteral("ROLLBACK"), {});
    } catch (...) {
        // A lost connection has taken the whole transaction back already (and so has a deadlock):
        // the outer ones hold nothing that could still be committed as a whole.
        for (Transaction* t = outer_; t; t = t->outer_) t->broken_ = true;
    }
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
        throw DbError(QStringLiteral("A transação foi interrompida no servidor e desfeita. Refaça a operação."));
    }
    try {
        connection_.run(outer_ ? QStringLiteral("RELEASE SAVEPOINT ") + Savepoint(depth_) : QStringLiteral("COMMIT"), {});
    } catch (...) {
        RollBack();
        throw;
    }
    outcome_ = Outcome::Committed;
    Leave();
    // an inner part's posts are the outer one's now: taken back if it rolls back
    if (outer_) outer_->posted_.insert(outer_->posted_.end(), std::make_move_iterator(posted_.begin()),
                                       std::make_move_iterator(posted_.end()));
    posted_.clear();
}
