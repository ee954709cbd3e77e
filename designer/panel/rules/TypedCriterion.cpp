#include "designer/panel/rules/TypedCriterion.h"

#include "core/CriterionReading.h"
#include "core/SqlNames.h"
#include "designer/panel/rules/ConditionValue.h"
#include "platform/runtime/Convert.h"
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

// Exactly one closed literal or quoted name, blanks around it aside.
bool isOneQuoted(const CriterionReading& r)
{
    const Token* only = nullptr;
    for (const Token& t : r.tokens) {
        if (t.kind == TokenKind::Space) continue;
        if (only) return false;
        only = &t;
    }
    return only && (only->kind == TokenKind::String || only->kind == TokenKind::QuotedName) && only->closed;
}

// A value without an operator, as "= " and the value written for the cell's field.
TypedValue bareValue(const QString& typed, const QString& trimmed, const CriterionReading& reading,
                     const ConditionSettings& s, long fieldType)
{
    TypedValue r;
    const QString literal = QStringLiteral("= ") + QuoteLiteral(trimmed, s.engine);
    if (isOneQuoted(reading)) {
        r.text = QStringLiteral("= ") + Trim(trimmed);
        return r;
    }
    if (typed.contains(QLatin1Char('\''))) {
        r.text = literal;
        return r;
    }
    const ValueFamily family = FamilyOf(fieldType);
    const TypedNumber number = ReadTypedNumber(typed);
    switch (number.kind) {
    case TypedNumber::Kind::Plain: r.text = QStringLiteral("= ") + trimmed; return r;
    case TypedNumber::Kind::Display:
        r.text = family == ValueFamily::Text ? literal : QStringLiteral("= ") + number.sql;
        return r;
    case TypedNumber::Kind::Misgrouped:
        if (family == ValueFamily::Number)
            r.refusal = GroupingReason(typed);
        else
            r.text = literal;
        return r;
    case TypedNumber::Kind::None: break;
    }
    r.text = literal;
    if (family == ValueFamily::Text) return r;
    const ValueDate d = ReadValueDate(typed, s);
    if (d.reading == ValueDate::Reading::NoSuchDay) r.refusal = NoSuchDayReason(typed);
    if (family == ValueFamily::Number) return r;
    if (d.reading == ValueDate::Reading::Date) r.text = QStringLiteral("= ") + DateLiteral(d.value, fieldType, s);
    if (d.reading == ValueDate::Reading::OtherOrder) r.refusal = DateOrderReason(typed, s);
    return r;
}

// The accepted condition with each of its values rewritten for the cell's field
// (RewriteReadValue); the first value that cannot stand gives the refusal, and so does a parameter
// marker that is not part of a number written anew.
TypedValue withValuesForField(const CriterionReading& reading, const ConditionSettings& s, long fieldType)
{
    struct Replaced {
        CriterionSpan span;
        QString text;
    };
    std::vector<Replaced> replaced;
    TypedValue r;
    for (const Comparison& c : reading.comparisons) {
        if (c.kind == Comparison::Kind::Like) continue;  // a pattern, not a value of the column
        for (const CriterionValue& v : c.values) {
            const TypedValue t = RewriteReadValue(reading, v, fieldType, s);
            if (r.refusal.isEmpty()) r.refusal = t.refusal;
            if (t.text) replaced.push_back({v.span, *t.text});
        }
    }
    for (const ParameterMarker& p : reading.parameters) {
        const bool written = std::any_of(replaced.begin(), replaced.end(), [&p](const Replaced& x) {
            return x.span.begin <= p.span.begin && p.span.end <= x.span.end;
        });
        if (!written && r.refusal.isEmpty()) r.refusal = ParameterReason(reading.at(p.span).toString());
    }
    if (!r.refusal.isEmpty()) return r;
    QString out = reading.text;
    // From the last value back, so the positions of the earlier ones hold.
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
        out.replace(it->span.begin, it->span.end - it->span.begin, it->text);
    r.text = out;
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
    auto take = [&](const TypedValue& v, TypedOutcome outcome) {
        if (!v.refusal.isEmpty()) return refuse(TypedOutcome::ValueRefused, kNotChanged + v.refusal);
        r.outcome = outcome;
        r.text = v.text.value_or(QString());
        return r;
    };
    if (!typed.isValidUtf16()) return refuse(TypedOutcome::ValueRefused, kNotChanged + NotTextReason());
    const QString trimmed = LTrim(typed);
    const CriterionReading reading = ReadEnteredCriterion(trimmed, settings.syntax(), fieldType);
    if (!reading.holdsOperatorText && !beginsWithListOrGroup(reading))
        return take(bareValue(typed, trimmed, reading, settings, fieldType), TypedOutcome::BareValue);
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
