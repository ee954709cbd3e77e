#include "core/CriterionValues.h"

#include <algorithm>

namespace tvl {

namespace {

// A stored text that is one value as typed into a cell: no comparison, CASE or parenthesis in it
// (an expression a host or an older saved query wrote is left to the engine, as before).
bool oneValue(const CriterionReading& reading)
{
    if (!reading.comparisons.empty() || reading.holdsCase || reading.text.trimmed().isEmpty()) return false;
    return std::none_of(reading.tokens.begin(), reading.tokens.end(), [&reading](const dialect::Token& t) {
        return dialect::isSymbol(reading.text, t, '(') || dialect::isSymbol(reading.text, t, ')');
    });
}

}  // namespace

ComparisonValues MeanCriterionValues(const CriterionReading& reading, long fieldType, const ValueSettings& settings)
{
    ComparisonValues out;
    for (const Comparison& c : reading.comparisons) {
        ComparisonValues values = MeanComparisonValues(reading, c, fieldType, settings);
        if (out.refusal.isEmpty()) out.refusal = values.refusal;
        out.edits.insert(out.edits.end(), values.edits.begin(), values.edits.end());
    }
    // Values and markers both stand in text order: one walk over each, so a list of a million
    // items costs as much again as reading it.
    std::stable_sort(out.edits.begin(), out.edits.end(),
                     [](const ValueEdit& a, const ValueEdit& b) { return a.span.begin < b.span.begin; });
    size_t e = 0;
    for (const ParameterMarker& p : reading.parameters) {
        if (!out.refusal.isEmpty()) break;
        while (e < out.edits.size() && out.edits[e].span.end < p.span.end) ++e;
        const bool written =
            e < out.edits.size() && out.edits[e].span.begin <= p.span.begin && p.span.end <= out.edits[e].span.end;
        if (!written) out.refusal = ReasonOfParameter(reading.at(p.span).toString());
    }
    return out;
}

ValueSettings ValueSettingsOf(const CriterionSyntax& syntax)
{
    ValueSettings s;
    s.dateDelimiter = syntax.dateDelimiter;
    s.dateFormat = syntax.dateFormat;
    s.engine = syntax.engine;
    return s;
}

QString StoredCriterionRefusal(const CriterionReading& reading, const CriterionSyntax& syntax, long fieldType)
{
    const ValueSettings settings = ValueSettingsOf(syntax);
    if (!reading.beginsAsCondition)
        return oneValue(reading)
                   ? MeanReadValue(reading, WholeValue(reading, syntax), fieldType, ValuePlace::Alone, settings).refusal
                   : QString();
    return MeanCriterionValues(reading, fieldType, settings).refusal;
}

}  // namespace tvl
