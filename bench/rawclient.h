#pragma once
#include <QStringList>
#include "data/connection.h"
#include "data/settings.h"

// The floor under our data layer: statements sent straight through the client library, every row
// fetched, nothing converted.
class RawClient {
public:
    // A connection of its own.
    explicit RawClient(const DbSettings& settings);
    // The very connection (and so the same server thread and session) our layer uses, opened.
    explicit RawClient(Connection& shared);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    // Runs each statement and fetches every row of its result; returns the rows fetched.
    long long Run(const QStringList& statements);

private:
    struct st_mysql* mysql_;
    bool own_ = true;
};
