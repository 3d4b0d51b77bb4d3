#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include "data/connection.h"
#include "data/settings.h"

// The test suite's own database: a copy of the reference structure made for this executable (so
// suites can run side by side), reached through DataModule1 like the program does.
namespace testdb {

// Settings of this suite's database.
DbSettings Settings();
// A connection of the tests' own to the suite's database, for arranging rows and reading them back.
Connection& Admin();
// Closes Admin(): before the application and the SQL driver go away at exit.
void Shutdown();
// Runs one statement on Admin(), with '?' placeholders.
void Exec(const QString& sql, const QVariantList& values = {});
// The first column of the first row ("" when no row).
QVariant Scalar(const QString& sql, const QVariantList& values = {});
// Empties the given tables (every table when none is given).
void Clear(const QStringList& tables = {});
// Every table of the reference structure.
QStringList Tables();
// Stops or starts the test server (only where the test command allows it).
bool CanControlServer();
void StopServer();
void StartServer();
// Freezes the test server's process (SIGSTOP) as a hung server or network would, and thaws it.
void FreezeServer();
void ThawServer();

} // namespace testdb
