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
// a list. IN takes a list or a subquery in parentheses (In Stock is no IN test). What stands in
// parentheses inside a value, in a CASE ... END, in a subquery (a parenthesis opened by SELECT,
// WITH or VALUES) and after a WHERE outside them is not the criterion's own: comparisons there
// are left to the engine.
//
// A cell is one closed condition: its parentheses balance, and a WHERE stands only inside a
// subquery (shapeFault); in the readings it is checked under it holds no ';' outside a closed
// literal or quoted name, leaves nothing open and holds no comment (separatorFault,
// commentFault). Otherwise the cell would reach into the conditions the clause writer puts
// around it ("= 1 OR (= 2", "= 5) UNION SELECT ... WHERE (1 = 1"). A SET value is one closed
// value by the same faults, and holds no comma outside parentheses either (SetValueFault,
// ValueMeaning.h).
#include "platform/data/ValueFamily.h"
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

// The rules a criterion is read by, for the engine a statement runs on.
struct CriterionSyntax {
    SqlEngine engine = SqlEngine::Other;
    // Values between two of these (other than an apostrophe) are the designer's dates, literals.
    QString dateDelimiter = QStringLiteral("'");
    // The order a date's day and month are read in (gDateFormat): the value rule asked of a stored
    // cell reads its values as they were read when typed.
    QString dateFormat = QStringLiteral("yyyy-mm-dd h:mm:ss am/pm");

    // The engine's own reading with names as the designer writes them (its row's rewrite reading,
    // else its reading; an engine without rules of its own is read as the designer writes:
    // designerRules).
    dialect::LexRules engineReading() const;
    // The reading of a criterion: the engine's, the date delimiter's values first.
    dialect::LexRules rules() const;
    // The readings a text is checked under for a second statement, a quote left open and a
    // comment, each over the text with every value between the date delimiters written as an
    // apostrophe literal of the same length (withDatesAsLiterals), so no reading takes a
    // delimiter such as # for a comment. The text runs on this engine: its own reading
    // (engineReading). An engine without rules of its own may be any: the designer's reading and
    // every engine's (engineReadings), the designer's first.
    std::vector<dialect::LexRules> checkReadings() const;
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
    // One closed expression: every '(' in it closes in it, no ')' closes one before it, and each
    // CASE has its END (the other forms always are). A CASE without its END runs in the reading to
    // the end of the cell, past the ')' of its list or group and over the comparisons after it.
    bool closed = true;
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
    // IN: its list from the '(' to after the ')' that closes it (to `end` when never closed).
    CriterionSpan list;
    bool subquery = false;  // IN: its list is a subquery (SELECT, WITH or VALUES after the '(')
    // Where the comparison's text ends: after the ')' closing an IN's list, else (and for a list
    // never closed) after its last value, or after the operator when it has none.
    qsizetype end = 0;
};

// What keeps a text from being one closed condition, the first found, and where it stands.
struct CriterionFault {
    enum class Kind {
        None,
        OpenGroup,   // a '(' never closed
        StrayClose,  // a ')' that closes no '('
        OuterWhere,  // a WHERE outside a subquery
        Separator,   // a ';' outside a closed literal or quoted name
        LeftOpen,    // a literal, quoted name or comment never closed
        Comment,     // a comment
        OuterComma,  // a ',' outside parentheses (a SET value: SetValueFault, ValueMeaning.h)
    };
    Kind kind = Kind::None;
    qsizetype at = 0;           // 0-based, in the text read
    QString found;              // what stands there, as typed: "(", "WHERE", "'", "--", "#" ...
    bool otherReading = false;  // only another engine's reading finds it (an engine of unknown rules)
    explicit operator bool() const { return kind != Kind::None; }
};
// The fault in words, its position counted from 1 after `offset` characters the reading did not
// see (the blanks a typed text lost before it was read): "the '(' at position 8 is never closed".
QString DescribeCriterionFault(const CriterionFault& fault, qsizetype offset = 0);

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
    // a value and the AND or OR after it. Where it first does not: the token found there (empty,
    // at the end of a level, when a condition is missing: "= 5 AND").
    bool conforms = true;
    CriterionSpan strayAt;
    // The text begins a condition: an operator with the operands it needs (HasItsOperands),
    // EXISTS, or NOT or a group in parentheses before one ("(none)", "NOT abc", "Between Jobs"
    // and "Like New" do not).
    bool beginsAsCondition = false;
    bool holdsCase = false;       // a CASE outside literals, names and comments
    bool stoppedAtWhere = false;  // a WHERE outside parentheses: nothing after it is read
    // In the reading used: a literal, name or comment left open.
    bool unterminated = false;
    // Parentheses that do not balance, or a WHERE outside a subquery.
    CriterionFault shapeFault;
    // A text as it enters only, in the readings it is checked under (checkReadings): a ';'
    // outside a closed literal or quoted name or something left open (separatorFault), a comment
    // (commentFault).
    CriterionFault separatorFault;
    CriterionFault commentFault;
    // A comment that another check reading finds where the reading used finds none (an engine of
    // unknown rules: # or a comment after a backslash in a literal).
    CriterionFault unseenComment;
    bool holdsComment = false;    // commentFault is set
    bool holdsSeparator = false;  // separatorFault is set

    QStringView at(CriterionSpan s) const { return QStringView(text).mid(s.begin, s.end - s.begin); }
};

