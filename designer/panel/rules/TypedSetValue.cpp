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
    const CriterionReading reading = ReadEnteredCriterion(typed, settings.syntax(), fieldType);
    if (reading.holdsSeparator) return refusal(SeparatorRefusalPrompt());
    if (reading.holdsComment) return refusal(CommentRefusalPrompt());
    TypedSetValue r;
    r.text = sqlgen::SetValueText(typed);
    const CriterionValue whole = WholeValue(reading, settings.syntax(), typed.size() - r.text.size());
    const ValueMeaning v = MeanReadValue(reading, whole, fieldType, ValuePlace::InSql, settings);
    if (v.refused()) return refusal(kNotChanged + v.refusal);
    // A value written anew (a number, a literal) holds no marker any more.
    const bool rewritten = v.text != reading.at(whole.span);
    if (!rewritten && !reading.parameters.empty())
        return refusal(kNotChanged + ReasonOfParameter(reading.at(reading.parameters.front().span).toString()));
    if (rewritten) r.text = v.text;
    return r;
}

QString CommentRefusalPrompt()
{
    return QStringLiteral("The value was not changed: a SET value may hold no comment (-- or /* */). The SET list "
                          "stands on one line, where a comment would take in the assignments after it.");
}

}  // namespace tvl::panel
