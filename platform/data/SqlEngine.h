#pragma once
// The database engines whose SQL the system tells apart: how a provider rewrites the designer's
// statement shapes for it (ActionDialect.h) and how names are written so that it reads them
// back unchanged (core/NameFolding.h). Taken from the name a connection reports for its engine
// (Connection::DbmsName): "SQLite" natively, the driver's DBMS name through ODBC.
#include <QString>

namespace tvl {

enum class SqlEngine {
    Other,   // an engine without rules of its own: statements run as written
    SQLite,  // natively or through its ODBC driver
    PostgreSQL,
};

SqlEngine SqlEngineOf(const QString& dbmsName);

}  // namespace tvl
