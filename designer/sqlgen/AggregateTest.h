#pragma once
// Whether a text holds an aggregate call. Both tests ignore letter case, as the calculated-field
// editor does: "sum(x)" is as much an aggregate as "SUM(x)", and treating it as a plain value
// would put it into WHERE or GROUP BY, where the database refuses it.
#include <QString>

namespace tvl::sqlgen {

// The select list, GROUP BY, ORDER BY and the GROUP list of query fields: SUM( COUNT( AVG(
// MIN( MAX( STDEV( VAR( FIRST( LAST( anywhere in the text, no blank before the parenthesis.
bool HasAggregateCall(const QString& text);

// The criteria split between WHERE and HAVING: the nine openers above and the DISTINCT forms
// (SUM DISTINCT( COUNT DISTINCT( AVG DISTINCT( MIN DISTINCT( MAX DISTINCT().
bool IsAggregate(const QString& text);

}  // namespace tvl::sqlgen
