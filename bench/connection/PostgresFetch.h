#pragma once
#include <QString>

// PostgreSQL through ODBC: 1,000,000 rows x 10 columns fetched into a recordset, beside a plain
// ODBC loop with the same driver, and the peak memory beside the CSV text of the rows. The server:
// the state folder of a running throw-away server, or empty (one of its own); its driver is
// registered as "TVL PostgreSQL" (bench/PgServer.h). Medians of `runs`.
void postgresFetch(const QString& stateDir, int runs);
