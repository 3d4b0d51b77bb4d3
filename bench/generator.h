#pragma once
#include "data/connection.h"

// Fills an empty database with a route-sales business of the given scale, the same rows each
// time: 10·S sellers with 5 routes each in sequence (route ids go route by route, the newest last),
// 1 000·S customers, 50·S products and kits, each route's stock, sale cards with lines (40 a route,
// and 600 on route BigRoute), returns and collections of every kind on the following routes,
// expenses, and 200 000·S connection-log rows (none without `connectionLog`). Rows go in multi-row
// inserts; the log is made by the server from its sequence engine.
void GenerateData(Connection& connection, int scale, bool connectionLog = true);

// The route of 600 sale cards and one typical route of 40 (both have a sale route collected on them).
int BigRoute(int scale);
int TypicalRoute(int scale);

// The connections monitor's case: `sellers` sellers with a route each and `rows` connection-log
// rows, in an empty database of its own.
void GenerateMonitorData(Connection& connection, int sellers, int rows);
