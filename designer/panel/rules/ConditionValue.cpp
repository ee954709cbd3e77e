#include "designer/panel/rules/ConditionValue.h"

#include "core/SqlNames.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateFormat.h"

namespace tvl::panel {

ValueDate ReadValueDate(const QString& value, const ConditionSettings& settings)
{
    ValueDate d;
    if (value.contains(QLatin1Char('\'')) || IsNumeric(value)) return d;
    if (const std::optional<QDateTime> date = ToDate(value, DateOrderOf(settings.dateFormat))) {
        d.reading = ValueDate::Reading::Date;
        d.value = *date;
    } else if (ToDate(value)) {
        d.reading = ValueDate::Reading::OtherOrder;
    }
    return d;
}

QString DateOrderReason(const QString& value, const ConditionSettings& settings)
{
    const bool dayFirst = DateOrderOf(settings.dateFormat) == DateOrder::DayFirst;
    return QStringLiteral("%1 is not a date when read %2, the order of the date format \"%3\". Write the %4 "
                          "first, or the date as year-month-day (2022-01-31).")
        .arg(value.trimmed(), dayFirst ? QStringLiteral("day/month/year") : QStringLiteral("month/day/year"),
             settings.dateFormat, dayFirst ? QStringLiteral("day") : QStringLiteral("month"));
}

TypedValue RewriteTypedValue(const QString& value, long fieldType, const ConditionSettings& settings)
{
    TypedValue r;
    const ValueFamily family = FamilyOf(fieldType);
    if (family == ValueFamily::Number) return r;
    if (family == ValueFamily::Unknown && !ReadsIsoDates(settings.engine)) return r;
    const ValueDate d = ReadValueDate(value, settings);
    if (d.reading == ValueDate::Reading::None) return r;
    if (family == ValueFamily::Text) {
        // Whichever way it reads as a date, on a text column it is the text the user typed.
        r.text = QuoteLiteral(value.trimmed());
    } else if (d.reading == ValueDate::Reading::Date) {
        r.text = DateLiteral(d.value, fieldType, settings);
    } else {
        r.refusal = DateOrderReason(value, settings);
    }
    return r;
}

}  // namespace tvl::panel
