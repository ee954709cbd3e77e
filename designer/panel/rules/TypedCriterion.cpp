/*
 * Turns a condition typed into a criteria cell into a TypedCriterion, in a fixed order: an empty
 * text returns at once, a text that is not well-formed or holds a NUL is refused, then the leading
 * blanks are cut and the rest is read and given its meaning by MeanCriterion. A refused meaning is
 * mapped by refusalOf to its outcome and prompt. The reason texts are shared with the UPDATE SET
 * grid's prompt functions at the end, so both grids give the same reason. Only the opening
 * differs: "cannot run as typed" where the cell keeps the typed text, "was not changed" where it
 * keeps its earlier text.
 */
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

using Refusal = CriterionMeaning::Refusal;

// Opens every prompt here whose cell keeps its earlier text: a text that is not well-formed, one
// holding a NUL, and the three UPDATE SET refusals below.
const QString kNotChanged = QStringLiteral("The criterion was not changed: ");
// A refused text stays in its cell as typed, and nothing runs until it is mended.
const QString kCannotRun = QStringLiteral("The criterion cannot run as typed: ");

const QString kSeparatorReason =
    QStringLiteral("a ';' may stand only inside a quoted text, and every quote must be closed.");
const QString kCommentReason =
    QStringLiteral("a criterion may hold no comment (-- or /* */). Each criterion stands in parentheses on one line, "
                   "where a comment would take in the conditions after it.");
const QString kUnclosedReason =
    QStringLiteral("a criteria cell holds one condition, closed in itself: its parentheses balance, and WHERE stands "
                   "only inside a subquery, as the cell stands in parentheses among the other conditions.");

// Adds " Found: …." only when a fault description was given, so a prompt without one ends at its
// reason's own full stop.
QString withFound(QString prompt, const QString& found)
{
    if (!found.isEmpty()) prompt += QStringLiteral(" Found: ") + found + QLatin1Char('.');
    return prompt;
}

// The outcome and the prompt of a refusal of the criterion's meaning (core/CriterionValues.h).
TypedCriterion refusalOf(const CriterionMeaning& m)
{
    switch (m.refusal) {
    // NormaliseTypedCriterion calls this only when m.refused(), so None falls through to the
    // default Empty result.
    case Refusal::None: break;
    case Refusal::Separator: return {TypedOutcome::Separator, {}, withFound(kCannotRun + kSeparatorReason, m.reason)};
    case Refusal::Comment: return {TypedOutcome::Comment, {}, withFound(kCannotRun + kCommentReason, m.reason)};
    case Refusal::Unclosed: return {TypedOutcome::Unclosed, {}, withFound(kCannotRun + kUnclosedReason, m.reason)};
    // No prefix: the Refused prompt is shown after the calculated-field message, so it carries
    // only what was found and where.
    case Refusal::NotCondition: return {TypedOutcome::Refused, {}, m.reason};
    // Both share ValueRefused; their reason comes whole from MeanCriterion, with no " Found:"
    // suffix.
    case Refusal::Incomplete:
    case Refusal::Value: return {TypedOutcome::ValueRefused, {}, kCannotRun + m.reason};
    }
    return {};
}

}  // namespace

QString NulReason(const QString& text)
{
    // Positions count from 1: in "ab" followed by a NUL the NUL stands at index 2 and is reported
    // at position 3. Callers here check contains(QChar(0)) first.
    return QStringLiteral("the text holds a NUL character at position %1, which no statement may hold.")
        .arg(text.indexOf(QChar(0)) + 1);
}

bool IsSingleStatementFragment(const QString& text)
{
    // Read with default syntax and no field type; only the separator flag is consulted.
    return !ReadEnteredCriterion(text, CriterionSyntax{}).holdsSeparator;
}

TypedCriterion NormaliseTypedCriterion(const QString& typed, const ConditionSettings& settings, long fieldType)
{
    if (typed.isEmpty()) return {};
    if (!typed.isValidUtf16()) return {TypedOutcome::ValueRefused, {}, kNotChanged + ReasonOfNotText()};
    if (typed.contains(QChar(0))) return {TypedOutcome::ValueRefused, {}, kNotChanged + NulReason(typed)};
    // Only leading blanks are cut. lead is how many were cut (two for "  > 5"), handed to
    // MeanCriterion so that positions in its prompts count in the text as typed.
    const QString trimmed = LTrim(typed);
    const qsizetype lead = typed.size() - trimmed.size();
    const CriterionSyntax syntax = settings.syntax();
    const CriterionMeaning m = MeanCriterion(ReadEnteredCriterion(trimmed, syntax, fieldType), syntax, fieldType, lead);
    if (m.refused()) return refusalOf(m);
    // A lone value becomes BareValue and a condition becomes Accepted; either way the cell takes
    // MeanCriterion's rewritten text.
    return {m.alone ? TypedOutcome::BareValue : TypedOutcome::Accepted, m.text, {}};
}

QString CalculatedFieldRefusalPrompt()
{
    return QStringLiteral("Error - You must use the Calculated Field Function Builder to create\r\nCalculated Fields.");
}

QString CalculatedFieldRefusalTitle() { return QStringLiteral("Error - Calculated Field Function Detected"); }

QString SeparatorRefusalPrompt(const QString& found) { return withFound(kNotChanged + kSeparatorReason, found); }

QString CriterionCommentRefusalPrompt(const QString& found) { return withFound(kNotChanged + kCommentReason, found); }

QString UnclosedRefusalPrompt(const QString& found) { return withFound(kNotChanged + kUnclosedReason, found); }

}  // namespace tvl::panel
