#pragma once
// The type of a criteria column's field, for the value rule (core/ValueMeaning.h): a query field's
// type from the field catalog; a calculated field's as the engine describes its expression over the
// query's tables: SELECT <expression> FROM ... WHERE 1 = 0 is prepared and described, never run
// (SQLite: the declared type, which only a column has; ODBC: SQLDescribeCol), on the connection's
// worker under the command timeout, and the connection keeps the answer until its catalog is read
// again (Connection::DescribeQuery). Where the engine's driver may run a statement to describe it,
// an expression that calls a function or holds a query is not sent. Where the engine does not say,
// on SQLite the type is read from the expression itself (ExpressionTypeOnSqlite: date(x) a date,
// x * 1 a number). Where neither tells (a describe that fails, no tables yet, a CASE on SQLite),
// the field's type is kTypeNotSaid and the value rule refuses a value of numbers and signs only
// after a comparison (1/2024, 2023-12) rather than let the engine compute it.
#include <QString>

namespace tvl {
class DesignerGlobalDeclarations;
}

namespace tvl::sqlgen {

// The type of the field behind a criteria column: 0 when it is neither a catalog field nor a
// calculated field.
long CriteriaColumnType(DesignerGlobalDeclarations& g, const QString& column);

// On SQLite, which declares no expression's type, the type an expression gives read from the
// expression itself (platform/data/ExpressionType.h: date() a date, arithmetic a number, || a
// text, a column alone its catalog type), or kTypeNotSaid where it cannot be told; kTypeNotSaid
// on any other engine.
long ExpressionTypeOnSqlite(DesignerGlobalDeclarations& g, const QString& expression);

// The type the engine gives an expression over the FROM clause (a "FROM ..." text), or
// kTypeNotSaid; asked of the connection without reading a row.
long DescribedExpressionType(DesignerGlobalDeclarations& g, const QString& expression, const QString& fromClause);

}  // namespace tvl::sqlgen
