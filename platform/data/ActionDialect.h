#pragma once
// The designer writes its action statements in a few fixed shapes that not every engine
// accepts. A provider rewrites exactly these generated shapes for its engine before running
// them; any other text runs as written, and the text shown and reported stays the designer's.
//
//   shape as the designer writes it           SQLite                         PostgreSQL
//   SELECT <list> INTO <t> FROM ...           CREATE TABLE <t> AS SELECT     (its own form)
//                                             <list> FROM ...
//   DELETE <t>[.*] FROM <t> [WHERE ...]       DELETE FROM <t> [WHERE ...]    the same
//   DELETE <t>[.*] FROM <joins or list> ...   DELETE FROM <t> WHERE <row> IN (SELECT <t>.<row> FROM ...)
//   UPDATE <t> SET <t>.c=v, ... [WHERE ...]   UPDATE <t> SET c=v, ... [WHERE ...]
//   UPDATE <joins or list> SET <t>.c=v ...    UPDATE <t> AS tvl_target SET c=tvl_source.tvl_v1, ...
//                                             FROM (SELECT <t>.<row>, (v) AS tvl_v1 FROM <joins or list>
//                                             [WHERE ...]) AS tvl_source WHERE tvl_target.<row> = tvl_source.<row>
// <row> names one row of <t>: SQLite's rowid; PostgreSQL's tableoid and ctid together (a ctid
// alone repeats across the partitions of one table). An UPDATE that sets fields of two tables
// has no equivalent in either engine and is refused with a message naming them. Which engine
// needs which forms is its row of EngineDialect.h.
#include "EngineDialect.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <QStringList>

namespace tvl::dialect {

struct Rewrite {
    QString sql;             // the text to run: the input itself when no shape matched
    QString createdTable;    // for a MAKE TABLE run as CREATE TABLE ... AS: the new table's name as written
    Status refusal;          // a generated shape that the engine cannot run as one statement
    bool rewritten = false;  // sql differs from the input
};

// What a connection has beyond its engine's row: the SQLite provider registers DAY, MONTH and
// YEAR of its own (sqlite/SqliteFunctions.h), which then stay as written.
enum class OwnFunctions { None, DateParts };

// The designer's text for the engine, as its row says: bracketed names as the engine reads them,
// the designer's shapes in the engine's forms, then the offered functions it lacks in its own
// forms (FunctionDialect.h). An engine without rewrites gets the text as it is.
Rewrite rewriteActions(const QString& sql, SqlEngine engine, OwnFunctions own = OwnFunctions::None);

}  // namespace tvl::dialect
