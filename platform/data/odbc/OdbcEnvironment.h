#pragma once
// The process's one ODBC environment handle (ODBC 3 behaviour), made on first use and kept for
// the life of the process. Null when the driver manager cannot be initialised.
namespace tvl::odbc {

void* environment();

}  // namespace tvl::odbc
