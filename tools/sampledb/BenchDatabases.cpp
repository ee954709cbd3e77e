// Databases for the benchmarks: one wide-and-long table, or a very large catalog.
#include "Dates.h"
#include "Generators.h"
#include "Random.h"

#include <cstdio>
#include <string>

namespace sampledb {

void writeLargeRows(Db& db, long rows)
{
    // A fixed seed gives the same rows for the same count on every run.
    Random rng(1000003);
    db.exec(R"SQL(CREATE TABLE BigTable (
  ID INTEGER PRIMARY KEY,
  Quantity INTEGER,
  Ratio REAL,
  Name VARCHAR(40),
  Created DATETIME,
  Note TEXT,
  Price CURRENCY,
  Active BOOLEAN,
  Code VARCHAR(8),
  Total NUMERIC(12,2)))SQL");
    // All rows go into one transaction rather than each insert committing alone.
    db.exec("BEGIN");
    auto ins = db.prepare("INSERT INTO BigTable VALUES (?,?,?,?,?,?,?,?,?,?)");
    static const char* const kWords[] = {"alpha", "Bravo", "charlie", "Delta", "echo", "Foxtrot", "golf", "Hotel"};
    const long base = daysFromCivil(2000, 1, 1);
    for (long id = 1; id <= rows; ++id) {
        // A word and a number from 0 to 99999, e.g. "Delta 4217".
        const std::string name = std::string(kWords[rng.between(0, 7)]) + " " + std::to_string(rng.between(0, 99999));
        std::optional<std::string> note;
        // About 70 in 100 rows get a note; the rest bind NULL through the optional Value.
        if (rng.chance(70)) note = "Note " + std::to_string(id);
        char code[9];
        // "C" and seven digits: eight characters and the terminator fill the nine bytes.
        std::snprintf(code, sizeof code, "C%07lld", rng.between(0, 9999999));
        // Ratio is divided by 997.0; Price and Total by 100 for two decimals; Created lies within
        // 9000 days after 2000-01-01, at a random second of the day.
        ins.run({static_cast<long long>(id), rng.between(-1000, 100000),
                 static_cast<double>(rng.between(0, 1000000)) / 997.0, name,
                 isoDateTime(base + rng.between(0, 9000), static_cast<int>(rng.between(0, 86399))), note,
                 static_cast<double>(rng.between(0, 999999)) / 100.0, rng.chance(50) ? 1 : 0, std::string(code),
                 static_cast<double>(rng.between(0, 9999999)) / 100.0});
    }
    db.exec("COMMIT");
}

void writeManyTables(Db& db, long tables)
{
    static const char* const kTypes[] = {"INTEGER", "VARCHAR(50)", "REAL", "DATETIME", "CURRENCY", "BOOLEAN", "TEXT"};
    db.exec("BEGIN");
    for (long t = 1; t <= tables; ++t) {
        char name[32];
        // Five-digit names keep tables in numeric order when sorted as text, up to 99999 tables.
        std::snprintf(name, sizeof name, "T%05ld", t);
        std::string sql = std::string("CREATE TABLE ") + name + " (";
        for (int c = 1; c <= 20; ++c) {
            char col[32];
            std::snprintf(col, sizeof col, "Col%02d", c);
            // The type cycles with (t + c) % 7, so neighbouring tables differ: table 1, column 1
            // gives index 2, REAL.
            sql += std::string(c > 1 ? ", " : "") + col + " " + kTypes[(t + c) % 7];
        }
        sql += ")";
        db.exec(sql);
    }
    db.exec("COMMIT");
}

}  // namespace sampledb
