#include "designer/panel/rules/TypedCriterion.h"

#include "core/CriterionReading.h"
#include "core/SqlNames.h"
#include "core/ValueMeaning.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace tvl::panel {

namespace {

using dialect::Token;
using dialect::TokenKind;

const QString kNotChanged = QStringLiteral("The criterion was not changed: ");

// The tokens of the reading other than blanks and comments, up to `most` of them.
std::vector<const Token*> firstTokens(const CriterionReading& r, size_t most)
{
    std::vector<const Token*> first;
    for (const Token& t : r.tokens) {
        if (t.kind == TokenKind::Space || t.kind == TokenKind::Comment) continue;
        if (first.size() == most) break;
        first.push_back(&t);
    }
    return first;
}

// A list, a subquery or a group of conditions: IN, NOT IN, EXISTS, NOT EXISTS or "(" first.
bool beginsWithListOrGroup(const CriterionReading& r)
{
    const std::vector<const Token*> first = firstTokens(r, 2);
    if (first.empty()) return false;
    const Token& a = *first[0];
    if (dialect::isSymbol(r.text, a, '(') || dialect::isWord(r.text, a, "IN") || dialect::isWord(r.text, a, "EXISTS"))
        return true;
    return dialect::isWord(r.text, a, "NOT") && first.size() == 2 &&
           (dialect::isWord(r.text, *first[1], "IN") || dialect::isWord(r.text, *first[1], "EXISTS"));
}

// A value without an operator, as "= " and the value, written for the cell's field by the one
// value rule: the whole text is one value and nothing else.
ValueMeaning bareValue(const CriterionReading& reading, const ConditionSettings& s, long fieldType)
{
    ValueMeaning m = MeanReadValue(reading, WholeValue(reading, s.syntax()), fieldType, ValuePlace::Alone, s);
    if (!m.refused()) m.text = QStringLiteral("= ") + m.text;
    return m;
}

// The accepted condition with each of its values written for the cell's field by the one value
// rule (MeanComparisonValues); the first value that cannot stand gives the refusal, and so does a
// parameter marker that is not part of a value written anew.
ValueMeaning withValuesForField(const CriterionReading& reading, const ConditionSettings& s, long fieldType)
{
    std::vector<ValueEdit> replaced;
    ValueMeaning r;
    for (const Comparison& c : reading.comparisons) {
        ComparisonValues values = MeanComparisonValues(reading, c, fieldType, s);
        if (r.refusal.isEmpty()) r.refusal = values.refusal;
        replaced.insert(replaced.end(), values.edits.begin(), values.edits.end());
    }
    for (const ParameterMarker& p : reading.parameters) {
        const bool written = std::any_of(replaced.begin(), replaced.end(), [&p](const ValueEdit& x) {
            return x.span.begin <= p.span.begin && p.span.end <= x.span.end;
        });
        if (!written && r.refusal.isEmpty()) r.refusal = ReasonOfParameter(reading.at(p.span).toString());
    }
    if (r.refused()) return r;
    r.text = reading.text;
    // From the last value back, so the positions of the earlier ones hold.
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
        r.text.replace(it->span.begin, it->span.end - it->span.begin, it->text);
    return r;
}

}  // namespace

bool IsSingleStatementFragment(const QString& text)
{
    return !ReadEnteredCriterion(text, CriterionSyntax{}).holdsSeparator;
}

TypedCriterion NormaliseTypedCriterion(const QString& typed, const ConditionSettings& settings, long fieldType)
{
    TypedCriterion r;
    if (typed.isEmpty()) return r;
    auto refuse = [&r](TypedOutcome outcome, const QString& prompt) {
        r.outcome = outcome;
        r.prompt = prompt;
        return r;
    };
    auto take = [&](const ValueMeaning& v, TypedOutcome outcome) {
        if (v.refused()) return refuse(TypedOutcome::ValueRefused, kNotChanged + v.refusal);
        r.outcome = outcome;
        r.text = v.text;
        return r;
    };
    if (!typed.isValidUtf16()) return refuse(TypedOutcome::ValueRefused, kNotChanged + ReasonOfNotText());
    const QString trimmed = LTrim(typed);
    const CriterionReading reading = ReadEnteredCriterion(trimmed, settings.syntax(), fieldType);
    if (!reading.holdsOperatorText && !beginsWithListOrGroup(reading))
        return take(bareValue(reading, settings, fieldType), TypedOutcome::BareValue);
    if (!reading.beginsAsCondition) return refuse(TypedOutcome::Refused, QString());
    if (reading.holdsSeparator) return refuse(TypedOutcome::Separator, SeparatorRefusalPrompt());
    if (reading.holdsComment) return refuse(TypedOutcome::Comment, CriterionCommentRefusalPrompt());
    if (!reading.conforms) return refuse(TypedOutcome::Refused, QString());
    return take(withValuesForField(reading, settings, fieldType), TypedOutcome::Accepted);
}

QString CalculatedFieldRefusalPrompt()
{
    return QStringLiteral("Error - You must use the Calculated Field Function Builder to create\r\nCalculated Fields.");
}

QString CalculatedFieldRefusalTitle() { return QStringLiteral("Error - Calculated Field Function Detected"); }

QString SeparatorRefusalPrompt()
{
    return QStringLiteral("The criterion was not changed: a ';' may stand only inside a quoted text, and every "
                          "quote must be closed.");
}

QString CriterionCommentRefusalPrompt()
{
    return QStringLiteral("The criterion was not changed: a criterion may hold no comment (-- or /* */). Each "
                          "criterion stands in parentheses on one line, where a comment would take in the "
                          "conditions after it.");
}

}  // namespace tvl::panel
