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
// has no equivalent in either engine and is refused with a message naming them.
#include "DialectLexer.h"
#include "SqlEngine.h"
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

// What the rewrites need to know of an engine.
struct ActionEngine {
    QString name;                // in refusals
    long refusalNumber = 0;      // the number a refusal carries
    LexRules rules;              // how the engine reads the text
    QStringList rowColumns;      // the columns that name one row of a table
    bool createTableAs = false;  // MAKE TABLE runs as CREATE TABLE ... AS SELECT
};

// The rules of an engine; an engine without rules of its own rewrites nothing.
bool hasActionRules(SqlEngine engine);
ActionEngine actionEngine(SqlEngine engine);

// The designer's shapes in sql, rewritten for the engine.
Rewrite rewriteActions(const QString& sql, const ActionEngine& engine);
// The same, then the offered functions the engine lacks in its own forms (FunctionDialect.h).
Rewrite rewriteActions(const QString& sql, SqlEngine engine);

}  // namespace tvl::dialect
