#pragma once
// The databases the generator can write. Each writes into an open, empty database.
#include "Db.h"

namespace sampledb {

// The trading company sample the demonstration and the tests use.
void writeSample(Db& db);

// One table "BigTable" of `rows` rows and 10 mixed columns, for data-layer benchmarks.
void writeLargeRows(Db& db, long rows);

// `tables` tables of 20 columns each (a few rows apiece), for catalog benchmarks.
void writeManyTables(Db& db, long tables);

}  // namespace sampledb
