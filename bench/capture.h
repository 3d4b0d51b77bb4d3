#pragma once
#include <QStringList>
#include <functional>
#include "data/connection.h"

// The statements `work` sends on `connection` (the session's own SET statements left out), read
// back from the server's general log. Needs the right to set global variables.
QStringList CapturedStatements(Connection& connection, const std::function<void()>& work);
