#pragma once
// One value of a condition or an UPDATE SET value, and the column it is compared with or assigned
// to: how the value is read as a number or a date and how a value typed bare goes into the
// statement.
//
// Dates are read in the order of day and month that the date pattern shows (DateOrderOf: the
// control's yyyy-mm-dd and mm/dd/yyyy month first, dd/mm/yyyy day first); a date that begins with
// its year is always year-month-day. A value that is a date only in the other order
// (13/01/2022 under a month-first pattern) is never read that way: it is refused; so is a value
// shaped as a date that names no day in either order (29/02/2023, 2023-02-29).
//
// A value typed where the user writes SQL (a typed criteria cell, the keypad's text, a SET value)
// stays as typed unless it is
// - a number with a currency sign or group separators (ReadTypedNumber): on a text column a
//   string literal of the text typed, elsewhere the number in SQL's notation ($5 is 5, 1,000.5 is
//   1000.5); as typed the engine would read a parameter ($5) or a row value (1,000). One grouped
//   other than in threes (1,00) is refused but on a text column;
// - a bare date (no apostrophe, not a number, a date or time):
//   on a date column (adDate, adDBDate, adDBTimeStamp)  the engine's date literal (DateLiteral)
//   on a text column                                    a string literal of the text as typed
//   on a numeric or boolean column                      as typed
//   on a field the catalog does not know (0) and the    the engine's date literal on an engine that
//   other types (adDBTime, adNumeric, ...)              reads ISO 8601 dates (ReadsIsoDates), as
//                                                       typed elsewhere
//   As typed, the engine would compute with the date (2022-01-01 is 2020) or fail on it; a date
//   that names no day is refused on every column but a text column.
#include "designer/panel/rules/CriterionCondition.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tvl::panel {

struct ValueDate {
    enum class Reading { None, Date, OtherOrder, NoSuchDay };
    Reading reading = Reading::None;
    QDateTime value;  // Date only
};
// A value (blanks around it aside) read as a date or time: None when it holds an apostrophe,
// reads as a number or is no date in either order; OtherOrder when it is a date only with day
// and month the other way round than the settings' date pattern shows; NoSuchDay when it is
// shaped as a date that names no day in either order (IsImpossibleDate).
ValueDate ReadValueDate(const QString& value, const ConditionSettings& settings);

// The reason given for a value that is a date only in the other order, naming the order expected:
// "13/01/2022 is not a date when read month/day/year, ...".
QString DateOrderReason(const QString& value, const ConditionSettings& settings);
// The reasons given for a date that names no day, a number grouped other than in threes, a
// parameter marker and a text that is not well-formed.
QString NoSuchDayReason(const QString& value);
QString GroupingReason(const QString& value);
QString ParameterReason(const QString& marker);
QString NotTextReason();

struct TypedValue {
    std::optional<QString> text;  // the value to write instead; nothing: it stays as typed
    QString refusal;              // not empty: the value cannot stand (the reasons above)
};
// A value typed as SQL, for a column of the given type (see above); blanks around it are kept
// out of the replacement.
TypedValue RewriteTypedValue(const QString& value, long fieldType, const ConditionSettings& settings);

// One value of a criterion as read (CriterionReading.h), for the column it is compared with: a
// bare value as RewriteTypedValue says; a literal that holds an ISO date naming no day
// ('2023-02-29') is refused where the column holds dates; other literals and quoted names stay.
TypedValue RewriteReadValue(const CriterionReading& reading, const CriterionValue& value, long fieldType,
                            const ConditionSettings& settings);

}  // namespace tvl::panel
