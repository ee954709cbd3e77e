#pragma once
// One value of a condition or an UPDATE SET value, and the column it is compared with or assigned
// to: how the value is read as a date and how a date typed bare goes into the statement.
//
// Dates are read in the order of day and month that the date pattern shows (DateOrderOf: the
// control's yyyy-mm-dd and mm/dd/yyyy month first, dd/mm/yyyy day first); a date that begins with
// its year is always year-month-day. A value that is a date only in the other order
// (13/01/2022 under a month-first pattern) is never read that way: it is refused.
//
// A value typed where the user writes SQL (a typed criteria cell, the keypad's text, a SET value)
// stays as typed unless it is a bare date (no apostrophe, not a number, a date or time):
//   on a date column (adDate, adDBDate, adDBTimeStamp)  the engine's date literal (DateLiteral)
//   on a text column                                    a string literal of the text as typed
//   on a numeric or boolean column                      as typed
//   on a field the catalog does not know (0) and the    the engine's date literal on an engine that
//   other types (adDBTime, adNumeric, ...)              reads ISO 8601 dates (ReadsIsoDates), as
//                                                       typed elsewhere
// As typed, the engine would compute with the date (2022-01-01 is 2020) or fail on it.
#include "designer/panel/rules/CriterionCondition.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tvl::panel {

struct ValueDate {
    enum class Reading { None, Date, OtherOrder };
    Reading reading = Reading::None;
    QDateTime value;  // Date only
};
// A value (blanks around it aside) read as a date or time: None when it holds an apostrophe,
// reads as a number or is no date in either order; OtherOrder when it is a date only with day
// and month the other way round than the settings' date pattern shows.
ValueDate ReadValueDate(const QString& value, const ConditionSettings& settings);

// The reason given for a value that is a date only in the other order, naming the order expected:
// "13/01/2022 is not a date when read month/day/year, ...".
QString DateOrderReason(const QString& value, const ConditionSettings& settings);

struct TypedValue {
    std::optional<QString> text;  // the value to write instead; nothing: it stays as typed
    QString refusal;              // not empty: the value cannot stand (DateOrderReason)
};
// A value typed as SQL, for a column of the given type (see above); blanks around it are kept
// out of the replacement.
TypedValue RewriteTypedValue(const QString& value, long fieldType, const ConditionSettings& settings);

}  // namespace tvl::panel
