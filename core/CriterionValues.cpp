#include "core/CriterionValues.h"

#include <algorithm>
#include <optional>

namespace tvl {

namespace {

using dialect::Token;
using dialect::TokenKind;
using Refusal = CriterionMeaning::Refusal;

QString position(qsizetype at, qsizetype lead) { return QString::number(at + lead + 1); }

CriterionMeaning refused(Refusal refusal, const QString& reason) { return {refusal, reason, {}, false}; }

// The first token at or after `at` that is not a blank or a comment; nullptr at the end.
const Token* significantFrom(const CriterionReading& r, qsizetype at)
{
    for (const Token& t : r.tokens)
        if (t.start >= at && t.kind != TokenKind::Space && t.kind != TokenKind::Comment) return &t;
    return nullptr;
}

bool andAt(const CriterionReading& r, qsizetype at)
{
    const Token* t = significantFrom(r, at);
    return t && dialect::isWord(r.text, *t, "AND");
}

// A BETWEEN with its AND but not both values ("BETWEEN 1 AND", "BETWEEN AND 5"): a condition meant
// as one, where "Between Jobs" is a text.
bool betweenWithoutItsValues(const CriterionReading& r, const Comparison& c)
{
    if (c.kind != Comparison::Kind::Between || c.values.size() >= 2) return false;
    return andAt(r, c.op.end) || (!c.values.empty() && andAt(r, c.values.front().span.end));
}

// How many items the list of an IN holds as written: its commas at its own level, and one.
size_t itemsWritten(const CriterionReading& r, const Comparison& c)
{
    int depth = -1;
    size_t commas = 0;
    for (const Token& t : r.tokens) {
        if (t.start < c.list.begin) continue;
        if (t.start >= c.list.end) break;
        if (depth < 0) {
            depth = t.depth + 1;  // the '(' that opens the list
        } else if (t.depth == depth && dialect::isSymbol(r.text, t, ',')) {
            ++commas;
        }
    }
    return commas + 1;
}

// The first comparison short of the values its operator needs, in words.
std::optional<QString> shortOfValues(const CriterionReading& r, qsizetype lead)
{
    for (const Comparison& c : r.comparisons) {
        const QString op = r.at(c.op).toString();
        const QString at = position(c.op.begin, lead);
        switch (c.kind) {
        case Comparison::Kind::Between:
            if (c.values.size() < 2)
                return QStringLiteral("%1 at position %2 needs two values joined by AND (%1 1 AND 5).").arg(op, at);
            break;
        case Comparison::Kind::In:
            if (!c.subquery && c.values.size() != itemsWritten(r, c))
                return QStringLiteral("%1 at position %2 has a list with an empty item: write a value between each "
                                      "two commas and at least one in the list (%1 (1, 2)).")
                    .arg(op, at);
            break;
        case Comparison::Kind::Compare:
        case Comparison::Kind::Is:
        case Comparison::Kind::Like:
            if (c.values.empty())
                return QStringLiteral("%1 at position %2 has no value: write the value after it.").arg(op, at);
            break;
        }
    }
    return std::nullopt;
}

// In a text that does not begin a condition, what reads as SQL rather than a value: a condition,
// a function call (a word right before "("), a subquery. Nothing when it is a value.
std::optional<QString> conditionOrCall(const CriterionReading& r, qsizetype lead)
{
    for (const Comparison& c : r.comparisons)
        if (ReadsAsCondition(r, c))
            return QStringLiteral("Found a condition: %1 at position %2.")
                .arg(r.at(c.op).toString(), position(c.op.begin, lead));
    const Token* before = nullptr;
    for (const Token& t : r.tokens) {
        if (t.kind == TokenKind::Space || t.kind == TokenKind::Comment) {
            before = nullptr;
            continue;
        }
        if (dialect::isSymbol(r.text, t, '(') && before && before->kind == TokenKind::Word) {
            const bool joins = dialect::isWord(r.text, *before, "AND") || dialect::isWord(r.text, *before, "OR") ||
                               dialect::isWord(r.text, *before, "NOT");
            if (!joins)
                return QStringLiteral("Found a function call: %1( at position %2.")
                    .arg(dialect::text(r.text, *before).toString(), position(before->start, lead));
        }
        if (before && dialect::isSymbol(r.text, *before, '(') &&
            (dialect::isWord(r.text, t, "SELECT") || dialect::isWord(r.text, t, "WITH") ||
             dialect::isWord(r.text, t, "VALUES")))
            return QStringLiteral("Found a subquery: (%1 at position %2.")
                .arg(dialect::text(r.text, t).toString(), position(before->start, lead));
        before = &t;
    }
    return std::nullopt;
}

// Where a text that begins a condition leaves a criterion's shape.
QString strayFound(const CriterionReading& r, qsizetype lead)
{
    if (r.strayAt.isEmpty())
        return QStringLiteral("Found the end of the condition at position %1, where a condition must follow.")
            .arg(position(r.strayAt.begin, lead));
    return QStringLiteral("Found %1 at position %2, where a condition must begin with its operator.")
        .arg(r.at(r.strayAt).toString(), position(r.strayAt.begin, lead));
}

// A text that does not begin a condition: one value alone, "= " and the value written for the
// column by the value rule, unless it reads as SQL.
CriterionMeaning meanAlone(const CriterionReading& r, const CriterionSyntax& syntax, long fieldType, qsizetype lead)
{
    if (!r.comparisons.empty() && r.comparisons.front().condition &&
        betweenWithoutItsValues(r, r.comparisons.front())) {
        if (const std::optional<QString> missing = shortOfValues(r, lead))
            return refused(Refusal::Incomplete, *missing);
    }
    if (const std::optional<QString> found = conditionOrCall(r, lead)) return refused(Refusal::NotCondition, *found);
    const ValueMeaning value =
        MeanReadValue(r, WholeValue(r, syntax), fieldType, ValuePlace::Alone, ValueSettingsOf(syntax));
    if (value.refused()) {
        // A value the column cannot take that does not close its parentheses was meant as SQL
        // ("IN 1, 2)" on a number column): its parenthesis is the reason.
        if (r.shapeFault) return refused(Refusal::Unclosed, DescribeCriterionFault(r.shapeFault, lead));
        return refused(Refusal::Value, value.refusal);
    }
    // Where the engine is not known, a literal some engine reads otherwise (a backslash before a
    // quote) would not be one closed value there.
    const CriterionReading written = ReadEnteredCriterion(value.text, syntax, fieldType);
    const QString asWritten = QStringLiteral(" in the value as written, ") + value.text;
    if (written.separatorFault)
        return refused(Refusal::Separator, DescribeCriterionFault(written.separatorFault) + asWritten);
    if (written.commentFault)
        return refused(Refusal::Comment, DescribeCriterionFault(written.commentFault) + asWritten);
    return {Refusal::None, {}, QStringLiteral("= ") + value.text, true};
}

// The condition with each of its values written for the column by the value rule
// (MeanCriterionValues); the first value that cannot stand gives the refusal, and so does a
// parameter marker that is not part of a value written anew.
CriterionMeaning withValuesForField(const CriterionReading& reading, const CriterionSyntax& syntax, long fieldType)
{
    const ComparisonValues values = MeanCriterionValues(reading, fieldType, ValueSettingsOf(syntax));
    if (!values.refusal.isEmpty()) return refused(Refusal::Value, values.refusal);
    CriterionMeaning m;
    if (values.edits.empty()) {
        m.text = reading.text;
        return m;
    }
    m.text.reserve(reading.text.size());
    qsizetype from = 0;
    for (const ValueEdit& x : values.edits) {
        m.text += QStringView(reading.text).mid(from, x.span.begin - from);
        m.text += x.text;
        from = x.span.end;
    }
    m.text += QStringView(reading.text).mid(from);
    return m;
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

CriterionMeaning MeanCriterion(const CriterionReading& reading, const CriterionSyntax& syntax, long fieldType,
                               qsizetype lead)
{
    if (!reading.beginsAsCondition) return meanAlone(reading, syntax, fieldType, lead);
    if (reading.separatorFault)
        return refused(Refusal::Separator, DescribeCriterionFault(reading.separatorFault, lead));
    if (reading.commentFault) return refused(Refusal::Comment, DescribeCriterionFault(reading.commentFault, lead));
    if (reading.shapeFault) return refused(Refusal::Unclosed, DescribeCriterionFault(reading.shapeFault, lead));
    if (!reading.conforms) return refused(Refusal::NotCondition, strayFound(reading, lead));
    if (const std::optional<QString> missing = shortOfValues(reading, lead))
        return refused(Refusal::Incomplete, *missing);
    return withValuesForField(reading, syntax, fieldType);
}

}  // namespace tvl
