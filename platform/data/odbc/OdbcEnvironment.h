#pragma once
// The process's one ODBC environment handle (ODBC 3 behaviour), made on first use and kept for
// the life of the process. Null when the driver manager cannot be initialised.
#include "platform/data/SqlEngine.h"

namespace tvl::odbc {

void* environment();

// The engine whose own ODBC driver serves a connection (its SQL_DRIVER_NAME, EngineOfDriverFile);
// Other when the driver is none of theirs.
SqlEngine EngineOfConnectionDriver(void* dbc);

}  // namespace tvl::odbc
