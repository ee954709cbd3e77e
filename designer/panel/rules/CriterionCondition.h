#pragma once
// The condition text of a WHERE criterion: the SQL operator with its value or values, without
// the field ("= 'abc'", "BETWEEN 1 AND 5", "LIKE '%son'", "IS NULL"), and whether the operator
// stacks onto earlier conditions of its field.
//
// How a value is written, each of the two values on its own:
// - a number (ReadTypedNumber, the one number rule) bare on a field whose type is numeric,
//   boolean or unknown (calculated fields and group aliases are unknown), as SQL's own notation:
//   a currency sign and group separators are taken out ("$1,000" is 1000), so a value never
//   reaches the engine as a parameter ($5) or a row value (1,000); a value grouped other than in
//   threes is refused on a numeric field;
// - on a date field, a value that reads as a date (and not as a number) is written as a date
//   literal (DateLiteral); on a field of unknown type such a value keeps the text as typed
//   between the date delimiters, except on an engine that reads ISO 8601 dates, where it is a
//   date literal too. Dates are read in the order of day and month of the date pattern
//   (ReadValueDate); where a date literal would be written, a value that is a date only in the
//   other order gives no text but the refusal, and so, on any field but a text field, does a
//   value shaped as a date that names no day (29/02/2023);
// - everything else is a string literal with its apostrophes doubled, so a value can never
//   add SQL of its own ("1 OR 1=1" is a text, never a condition).
// The LIKE forms always write their pattern as a string literal, with the wildcard text added
// where the operator asks for it. A date delimiter that is empty or an apostrophe gives a
// string literal too. A value that is not well-formed text (a lone surrogate) is refused.
#include "core/CriterionReading.h"
#include "platform/data/SqlEngine.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tvl {
class DesignerGlobalDeclarations;
}

namespace tvl::panel {

struct ConditionSettings {
    QString likeOperator = QStringLiteral("%");                       // gLikeOperator
    QString dateDelimiter = QStringLiteral("'");                      // gDateDelimeter
    QString dateFormat = QStringLiteral("yyyy-mm-dd h:mm:ss am/pm");  // gDateFormat
    SqlEngine engine = SqlEngine::Other;                              // of the shared connection
    static ConditionSettings fromGlobals(const DesignerGlobalDeclarations& g);
    // How a criterion is read under these settings (CriterionReading.h).
    CriterionSyntax syntax() const { return {engine, dateDelimiter}; }
};

struct CriterionCondition {
    QString text;
    bool stackable = false;
    QString refusal;  // not empty: a value cannot stand (DateOrderReason), and text is empty
};

// The condition for the operator as the list shows it, the two values as typed (blanks around
// them are dropped) and the field's data type (0 when the catalog does not know the field).
// Nothing for an operator that is not one of the WHERE operators.
std::optional<CriterionCondition> BuildCriterionCondition(const QString& shownOperator, const QString& value1,
                                                          const QString& value2, long fieldType,
                                                          const ConditionSettings& settings);

// A date value written between the date delimiters; a string literal when the delimiter is empty
// or an apostrophe.
QString DelimitedDate(const QString& text, const QString& delimiter);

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
// Elsewhere: the date in the date pattern between the date delimiters.
QString DateLiteral(const QDateTime& value, long fieldType, const ConditionSettings& settings);

}  // namespace tvl::panel
