#pragma once
// The aggregate functions of the designer's SQL, listed once. The generator splits criteria
// between WHERE and HAVING by them, the calculated-field editor checks an expression's
// aggregates against them and the Build Query panel offers the grouping ones; a function missing
// here would put its calls into WHERE or GROUP BY, where the database refuses them.
// The tests ignore letter case: "sum(x)" is as much an aggregate as "SUM(x)".
#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace tvl {

struct AggregateFunction {
    QLatin1String name;
    // Offered as a grouping function (the panel's GROUP list, the grouping rows over a
    // calculated field), and written with DISTINCT as well: "COUNT DISTINCT(x)".
    bool grouping;
    // It totals numbers: over a text field it gives nothing worth having (PostgreSQL refuses it,
    // SQLite reads each text as 0).
    bool numbers;
};

// In the order the panel lists the grouping functions.
inline constexpr AggregateFunction kAggregateFunctions[] = {
    {QLatin1String("SUM"), true, true},  {QLatin1String("COUNT"), true, false},  {QLatin1String("AVG"), true, true},
    {QLatin1String("MIN"), true, false}, {QLatin1String("MAX"), true, false},    {QLatin1String("STDEV"), false, true},
    {QLatin1String("VAR"), false, true}, {QLatin1String("FIRST"), false, false}, {QLatin1String("LAST"), false, false},
};

// The names of the grouping functions, in table order.
QStringList GroupingFunctionNames();

// Whether the function of that name (any letter case) totals numbers; false for a name the table
// does not hold.
bool TotalsNumbers(QStringView name);

// Whether the text calls a function of the table: its name and "(" anywhere in the text, no
// blank between. The select list, GROUP BY, ORDER BY and the GROUP list of query fields use it.
bool HasAggregateCall(const QString& text);

// HasAggregateCall, or a DISTINCT call of a grouping function ("COUNT DISTINCT("): the criteria
// split between WHERE and HAVING and the calculated-field editor's check.
bool IsAggregate(const QString& text);

}  // namespace tvl
