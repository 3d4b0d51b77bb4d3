#pragma once
#include <memory>
#include "data/connection.h"

// Owns the connection every screen works on. Created once at start; connecting waits for the
// first statement. Its connection writes a route's rows only inside a guarded write: any other
// write to them is logged, or refused where `unguardedWrites` says so (the tests).
class TDataModule1 {
public:
    explicit TDataModule1(const DbSettings& settings = LoadDbSettings());
    Connection UniConnection1;

    inline static UnguardedWrite unguardedWrites = UnguardedWrite::Logged;
};

extern TDataModule1* DataModule1;
