#pragma once
#include <memory>
#include "data/connection.h"

// Owns the connection every screen works on. Created once at start; connecting waits for the
// first statement.
class TDataModule1 {
public:
    explicit TDataModule1(const DbSettings& settings = LoadDbSettings());
    Connection UniConnection1;
};

extern TDataModule1* DataModule1;
