/*
 * Normalises a value typed into an UPDATE SET cell. It checks well-formedness and NUL, reads the
 * text once under the settings' syntax, and maps SetValueFault's verdict to a prompt. Then it runs
 * the value rule over the whole value after SetValueText has cut a leading "=". A value the rule
 * rewrote replaces the cell text. One it kept as typed is still refused for a comma outside
 * parentheses or a parameter marker. Each refusal leaves text empty.
 */
#include "designer/panel/rules/TypedSetValue.h"

#include "core/CriterionReading.h"
#include "core/ValueMeaning.h"
#include "designer/panel/rules/TypedCriterion.h"
#include "designer/sqlgen/StatementTexts.h"

namespace tvl::panel {

namespace {

const QString kNotChanged = QStringLiteral("The value was not changed: ");

TypedSetValue refusal(const QString& prompt)
{
    TypedSetValue r;
    r.refused = true;
    r.prompt = prompt;
    return r;
}

}  // namespace

TypedSetValue NormaliseTypedSetValue(const QString& typed, const ConditionSettings& settings, long fieldType)
{
    if (!typed.isValidUtf16()) return refusal(kNotChanged + ReasonOfNotText());
    if (typed.contains(QChar(0))) return refusal(kNotChanged + NulReason(typed));
    const CriterionReading reading = ReadEnteredCriterion(typed, settings.syntax(), fieldType);
    const CriterionFault fault = SetValueFault(reading);
    switch (fault.kind) {
    case CriterionFault::Kind::None: break;
    case CriterionFault::Kind::Separator:
    // Both share the criteria grid's separator prompt, whose reason covers a stray ';' and
    // anything left open.
    case CriterionFault::Kind::LeftOpen: return refusal(SeparatorRefusalPrompt(DescribeCriterionFault(fault)));
    case CriterionFault::Kind::Comment: return refusal(CommentRefusalPrompt(DescribeCriterionFault(fault)));
    case CriterionFault::Kind::OpenGroup:
    case CriterionFault::Kind::StrayClose:
    case CriterionFault::Kind::OuterWhere: return refusal(OneValueRefusalPrompt(DescribeCriterionFault(fault)));
    // Not refused yet: fault stays set and is refused further down only when the value rule keeps
    // the text as typed, so 1,000 read as a number on a numeric field passes.
    case CriterionFault::Kind::OuterComma: break;  // unless it stands in a number the rule reads (1,000)
    }
    TypedSetValue r;
    r.text = sqlgen::SetValueText(typed);
    // The length lost to SetValueText is what it cut from the front, passed as the offset of the
    // whole value.
    const CriterionValue whole = WholeValue(reading, settings.syntax(), typed.size() - r.text.size());
    const ValueMeaning v = MeanReadValue(reading, whole, fieldType, ValuePlace::InSql, settings);
    if (v.refused()) return refusal(kNotChanged + v.refusal);
    // A value written anew (a number, a literal) holds no marker and no comma of its own any more.
    const bool rewritten = v.text != reading.at(whole.span);
    // Only OuterComma can reach here with a fault set; the other kinds returned above.
    if (!rewritten && fault) return refusal(OneValueRefusalPrompt(DescribeCriterionFault(fault)));
    // Only the first marker is named in the prompt.
    if (!rewritten && !reading.parameters.empty())
        return refusal(kNotChanged + ReasonOfParameter(reading.at(reading.parameters.front().span).toString()));
    if (rewritten) r.text = v.text;
    return r;
}

QString OneValueRefusalPrompt(const QString& found)
{
    QString prompt = QStringLiteral("The value was not changed: a SET value is one value, closed in itself: its "
                                    "parentheses balance, WHERE stands only inside a subquery and a comma only "
                                    "inside parentheses, as the SET list joins its assignments with commas and the "
                                    "WHERE clause follows it.");
    if (!found.isEmpty()) prompt += QStringLiteral(" Found: ") + found + QLatin1Char('.');
    return prompt;
}

QString CommentRefusalPrompt(const QString& found)
{
    QString prompt = QStringLiteral("The value was not changed: a SET value may hold no comment (-- or /* */). The "
                                    "SET list stands on one line, where a comment would take in the assignments "
                                    "after it.");
    if (!found.isEmpty()) prompt += QStringLiteral(" Found: ") + found + QLatin1Char('.');
    return prompt;
}

}  // namespace tvl::panel
