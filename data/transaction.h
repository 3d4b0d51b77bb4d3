#pragma once
#include "data/connection.h"

// Statements run on the connection while this lives take effect together: Commit makes them
// stay; leaving the scope without Commit (an error thrown on the way) takes them back.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();  // throws DbError

private:
    Connection& connection_;
    bool done_ = false;
};
