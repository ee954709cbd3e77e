#pragma once
#include <QString>

// SQLite through its ODBC driver: the large table (1,000,000 rows x 10 columns) fetched into a
// recordset, each value read as the driver's text and classified by its storage class, beside a
// plain ODBC loop over the same driver reading every value as text, once with the driver's
// defaults and once with the settings the recordset's connection gives it; wall and CPU time,
// medians of `runs` taken in turns. The driver is registered as "TVL SQLite3" (main).
void sqliteOdbcFetch(const QString& dir, int runs);
