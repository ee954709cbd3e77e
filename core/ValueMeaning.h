#pragma once
// The one value rule: what a value the user gives means for the column it is compared with or
// assigned to, decided once from the criterion's reading (CriterionReading.h) and the column's
// family. Every place a value enters uses it: a criteria cell without an operator, each value of a
// typed chain, a BETWEEN bound, an IN item, the keypad's text, the panel's value box and an UPDATE
// SET value; the SET grid and the statement writer ask it whether a SET value is one closed value
// (SetValueFault).
//
// A bare value (no quotes around it; blanks around it are not part of a number or a date), by its
// family (FamilyOf):
//                          Text               Number                 Date              Unknown
//   a number (007, 1e5,    a string literal   as typed               refused: not a    as typed
//   +5; ReadTypedNumber)   of the text typed                         whole date
//   grouped or with the    a string literal   the number ($1,000     refused           the number
//   currency sign ($5)     of the text typed  is 1000)
//   grouped other than in  a string literal   refused                refused           refused
//   threes (1,00) or in                       (ReasonOfGrouping,
//   another style (1 000,                     ReasonOfOtherGrouping)
//   1.000,50)
//   a date or time         a string literal   refused: a date is     the engine's date literal
//   (ReadValueDate)        of the text typed  no number              (DateLiteral); refused on a
//                                                                    DATE column when it holds
//                                                                    a time of day
//   an amount with another a string literal   refused: not a number  refused: not a    alone: a string
//   sign (£20, 15%)        of the text typed                         whole date        literal; in SQL
//                                                                                      as typed
//   a date that names no   a string literal   refused                refused           refused
//   day, or one only in
//   the other order of day
//   and month
//   anything else, Alone   a string literal   refused: not a number  refused: not a    a string
//                          (blanks after it   (a Boolean column:     whole date        literal
//                          kept)              see below)             (Jan 2022, 1/2)
//   anything else, InSql   as typed (an       as typed               as typed, but     as typed
//                          expression, a                             refused when it
//                          name)                                     is numbers and
//                                                                    signs only (1/2024,
//                                                                    2023-12) or a month
//                                                                    with one number
// The currency sign is the display settings' only ($, kCurrencySign); a value with another (£20,
// 15%) is no number. On a date column a value is a whole date or an expression (a function call, a
// column, a subquery), never a day the engine computes from numbers.
//
// A quoted literal stays as typed, but where the column holds dates (a date column, or one of
// unknown type on an engine that reads ISO 8601 dates) an ISO date in it that names no day
// ('2023-02-29') is refused, and so is one with more digits of a second than the engine keeps or,
// on a DATE column, one with a time of day; a moment with its offset from UTC
// ('2022-01-02 10:00:00+02:00') stands only where the engine's date function reads the offset.
// On a date column, on an engine that reads ISO 8601 dates, a date in another spelling
// ('01/02/2022') is read by the date pattern as the same value typed bare is, and written as the
// engine's date literal (or refused with its reason), so every engine compares the same day.
// Quoted names and values between the date delimiters stay as typed.
//
// On a Boolean column, on an engine that stores Booleans its own way (StoresBooleans), the Boolean
// words (BooleanWordOf: True and False, Yes and No, 1, 0 and -1, in any case, the same on every such
// engine) are the engine's Boolean (BooleanLiteral: 1 and 0 on SQLite, which stores them so, TRUE
// and FALSE on PostgreSQL) wherever a value enters; any other value alone there is refused. On
// another engine a word stays a string literal alone. Where the engine keeps any value in a Boolean
// column (ComparesBooleansAsRead: SQLite, where a column may hold 1, -1, 'True' and ' false ' beside
// 0 and 1), the clause writer compares such a literal with the Boolean each stored value reads as
// (BooleanOperandOf; designer/sqlgen BooleanComparisonText.h), so a True typed or picked finds every
// row the grid shows as True, and only those.
//
// A date or time typed keeps the digits typed after the seconds' point: the engine's literal
// carries every one where it keeps dates as the text written (SQLite), up to six where it keeps
// microseconds (PostgreSQL), none where the date format writes whole seconds; a digit beyond those
// that is not 0 refuses the value (ReasonOfFraction), as no literal would find it.
//
// A value picked from a value list (MeanPickedValue) is the value as stored, never a text read anew:
// a text keeps its blanks and is a string literal whatever the column (' Leeds', '', ' 5'; a text
// the rule above reads as another date, '01/02/2022' in SQLite's date column, as
// CAST('01/02/2022' AS TEXT), which it keeps), a
// Boolean the engine's Boolean, a number its exact text (a value that is no finite number as the
// engine writes one), a date or time its exact text as the engine's date literal, every digit of a
// second and its offset kept; a Null is no value to compare with (the condition asks IS NULL). A
// value no literal of the engine holds (a year outside 1 to 9999, a fraction or an offset the date
// format cannot write) is refused, so that the list never offers it. The text written reads back
// by the rule above, where SQL is written, as the same text.
//
// In an IN list a comma between digits with no blank around it is read as part of a number:
// where the list separates its items with ", " the digits around it are one value read by the
// rule above (IN (1,000, 2,000) is IN (1000, 2000)); where no comma of the list has a blank
// after it and such a comma could stand between thousands (IN (1,000)) the list is refused as
// ambiguous. A list is never split inside a number silently.
#include "core/CriterionReading.h"
#include "platform/data/SqlEngine.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace tvl {

