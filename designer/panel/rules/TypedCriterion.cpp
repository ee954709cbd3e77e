#include "designer/panel/rules/TypedCriterion.h"

#include "core/CriterionReading.h"
#include "core/CriterionValues.h"
#include "core/SqlNames.h"
#include "core/ValueMeaning.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <optional>

namespace tvl::panel {

namespace {

using dialect::Token;
using dialect::TokenKind;

const QString kNotChanged = QStringLiteral("The criterion was not changed: ");
// A value refused stays in its cell as typed, and nothing runs until it is mended.
const QString kCannotRun = QStringLiteral("The criterion cannot run as typed: ");

QString position(qsizetype at, qsizetype lead) { return QString::number(at + lead + 1); }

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

// A value without an operator, as "= " and the value, written for the cell's field by the one
// value rule: the whole text is one value and nothing else.
ValueMeaning bareValue(const CriterionReading& reading, const ConditionSettings& s, long fieldType)
{
    ValueMeaning m = MeanReadValue(reading, WholeValue(reading, s.syntax()), fieldType, ValuePlace::Alone, s);
    if (!m.refused()) m.text = QStringLiteral("= ") + m.text;
    return m;
}

// The accepted condition with each of its values written for the cell's field by the one value
// rule (MeanCriterionValues); the first value that cannot stand gives the refusal, and so does a
// parameter marker that is not part of a value written anew.
ValueMeaning withValuesForField(const CriterionReading& reading, const ConditionSettings& s, long fieldType)
{
    const ComparisonValues values = MeanCriterionValues(reading, fieldType, s);
    ValueMeaning r;
    r.refusal = values.refusal;
    if (r.refused()) return r;
    r.text.reserve(reading.text.size());
    qsizetype from = 0;
    for (const ValueEdit& x : values.edits) {
        r.text += QStringView(reading.text).mid(from, x.span.begin - from);
        r.text += x.text;
        from = x.span.end;
    }
    r.text += QStringView(reading.text).mid(from);
    return r;
}

}  // namespace

QString NulReason(const QString& text)
{
    return QStringLiteral("the text holds a NUL character at position %1, which no statement may hold.")
        .arg(text.indexOf(QChar(0)) + 1);
}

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
        if (v.refused()) return refuse(TypedOutcome::ValueRefused, kCannotRun + v.refusal);
        r.outcome = outcome;
        r.text = v.text;
        return r;
    };
    if (!typed.isValidUtf16()) return refuse(TypedOutcome::ValueRefused, kNotChanged + ReasonOfNotText());
    if (typed.contains(QChar(0))) return refuse(TypedOutcome::ValueRefused, kNotChanged + NulReason(typed));
    const QString trimmed = LTrim(typed);
    const qsizetype lead = typed.size() - trimmed.size();
    const CriterionReading reading = ReadEnteredCriterion(trimmed, settings.syntax(), fieldType);
    if (!reading.beginsAsCondition) {
        // A value, unless it reads as SQL: then it belongs in a calculated field.
        if (const std::optional<QString> found = conditionOrCall(reading, lead))
            return refuse(TypedOutcome::Refused, *found);
        const ValueMeaning value = bareValue(reading, settings, fieldType);
        // A value the column cannot take that does not close its parentheses was meant as SQL
        // ("IN 1, 2)" on a number column): its parenthesis is the reason.
        if (value.refused() && reading.shapeFault)
            return refuse(TypedOutcome::Unclosed,
                          UnclosedRefusalPrompt(DescribeCriterionFault(reading.shapeFault, lead)));
        if (!value.refused()) {
            // Where the engine is not known, a literal some engine reads otherwise (a backslash
            // before a quote) would not be one closed value there.
            const CriterionReading written = ReadEnteredCriterion(value.text, settings.syntax(), fieldType);
            const QString asWritten = QStringLiteral(" in the value as written, ") + value.text;
            if (written.separatorFault)
                return refuse(TypedOutcome::Separator,
                              SeparatorRefusalPrompt(DescribeCriterionFault(written.separatorFault) + asWritten));
            if (written.commentFault)
                return refuse(TypedOutcome::Comment,
                              CriterionCommentRefusalPrompt(DescribeCriterionFault(written.commentFault) + asWritten));
        }
        return take(value, TypedOutcome::BareValue);
    }
    if (reading.separatorFault)
        return refuse(TypedOutcome::Separator,
                      SeparatorRefusalPrompt(DescribeCriterionFault(reading.separatorFault, lead)));
    if (reading.commentFault)
        return refuse(TypedOutcome::Comment,
                      CriterionCommentRefusalPrompt(DescribeCriterionFault(reading.commentFault, lead)));
    if (reading.shapeFault)
        return refuse(TypedOutcome::Unclosed, UnclosedRefusalPrompt(DescribeCriterionFault(reading.shapeFault, lead)));
    if (!reading.conforms) return refuse(TypedOutcome::Refused, strayFound(reading, lead));
    return take(withValuesForField(reading, settings, fieldType), TypedOutcome::Accepted);
}

QString CalculatedFieldRefusalPrompt()
{
    return QStringLiteral("Error - You must use the Calculated Field Function Builder to create\r\nCalculated Fields.");
}

QString CalculatedFieldRefusalTitle() { return QStringLiteral("Error - Calculated Field Function Detected"); }

namespace {

QString withFound(QString prompt, const QString& found)
{
    if (!found.isEmpty()) prompt += QStringLiteral(" Found: ") + found + QLatin1Char('.');
    return prompt;
}

}  // namespace

QString SeparatorRefusalPrompt(const QString& found)
{
    return withFound(QStringLiteral("The criterion was not changed: a ';' may stand only inside a quoted text, and "
                                    "every quote must be closed."),
                     found);
}

QString CriterionCommentRefusalPrompt(const QString& found)
{
    return withFound(QStringLiteral("The criterion was not changed: a criterion may hold no comment (-- or /* */). "
                                    "Each criterion stands in parentheses on one line, where a comment would take "
                                    "in the conditions after it."),
                     found);
}

QString UnclosedRefusalPrompt(const QString& found)
{
    return withFound(QStringLiteral("The criterion was not changed: a criteria cell holds one condition, closed in "
                                    "itself: its parentheses balance, and WHERE stands only inside a subquery, as "
                                    "the cell stands in parentheses among the other conditions."),
                     found);
}

}  // namespace tvl::panel
