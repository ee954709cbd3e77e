/*
 * Answers the aggregate tests from kAggregateFunctions. The name list and the numbers test walk
 * the table directly. The call tests search the text, ignoring letter case, for opener strings
 * built once from the same table. An opener may appear anywhere in the text.
 */
#include "core/AggregateFunctions.h"

namespace tvl {

namespace {

// The openers the tests look for, built once from the table: "SUM(" and "SUM DISTINCT(".
struct Openers {
    QStringList calls;
    QStringList distinctCalls;
};

const Openers& openers()
{
    // Built on the first call only; C++ makes this function-local static's initialisation
    // thread-safe.
    static const Openers o = [] {
        Openers made;
        for (const AggregateFunction& f : kAggregateFunctions) {
            made.calls << QString(f.name) + QLatin1Char('(');
            // Only grouping functions get a DISTINCT opener: "COUNT DISTINCT(" is one, while no
            // "STDEV DISTINCT(" is ever looked for.
            if (f.grouping) made.distinctCalls << QString(f.name) + QLatin1String(" DISTINCT(");
        }
        return made;
    }();
    return o;
}

bool containsAny(const QString& text, const QStringList& list)
{
    for (const QString& opener : list)
        if (text.contains(opener, Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

QStringList GroupingFunctionNames()
{
    QStringList names;
    for (const AggregateFunction& f : kAggregateFunctions)
        if (f.grouping) names << QString(f.name);
    return names;
}

bool TotalsNumbers(QStringView name)
{
    for (const AggregateFunction& f : kAggregateFunctions)
        if (name.compare(f.name, Qt::CaseInsensitive) == 0) return f.numbers;
    return false;
}

bool HasAggregateCall(const QString& text)
{
    // The '(' test ends the search early for plain names before the nine opener searches run.
    return text.contains(QLatin1Char('(')) && containsAny(text, openers().calls);
}

bool IsAggregate(const QString& text)
{
    return text.contains(QLatin1Char('(')) &&
           (containsAny(text, openers().calls) || containsAny(text, openers().distinctCalls));
}

}  // namespace tvl
