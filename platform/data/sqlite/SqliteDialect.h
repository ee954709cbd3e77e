#pragma once
// The designer writes three kinds of action statement in forms SQLite does not accept. The
// SQLite provider rewrites exactly these shapes before running them; any other text runs as
// written, and the text shown and reported stays the designer's.
//   SELECT <list> INTO <t> FROM ...            ->  CREATE TABLE <t> AS SELECT <list> FROM ...
//   DELETE <t>.* FROM <t> [WHERE ...]          ->  DELETE FROM <t> [WHERE ...]
//   DELETE <t>[.*] FROM <joins or list> ...    ->  DELETE FROM <t> WHERE rowid IN (SELECT <t>.rowid FROM ...)
//   UPDATE <t> SET <t>.c=v, ... [WHERE ...]    ->  UPDATE <t> SET c=v, ... [WHERE ...]
//   UPDATE <joins or list> SET <t>.c=v ...     ->  UPDATE <t> ... FROM (SELECT <t>.rowid, v ... FROM <joins or list> WHERE ...)
// Bracketed names holding a doubled ] are written first as SQLite reads them (namesForSqlite).
#include "platform/runtime/Error.h"

#include <QString>

namespace tvl::sqlite {

// Names in the designer's bracket form with a ] doubled inside ([brack]]et]) as SQLite reads them:
// SQLite ends a bracketed name at its first ], so such a name is written in double quotes
// instead ("brack]et"). Any other text is returned unchanged.
QString namesForSqlite(const QString& sql);

struct Rewrite {
    QString sql;           // the text to run: the input itself when no shape matched
    QString createdTable;  // for a MAKE TABLE: the new table's name as written
    Status refusal;        // a generated shape that SQLite cannot run as one statement
    bool rewritten = false;  // sql differs from the input
};

Rewrite rewriteForSqlite(const QString& sql);

}  // namespace tvl::sqlite
