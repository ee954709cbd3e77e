#pragma once
// A criterion as read once. A criteria cell holds conditions without their field ("> 100",
// "BETWEEN 1 AND 5 OR = 1000", "IN ('UK', 'USA')"), a SET value one value. Whatever enters as
// one (a typed cell, the keypad's text, a SET value) and whatever the clause writer writes from
// one is read here, by one reading: the lexer's (DialectLexer) under the rules of the engine the
// statement runs on (CriterionSyntax::rules), which know its literals of every quote kind, its
// quoted names, its comments, the designer's bracketed names and the values between the date
// delimiters. The reading says where each comparison stands, where the field goes before it and
// where each of its values stands, with the column they are compared with; the typed-cell check,
// the value rewriting and the clause writer read it instead of the text.
//
// The shape of a criterion: conditions joined by AND and OR, each of them
//   = <> < > <= >= and a value           IS [NOT] and a value (NULL)
//   [NOT] LIKE and a pattern             [NOT] BETWEEN a low and a high value joined by AND
//   [NOT] IN and a list or a subquery    NOT and a condition, a group of conditions in
//   EXISTS or NOT EXISTS and a subquery  parentheses
// A value runs up to the AND or OR that follows it at its own level; a comma ends a value only in
// a list. What stands in parentheses inside a value, in a CASE ... END, in a subquery (a
// parenthesis opened by SELECT, WITH or VALUES) and after a WHERE outside them is not the
// criterion's own: comparisons there are left to the engine.
#include "platform/data/DialectLexer.h"
#include "platform/data/SqlEngine.h"

#include <QDateTime>
#include <QLatin1String>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace tvl {

// The condition operators, in the order the designer lists them (the form's operator list).
inline constexpr std::array<QLatin1String, 12> kConditionOperators = {
    QLatin1String("="),       QLatin1String(">"),           QLatin1String("<"),       QLatin1String(">="),
    QLatin1String("<="),      QLatin1String("<>"),          QLatin1String("LIKE"),    QLatin1String("NOT LIKE"),
    QLatin1String("IS NULL"), QLatin1String("IS NOT NULL"), QLatin1String("BETWEEN"), QLatin1String("NOT BETWEEN"),
};

// What a column's data type (an ADO type number; 0 when the catalog does not know the field, as
// for calculated fields, group aliases and aggregates) makes of a value compared with it:
//   Number   adSmallInt, adInteger, adSingle, adDouble, adCurrency, adDecimal, adNumeric (SQLite's
//            NUMERIC and DECIMAL and its declared types of no other row, ODBC's SQL_NUMERIC),
//            adTinyInt, adUnsignedTinyInt, adBigInt, adBoolean
//   Text     adChar, adWChar, adVarChar, adLongVarChar, adVarWChar, adLongVarWChar
//   Date     adDate, adDBDate, adDBTimeStamp
//   Unknown  0 and every other type (adDBTime, the unsigned types ...)
enum class ValueFamily { Number, Text, Date, Unknown };
ValueFamily FamilyOf(long fieldType);

// The rules a criterion is read by, for the engine a statement runs on.
struct CriterionSyntax {
    SqlEngine engine = SqlEngine::Other;
    // Values between two of these (other than an apostrophe) are the designer's dates, literals.
    QString dateDelimiter = QStringLiteral("'");

    // The engine's own reading with names as the designer writes them (its row's rewrite reading,
    // else its reading; an engine without rules of its own is read as the designer writes:
    // designerRules).
    dialect::LexRules engineReading() const;
    // The reading of a criterion: the engine's, the date delimiter's values first.
    dialect::LexRules rules() const;
    // For the checks that must hold wherever the text runs (a second statement, a comment): the
    // designer's reading and every engine's (engineReadings), over the text with each value
    // between the date delimiters written as an apostrophe literal of the same length
    // (withDatesAsLiterals), so no reading takes a delimiter such as # for a comment.
    std::vector<dialect::LexRules> everyReading() const;
    QString withDatesAsLiterals(const QString& text) const;
};

struct CriterionSpan {
    qsizetype begin = 0;  // [begin, end) in the criterion's text
    qsizetype end = 0;
    bool isEmpty() const { return end <= begin; }
};

