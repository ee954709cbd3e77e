#pragma once
// The database engines whose SQL the system tells apart. What each of them reads is one row of
// the table in EngineDialect.h; an engine is added there and here, in the same place of the list.
// Taken from the name a connection reports for its engine (Connection::DbmsName): "SQLite"
// natively, the driver's DBMS name through ODBC.
#include <QString>

namespace tvl {

enum class SqlEngine {
    Other,   // an engine without rules of its own: statements run as written
    SQLite,  // natively or through its ODBC driver
    PostgreSQL,
    MySQL,
    SqlServer,
    Count  // not an engine: the number of engines (a new engine goes before it)
};

// The engine a connection reporting dbmsName runs on (EngineDialect.h: each row's DBMS name).
SqlEngine SqlEngineOf(const QString& dbmsName);

}  // namespace tvl