// The type of a calculated field whose type the engine does not say (an expression on SQLite has no
// declared type): read as a field of unknown type, but a value of numbers and signs only after a
// comparison (1/2024, 2023-12, 5*2; a number alone is a number) is refused, never computed, as the
// field may hold dates (ReasonOfTypeNotSaid).
inline constexpr long kTypeNotSaid = -1;

// The settings a value is written under.
struct ValueSettings {
    QString dateDelimiter = QStringLiteral("'");                      // gDateDelimeter
    QString dateFormat = QStringLiteral("yyyy-mm-dd h:mm:ss am/pm");  // gDateFormat
    SqlEngine engine = SqlEngine::Other;                              // of the shared connection
};

// Where a value stands; it decides only what a text that is neither a number nor a date means.
enum class ValuePlace {
    Alone,  // a value and nothing else (a cell without an operator, the panel's value box): text
    InSql,  // typed where SQL is written (after an operator, a bound, an item, a SET value): as typed
};

struct ValueMeaning {
    QString text;     // the value as it goes into the statement
    QString refusal;  // not empty: the value cannot stand, and why
    bool refused() const { return !refusal.isEmpty(); }
};

// A bare value as given (Alone, the blanks after a text are kept in its string literal; a number
// or a date never keeps them).
ValueMeaning MeanValue(const QString& value, long fieldType, ValuePlace place, const ValueSettings& settings);
// A value picked from a value list, as the list holds it (the value read from the database or
// handed over by the host), by the rule above. A Null gives "NULL": a comparison with it asks IS NULL.
ValueMeaning MeanPickedValue(const QVariant& stored, long fieldType, const ValueSettings& settings);

// Whether the engine stores Booleans its own way, so that a Boolean column compares them: SQLite
// (as 1 and 0) and PostgreSQL.
bool StoresBooleans(SqlEngine engine);
// The Boolean a word means on a Boolean column of the engine (blanks around it aside, in any case):
// True, Yes, 1 and -1 are True, False, No and 0 False, on every engine that stores Booleans. Nothing
// for any other word or engine.
std::optional<bool> BooleanWordOf(const QString& value, SqlEngine engine);
// A Boolean as the engine compares it: 1 or 0 on SQLite, TRUE or FALSE on PostgreSQL; a string
// literal of True or False on any other engine.
QString BooleanLiteral(bool value, SqlEngine engine);
// Whether a Boolean column of the engine may hold values of any kind, which the recordset reads as
// Booleans by their value (1 and -1 True, 0 False, the texts true and false): SQLite. A comparison
// with a Boolean there compares the Boolean each value reads as, not the value as stored.
bool ComparesBooleansAsRead(SqlEngine engine);
// What a value of a stored criterion is on a Boolean column of such an engine: the Boolean a bare
// Boolean word means (BooleanWordOf: the value rule writes every Boolean so), nothing for any
// other value (a number such as 2, a text, an expression), which compares as stored.
std::optional<bool> BooleanOperandOf(const CriterionReading& reading, const CriterionValue& value, long fieldType,
                                     SqlEngine engine);

// One value of a criterion as read.
ValueMeaning MeanReadValue(const CriterionReading& reading, const CriterionValue& value, long fieldType,
                           ValuePlace place, const ValueSettings& settings);

// The text from `from` to the end of the reading as one value: one closed literal, quoted name or
// date-delimited value (blanks around it aside), else a bare value spanning all of it.
CriterionValue WholeValue(const CriterionReading& reading, const CriterionSyntax& syntax, qsizetype from = 0);

// What becomes of the values of one comparison typed where SQL is written: the spans written
// anew (an IN list's items joined where a comma stands inside a number) and the first refusal.
// A LIKE pattern is not a value of the column and stays.
struct ValueEdit {
    CriterionSpan span;
    QString text;
};
struct ComparisonValues {
    std::vector<ValueEdit> edits;
    QString refusal;
};
ComparisonValues MeanComparisonValues(const CriterionReading& reading, const Comparison& comparison, long fieldType,
                                      const ValueSettings& settings);

// What keeps a SET value from being one closed value, the first found, read as it enters
// (ReadEnteredCriterion) or as stored (CriterionReader::readStored): a ';' outside a closed
// literal or quoted name or something left open, a comment, parentheses that do not balance, a
// WHERE outside a subquery, or a ',' outside parentheses (the SET list joins its assignments with
// commas: "'x', Freight = 0" would set a second column). None when it is one.
CriterionFault SetValueFault(const CriterionReading& reading);

