/*
 * Tests a text for aggregate call openers by case-insensitive substring search. IsAggregate widens
 * HasAggregateCall with the DISTINCT forms.
 */
#include "designer/sqlgen/AggregateTest.h"

#include <array>

namespace tvl::sqlgen {

namespace {

constexpr std::array<QLatin1String, 9> kCalls = {
    QLatin1String("SUM("), QLatin1String("COUNT("), QLatin1String("AVG("),
    QLatin1String("MIN("), QLatin1String("MAX("),   QLatin1String("STDEV("),
    QLatin1String("VAR("), QLatin1String("FIRST("), QLatin1String("LAST("),
};

constexpr std::array<QLatin1String, 5> kDistinctCalls = {
    QLatin1String("SUM DISTINCT("), QLatin1String("COUNT DISTINCT("), QLatin1String("AVG DISTINCT("),
    QLatin1String("MIN DISTINCT("), QLatin1String("MAX DISTINCT("),
};

}  // namespace

bool HasAggregateCall(const QString& text)
{
    // Every opener ends in a parenthesis, so a text without one skips the scan.
    if (!text.contains(QLatin1Char('('))) return false;
    for (QLatin1String call : kCalls)
        if (text.contains(call, Qt::CaseInsensitive)) return true;
    return false;
}

bool IsAggregate(const QString& text)
{
    if (HasAggregateCall(text)) return true;
    // HasAggregateCall returns false both with and without a parenthesis, so the DISTINCT scan
    // needs its own early exit.
    if (!text.contains(QLatin1Char('('))) return false;
    // "SUM DISTINCT(" has a blank before its parenthesis, so no plain opener matches it; these
    // forms need their own list.
    for (QLatin1String call : kDistinctCalls)
        if (text.contains(call, Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace tvl::sqlgen