struct CriterionValue {
    enum class Form {
        Literal,    // one closed literal ('...', and the engine's other literal forms)
        Delimited,  // one closed value between the date delimiters
        Name,       // one closed quoted name ("...", [...], `...` as the engine reads them)
        Bare,       // anything else: a number, a word, an expression, typed as it stands
    };
    CriterionSpan span;  // without the blanks around it
    Form form = Form::Bare;
    CriterionSpan inside;  // Literal, Delimited and Name: the text between the quotes
};

struct Comparison {
    enum class Kind { Compare, Is, Like, Between, In };
    Kind kind = Kind::Compare;
    bool negated = false;                // IS NOT, NOT LIKE, NOT BETWEEN, NOT IN
    qsizetype fieldAt = 0;               // where the field and a blank go: before the operator, NOT LIKE
                                         // and NOT IN before their NOT, NOT BETWEEN after it (NOT F BETWEEN)
    CriterionSpan op;                    // the operator as typed, NOT included
    bool condition = true;               // it begins a condition (false: it follows an operand, "x = 5")
    std::vector<CriterionValue> values;  // one; BETWEEN: low, high; IN: the list's items (none
                                         // for a subquery)
};

// A parameter marker outside literals, names and comments: ? :name @name $name $1.
struct ParameterMarker {
    CriterionSpan span;
};

struct CriterionReading {
    QString text;
    ValueFamily family = ValueFamily::Unknown;  // of the column the values are compared with
    std::vector<dialect::Token> tokens;         // the reading (every token)
    std::vector<Comparison> comparisons;        // the criterion's own, in text order
    std::vector<ParameterMarker> parameters;    // a text as it enters only
    // Every condition begins with an operator, NOT, a group or EXISTS, and nothing stands between
    // a value and the AND or OR after it.
    bool conforms = true;
    // The first thing in the text begins a condition (an operator, NOT, EXISTS, a group).
    bool beginsAsCondition = false;
    // An operator of kConditionOperators stands anywhere outside literals, names and comments,
    // upper-cased in ASCII, as text: inside a word too (Unlikely holds LIKE). A text as it enters
    // only.
    bool holdsOperatorText = false;
    bool holdsCase = false;       // a CASE outside literals, names and comments
    bool stoppedAtWhere = false;  // a WHERE outside parentheses: nothing after it is read
    // In the reading used: a literal, name or comment left open.
    bool unterminated = false;
    // In every reading (CriterionSyntax::everyReading): a comment, or a ';' outside a closed
    // literal or quoted name, or something left open in the designer's or the engine's reading.
    bool holdsComment = false;
    bool holdsSeparator = false;

    QStringView at(CriterionSpan s) const { return QStringView(text).mid(s.begin, s.end - s.begin); }
};

// The criterion read by the syntax's rules, its values compared with a column of the given type:
// its tokens, comparisons, shape and CASE. The parameter markers, the operators as text and the
// checks of every reading are a text's as it enters (ReadEnteredCriterion).
CriterionReading ReadCriterion(const QString& text, const CriterionSyntax& syntax, long fieldType = 0);
// The same for a text as it enters: also its parameter markers, whether it holds an operator as
// text, and the checks of every reading (holdsComment, holdsSeparator).
CriterionReading ReadEnteredCriterion(const QString& text, const CriterionSyntax& syntax, long fieldType = 0);

// The rules of one syntax made once, for the many cells of a clause.
class CriterionReader {
public:
    explicit CriterionReader(const CriterionSyntax& syntax);
    CriterionReading read(const QString& text, long fieldType = 0) const;  // as ReadCriterion
    const CriterionSyntax& syntax() const { return syntax_; }

private:
    CriterionSyntax syntax_;
    dialect::LexRules rules_;
};

// A literal's text read as a date as the engines store one: year-month-day, a time after a blank
// or a T (hours and minutes, seconds, a fraction) or not. Nothing for any other text and for a
// date or time that does not exist ('2023-02-29').
std::optional<QDateTime> IsoDateOf(QStringView text);
// Whether a text has that shape, whether the date exists or not.
bool IsIsoDateShaped(QStringView text);

}  // namespace tvl
