/*
 * Turns one value typed as SQL into what goes into the statement for the type family of its
 * column. RewriteTypedValue tries ReadTypedNumber first, then ReadValueDate. It yields a
 * replacement text, a refusal, or neither, and with neither the value stays as typed. The Reason
 * functions build the refusal messages. RewriteReadValue passes bare values to RewriteTypedValue
 * and, of the other forms, checks only literals shaped as ISO dates for a day that does not exist.
 */
#include "designer/panel/rules/ConditionValue.h"

#include "core/SqlNames.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateFormat.h"

namespace tvl::panel {

ValueDate ReadValueDate(const QString& value, const ConditionSettings& settings)
{
    ValueDate d;
    // An apostrophe, or anything ReadTypedNumber recognises (even a misgrouped number), rules out
    // a date before any date parsing, so "$5" stays Reading::None.
    if (value.contains(QLatin1Char('\'')) || ReadTypedNumber(value).kind != TypedNumber::Kind::None) return d;
    // The pattern's order is tried first. A value that ToDate reads only without that order
    // becomes OtherOrder, and its date is not kept.
    if (const std::optional<QDateTime> date = ToDate(value, DateOrderOf(settings.dateFormat))) {
        d.reading = ValueDate::Reading::Date;
        d.value = *date;
    } else if (ToDate(value)) {
        d.reading = ValueDate::Reading::OtherOrder;
    } else if (IsImpossibleDate(value)) {
        d.reading = ValueDate::Reading::NoSuchDay;
    }
    return d;
}

QString DateOrderReason(const QString& value, const ConditionSettings& settings)
{
    // Every order other than DayFirst is named month/day/year. For example, 13/01/2022 under
    // mm/dd/yyyy gives "read month/day/year ... Write the month first".
    const bool dayFirst = DateOrderOf(settings.dateFormat) == DateOrder::DayFirst;
    return QStringLiteral("%1 is not a date when read %2, the order of the date format \"%3\". Write the %4 "
                          "first, or the date as year-month-day (2022-01-31).")
        .arg(value.trimmed(), dayFirst ? QStringLiteral("day/month/year") : QStringLiteral("month/day/year"),
             settings.dateFormat, dayFirst ? QStringLiteral("day") : QStringLiteral("month"));
}

QString NoSuchDayReason(const QString& value)
{
    return QStringLiteral("%1 is not a date: there is no such day, whichever of day and month comes first.")
        .arg(value.trimmed());
}

QString GroupingReason(const QString& value)
{
    return QStringLiteral("%1 is not a number: the thousands separator (,) stands only between groups of three "
                          "digits. Write the number without it (1000.5).")
        .arg(value.trimmed());
}

QString ParameterReason(const QString& marker)
{
    return QStringLiteral("%1 would reach the database as a parameter, which has no value here. Write a text "
                          "between apostrophes ('%1').")
        .arg(marker);
}

QString NotTextReason()
{
    return QStringLiteral("the text holds a character that is not valid text (half of a surrogate pair).");
}

TypedValue RewriteTypedValue(const QString& value, long fieldType, const ConditionSettings& settings)
{
    TypedValue r;
    const ValueFamily family = FamilyOf(fieldType);
    const TypedNumber number = ReadTypedNumber(value);
    if (number.kind == TypedNumber::Kind::Display) {
        // Family Unknown counts as not text here, so the SQL notation is written, as on number and
        // date columns: "$5" becomes 5.
        r.text = family == ValueFamily::Text ? QuoteLiteral(value.trimmed(), settings.engine) : number.sql;
        return r;
    }
    // A misgrouped number is quoted only on a text column and refused everywhere else, including
    // Unknown and date columns.
    if (number.kind == TypedNumber::Kind::Misgrouped) {
        if (family == ValueFamily::Text)
            r.text = QuoteLiteral(value.trimmed(), settings.engine);
        else
            r.refusal = GroupingReason(value);
        return r;
    }
    const ValueDate d = ReadValueDate(value, settings);
    // An empty TypedValue means the value stays as typed.
    if (d.reading == ValueDate::Reading::None) return r;
    if (family == ValueFamily::Text) {
        // Whichever way it reads as a date, on a text column it is the text the user typed.
        r.text = QuoteLiteral(value.trimmed(), settings.engine);
    } else if (d.reading == ValueDate::Reading::NoSuchDay) {
        // This is checked before the numeric branch, so 29/02/2023 is refused on numeric, boolean
        // and unknown columns too; only a text column keeps it.
        r.refusal = NoSuchDayReason(value);
    } else if (family == ValueFamily::Number || (family == ValueFamily::Unknown && !ReadsIsoDates(settings.engine))) {
        // As typed.
    } else if (d.reading == ValueDate::Reading::Date) {
        // Only a date column, or an Unknown one on an engine that reads ISO dates, gets here with
        // a date read in the pattern's order.
        r.text = DateLiteral(d.value, fieldType, settings);
    } else {
        // An OtherOrder date on such a column is refused rather than written in the order the user
        // may have meant.
        r.refusal = DateOrderReason(value, settings);
    }
    return r;
}

TypedValue RewriteReadValue(const CriterionReading& reading, const CriterionValue& value, long fieldType,
                            const ConditionSettings& settings)
{
    if (value.form == CriterionValue::Form::Bare)
        return RewriteTypedValue(reading.at(value.span).toString(), fieldType, settings);
    TypedValue r;
    const QStringView inside = reading.at(value.inside);
    const ValueFamily family = FamilyOf(fieldType);
    // These are the same columns on which RewriteTypedValue writes a date literal for a bare date.
    const bool holdsDates =
        family == ValueFamily::Date || (family == ValueFamily::Unknown && ReadsIsoDates(settings.engine));
    // Only literals are checked; quoted names and well-formed ISO dates return an empty TypedValue
    // and stay as written.
    if (value.form == CriterionValue::Form::Literal && holdsDates && IsIsoDateShaped(inside) && !IsoDateOf(inside))
        r.refusal = NoSuchDayReason(inside.toString());
    return r;
}

}  // namespace tvl::panel