struct ValueDate {
    enum class Reading { None, Date, OtherOrder, NoSuchDay };
    Reading reading = Reading::None;
    QDateTime value;   // Date only, to the millisecond
    QString fraction;  // Date only: the digits typed after the seconds' point ("123456"), or none
};
// A value (blanks around it aside) read as a date or time: None when it holds an apostrophe,
// reads as a number or is no date in either order; OtherOrder when it is a date only with day
// and month the other way round than the settings' date pattern shows; NoSuchDay when it is
// shaped as a date that names no day in either order (IsImpossibleDate).
ValueDate ReadValueDate(const QString& value, const ValueSettings& settings);

// Whether the engine reads ISO 8601 date literals and compares stored dates by them: SQLite
// (natively and through its ODBC driver; it stores dates as that text) and PostgreSQL.
bool ReadsIsoDates(SqlEngine engine);

// A date or time value as it goes into SQL for a field of the given type (0 when unknown).
// On an engine that reads ISO 8601 dates: a string literal in 24-hour form, whatever the date
// pattern says (the pattern is for the eye; '01/01/2022 12:00:00 am' would be compared as text):
//   a date column (adDBDate) at midnight         '2021-07-03'
//   a time of day alone, not on a date column    '14:05:00'
//   anything else                                '2021-07-03 14:05:00' (also at midnight: the
//                                                form SQLite stores and compares)
// with the fraction of a second given (the digits after the point, "123456"), or without one the
// value's milliseconds when it has any ('...:00.500').
// Elsewhere: the date in the date pattern between the date delimiters, which writes whole seconds.
// Literals are quoted for the settings' engine.
QString DateLiteral(const QDateTime& value, long fieldType, const ValueSettings& settings,
                    const std::optional<QString>& fraction = std::nullopt);
// A date value written between the settings' date delimiters; a string literal for its engine when
// the delimiter is empty or an apostrophe.
QString DelimitedDate(const QString& text, const ValueSettings& settings);

// The reasons a value is refused, each naming the value.
QString ReasonOfDateOrder(const QString& value, const ValueSettings& settings);  // 13/01/2022, month first
QString ReasonOfNoSuchDay(const QString& value);                                 // 29/02/2023
QString ReasonOfNotWholeDate(const QString& value);                              // Jan 2022, 1/2024
QString ReasonOfNotNumber(const QString& value);                                 // £20, 15%
QString ReasonOfGrouping(const QString& value);                                  // 1,00, 834,86
QString ReasonOfOtherGrouping(const QString& value);                             // 1 000, 1.000,50
QString ReasonOfDateOnNumber(const QString& value);                              // 1/2/2022 on a number
QString ReasonOfTimeOnDay(const QString& value);                                 // 1/2/2022 10:30 on a DATE
QString ReasonOfAmbiguousList(const QString& value);                             // IN (1,000)
QString ReasonOfParameter(const QString& marker);                                // $abc, ?, :name
QString ReasonOfNotText();                                                       // a lone surrogate
QString ReasonOfTypeNotSaid(const QString& value);  // 1/2024 on a calculated field of no known type
QString ReasonOfNoSuchTime(const QString& value);   // 24:00, 10:60
QString ReasonOfOffset(const QString& value);       // +01:00
QString ReasonOfFraction(const QString& value, const ValueSettings& settings);  // .1234567 on PostgreSQL
QString ReasonOfNotBoolean(const QString& value);                               // maybe on a Boolean column
QString ReasonOfNotFinite(const QString& value);                                // inf where the engine writes none
QString ReasonOfYear(const QString& value);                                     // a year before 1 or after 9999

// What a value of a stored criterion is to a comparison by date value on an engine that keeps
// dates as text (the clause writer, CriteriaText.h), decided here so that every check of one value
// gives the same answer:
//   Date        a literal holding an existing ISO date or date and time ('2022-01-02',
//               '2022-01-02 10:00:00.5', as IsoDateOf reads one), the form this rule writes and
//               accepts as a date, or such a date and time with its offset as the engine's date
//               function reads one ('2022-01-02 10:00:00+02:00', IsoZonedMomentOf); the engine's
//               date function reads it
//   Expression  a column, a quoted name, a subquery, a function call: its date is known only when
//               the statement runs, and only where the engine's date function reads what it gives
//   Other       a number, a literal holding no date or a day that does not exist ('2023-02-30'),
//               a value between the date delimiters, an empty value: no date value; the
//               comparison is written as stored
enum class DateOperand { Date, Expression, Other };
DateOperand DateOperandOf(const CriterionReading& reading, const CriterionValue& value);
// The same for a comparison by time of day (a TIME column): Date for a literal holding an existing
// time alone ('10:30', '10:30:00.5', as IsoTimeOf reads one), Expression and Other as above (a
// literal holding a date is Other).
DateOperand TimeOperandOf(const CriterionReading& reading, const CriterionValue& value);

}  // namespace tvl