// Whether a comparison has the operands its operator needs to be read as one where a text could
// stand as well: BETWEEN two values joined by AND, LIKE a pattern other than plain words and
// numbers ("Between Jobs" and "Like New" are texts, as "In Stock" is); every other comparison has.
bool HasItsOperands(const CriterionReading& reading, const Comparison& comparison);
// Whether a comparison reads as a condition where it follows an operand in a text that could be
// a value as well ("x = 5"): it has its operands (HasItsOperands); IS only as IS NULL; an
// operator of signs set apart from what stands around it by a blank on one side at least
// ("qty <>5"; inside a word, "E=mc2", "x<y", it is text). The one rule the value box and the
// typed cell ask.
bool ReadsAsCondition(const CriterionReading& reading, const Comparison& comparison);

// The criterion read by the syntax's rules, its values compared with a column of the given type:
// its tokens, comparisons, shape and CASE. The parameter markers, the operators as text and the
// checks of every reading are a text's as it enters (ReadEnteredCriterion).
CriterionReading ReadCriterion(const QString& text, const CriterionSyntax& syntax, long fieldType = 0);
// The same for a text as it enters: also its parameter markers and the checks of its check
// readings (separatorFault, commentFault).
CriterionReading ReadEnteredCriterion(const QString& text, const CriterionSyntax& syntax, long fieldType = 0);

// The rules of one syntax made once, for the many cells of a clause.
class CriterionReader {
public:
    explicit CriterionReader(const CriterionSyntax& syntax);
    CriterionReading read(const QString& text, long fieldType = 0) const;  // as ReadCriterion
    // A stored cell, for the clause writer: also the checks of the check readings
    // (separatorFault, commentFault, unseenComment) and its parameter markers, as a text entering.
    CriterionReading readStored(const QString& text, long fieldType = 0) const;
    const CriterionSyntax& syntax() const { return syntax_; }

private:
    CriterionSyntax syntax_;
    dialect::LexRules rules_;
    std::vector<dialect::LexRules> checks_;
};

// A literal's text read as a date as the engines store one: year-month-day, a time after a blank
// or a T (hours and minutes, seconds, a fraction) or not. Nothing for any other text and for a
// date or time that does not exist ('2023-02-29').
std::optional<QDateTime> IsoDateOf(QStringView text);
// The same as a day and a time of day, without what a QDateTime costs to build (its time zone):
// for the many items of a long list.
struct IsoDayTime {
    QDate day;
    QTime time;
};
std::optional<IsoDayTime> IsoDayTimeOf(QStringView text);
// An ISO date and time as IsoDayTimeOf reads one followed by its offset from UTC as SQLite's date
// functions read one: Z, or + or - with hours and minutes (+02:00) up to 14:59, blanks before it
// or not. The day and time as written and the offset in minutes east of UTC; nothing for another
// text (a date alone, +0200).
struct IsoZonedMoment {
    IsoDayTime local;
    int offsetMinutes = 0;
};
std::optional<IsoZonedMoment> IsoZonedMomentOf(QStringView text);
// Whether a text has that shape, whether the date exists or not.
bool IsIsoDateShaped(QStringView text);
// Whether it holds an existing date, as IsoDateOf reads one, without building the date.
bool HoldsIsoDate(QStringView text);
// A literal's text read as a time of day alone, as the engines store one: hours and minutes,
// seconds, a fraction of them, or not (10:30, 10:30:00.5). Nothing for any other text and for a
// time that does not exist (24:00, 10:60); the fraction is not kept.
std::optional<QTime> IsoTimeOf(QStringView text);

}  // namespace tvl
