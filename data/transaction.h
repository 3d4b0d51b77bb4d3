#pragma once
#include "data/connection.h"
#include "data/dberror.h"

// Statements that stand or fall together on one connection: begun when this is made, kept by
// Commit(), undone when the scope ends without it (a statement in between failed).
class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection)
    {
        connection_.run(QStringLiteral("start transaction"), {});
    }
    ~Transaction()
    {
        if (open_) {
            try {
                connection_.run(QStringLiteral("rollback"), {});
            } catch (const DbError&) {
                // a lost connection has undone the work already
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit()
    {
        connection_.run(QStringLiteral("commit"), {});
        open_ = false;
    }

private:
    Connection& connection_;
    bool open_ = true;
};
