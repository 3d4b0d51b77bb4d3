#pragma once
#include "data/connection.h"

// Fills an empty database with a business of the given scale: scale × 1000 customers, scale × 10
// sellers with routes and connection log rows, scale × 50 products. Rows go in batches through
// the client library, as fast as the server takes them.
void GenerateData(Connection& connection, int scale);
