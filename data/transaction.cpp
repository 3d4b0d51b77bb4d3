#include "data/transaction.h"
#include "data/dberror.h"

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    connection_.run(QStringLiteral("START TRANSACTION"), {});
}

Transaction::~Transaction()
{
    if (done_) return;
    try {
        connection_.run(QStringLiteral("ROLLBACK"), {});
    } catch (const DbError&) {
        // a lost connection has taken the open transaction back already
    }
}

void Transaction::Commit()
{
    connection_.run(QStringLiteral("COMMIT"), {});
    done_ = true;
}
