// Criteria cells: the one reading of a criterion and the clause writer that puts the field before
// each of its comparisons. The first byte chooses the engine whose reading applies (the designer's,
// SQLite's, PostgreSQL's), the date delimiter and the type of the column; the rest is the cell. Checks beyond crashes, for the cell
// as stored (a saved query may hold any text) and for what the typed-cell check makes of it:
// - the field is never written inside a literal, a quoted name or a comment of the statement as
//   the engine reads it, and the statement holds no comment at all;
// - the writer refuses a stored cell exactly where the typed cell refuses the same text, and
//   writes what it means (MeanCriterion);
// - the statement holds exactly the comparisons of what the cell means: one field before each
//   comparison, and reading the statement finds the same comparisons, each with the field right
//   before it (a comparison by date value, written with its as-stored form inside a CASE, holds
//   the field three times);
// - a cell the typed-cell check accepts holds no comment, no second statement and nothing left
//   open, and has the shape of a criterion;
// - a cell is written only as one closed condition: in the statement the parenthesis the clause
//   writer puts before the cell is closed by the one it puts after it, and no WHERE stands
//   outside a subquery; a cell the typed-cell check accepts is always written;
// - every literal of the statement is one the cell holds whole or one the clause writer builds
//   from numbers it read (a bound of a day's or a time's texts) or of its own (the texts of the
//   moment SQL): no piece of the cell's text is ever put inside a literal.
#include "FuzzSupport.h"

#include "core/CriterionReading.h"
#include "core/CriterionValues.h"
#include "designer/panel/rules/TypedCriterion.h"
#include "designer/sqlgen/CriteriaText.h"
#include "designer/sqlgen/CriteriaTokens.h"
#include "platform/data/DataTypes.h"
#include "platform/data/EngineDialect.h"
#include "platform/runtime/Text.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

using namespace tvl;

namespace {

// The field, as one character no input holds (it is taken out of the input first): a word
// character to every reading, so a field written outside quotes reads as a name.
const QChar kField(0xE000);

// The engines statements run on (MySQL and SQL Server get the designer's text as written).
const SqlEngine kEngines[] = {SqlEngine::Other, SqlEngine::SQLite, SqlEngine::PostgreSQL};
const long kTypes[] = {0, adVarWChar, adInteger, adDBTimeStamp, adDBTime};

bool quoted(const dialect::Token& t)
{
    return t.kind == dialect::TokenKind::String || t.kind == dialect::TokenKind::QuotedName ||
           t.kind == dialect::TokenKind::Comment;
}

// The condition as the clause writer wraps it, "(" out ")", read by the engine: the first '(' is
// closed by the last ')', and a WHERE stands only inside a parenthesis that opens a subquery.
void checkOneClosedCondition(const QString& out, const CriterionSyntax& syntax)
{
    const QString wrapped = QLatin1Char('(') + out + QLatin1Char(')');
    std::vector<dialect::Token> sig;
    for (const dialect::Token& t : dialect::lex(wrapped, syntax.rules()).tokens)
        if (t.kind != dialect::TokenKind::Space && t.kind != dialect::TokenKind::Comment) sig.push_back(t);
    std::vector<bool> subquery;  // per open parenthesis
    for (size_t i = 0; i < sig.size(); ++i) {
        if (dialect::isSymbol(wrapped, sig[i], '(')) {
            const bool sub = i + 1 < sig.size() && (dialect::isWord(wrapped, sig[i + 1], "SELECT") ||
                                                    dialect::isWord(wrapped, sig[i + 1], "WITH") ||
                                                    dialect::isWord(wrapped, sig[i + 1], "VALUES"));
            subquery.push_back(sub);
        } else if (dialect::isSymbol(wrapped, sig[i], ')')) {
            TVL_FUZZ_CHECK(!subquery.empty(), QStringLiteral("a ')' closes past the cell: ") + out);
            subquery.pop_back();
            TVL_FUZZ_CHECK(!subquery.empty() || i + 1 == sig.size(),
                           QStringLiteral("the cell's parenthesis closes before its end: ") + out);
        } else if (dialect::isWord(wrapped, sig[i], "WHERE")) {
            TVL_FUZZ_CHECK(std::find(subquery.begin(), subquery.end(), true) != subquery.end(),
                           QStringLiteral("a WHERE outside a subquery: ") + out);
        }
    }
    TVL_FUZZ_CHECK(subquery.empty(), QStringLiteral("a '(' left open: ") + out);
}

// Every literal of the statement is the cell's whole, or built by the clause writer: a day
// (yyyy-mm-dd) or a time (hh:mm), with '~' after or not, bounding a span of texts, or one of the
// texts its moment SQL reads with ('' below every text, ':', '.', '+0 days', '%f', the pattern
// of four digits of a second).
void checkLiterals(const QString& out, const CriterionReading& cell, const CriterionSyntax& syntax)
{
    QSet<QString> whole;
    for (const dialect::Token& t : cell.tokens)
        if (t.kind == dialect::TokenKind::String) whole.insert(dialect::text(cell.text, t).toString());
    static const QRegularExpression built(QStringLiteral(
        "^'(?:[0-9]{4}-[0-9]{2}-[0-9]{2}~?|[0-9]{2}:[0-9]{2}~?|:|\\.|\\+0 days|%f|\\*:\\[0-9\\]\\[0-9\\]\\."
        "\\[0-9\\]\\[0-9\\]\\[0-9\\]\\[0-9\\]\\*)?'$"));
    for (const dialect::Token& t : dialect::lex(out, syntax.rules()).tokens) {
        if (t.kind != dialect::TokenKind::String) continue;
        const QString literal = dialect::text(out, t).toString();
        TVL_FUZZ_CHECK(whole.contains(literal) || built.match(literal).hasMatch(),
                       QStringLiteral("a literal neither the cell's whole nor built: ") + literal + u'\n' + out);
    }
}

// The statement holds exactly the comparisons typed: one field before each, and reading it finds
// the same comparisons, each with the field right before it.
void checkComparisons(const QString& out, const CriterionReading& typed, const CriterionSyntax& syntax, long type)
{
    TVL_FUZZ_CHECK(out.count(kField) == qsizetype(typed.comparisons.size()),
                   QStringLiteral("%1 comparisons, %2 fields: ").arg(typed.comparisons.size()).arg(out.count(kField)) +
                       out);
    const CriterionReading written = ReadCriterion(out, syntax, type);
    TVL_FUZZ_CHECK(written.comparisons.size() == typed.comparisons.size(),
                   QStringLiteral("the statement reads other comparisons: ") + out);
    for (const Comparison& c : written.comparisons) {
        const QStringView before = QStringView(out).left(c.fieldAt);
        TVL_FUZZ_CHECK(before.endsWith(QString(kField) + u' ') ||
                           before.endsWith(QString(kField) + QStringLiteral(") ")),
                       QStringLiteral("a comparison without the field: ") + out);
    }
}

// The cell as its meaning writes it (what the typed cell makes of it) with the field and a blank
// before each comparison, as the clause writer writes a comparison it does not compare by date value.
QString fieldBeforeEach(const CriterionReading& r)
{
    QString out;
    qsizetype from = 0;
    for (const Comparison& c : r.comparisons) {
        out += QStringView(r.text).mid(from, c.fieldAt - from);
        out += sqlgen::detail::leadAt(r.text, c.fieldAt) + QString(kField) + u' ';
        from = c.fieldAt;
    }
    out += QStringView(r.text).mid(from);
    return out;
}

// The cell with the field before each comparison, checked against both readings. Whether the
// clause writer wrote it.
bool checkStatement(const QString& cell, const CriterionSyntax& syntax, long type)
{
    // The writer writes what the same text typed means: read without its leading blanks, refused
    // where the typed cell is, its values as the value rule writes them.
    const QString trimmed = LTrim(cell);
    const CriterionMeaning meaning =
        MeanCriterion(CriterionReader(syntax).readStored(trimmed, type), syntax, type, cell.size() - trimmed.size());
    QString refusal;
    const QString out = sqlgen::InsertFieldBeforeOperators(cell, QString(kField), syntax, type, &refusal);
    TVL_FUZZ_CHECK(meaning.refused() == !refusal.isEmpty(),
                   QStringLiteral("the writer and the typed cell disagree on a refusal: ") + cell);
    if (!refusal.isEmpty()) {
        TVL_FUZZ_CHECK(out.isEmpty(), QStringLiteral("a cell refused but written: ") + cell);
        return false;
    }
    const CriterionReading typed = ReadCriterion(meaning.text, syntax, type);
    TVL_FUZZ_CHECK(typed.conforms && typed.beginsAsCondition,
                   QStringLiteral("written without a criterion's shape: ") + meaning.text);
    checkOneClosedCondition(out, syntax);
    checkLiterals(out, typed, syntax);
    const CriterionReading written = ReadCriterion(out, syntax, type);
    for (const dialect::Token& t : written.tokens) {
        TVL_FUZZ_CHECK(t.kind != dialect::TokenKind::Comment, QStringLiteral("a comment stays: ") + out);
        TVL_FUZZ_CHECK(!quoted(t) || !dialect::text(out, t).contains(kField),
                       QStringLiteral("the field inside a literal, name or comment: ") + out);
    }
    // Where the engine keeps dates as text, a comparison by moment is written anew
    // (DateComparisonText.h): searched through spans of texts and day numbers beside an exact test,
    // or over a table of an IN's items; each form reads the field through the date function and is
    // one closed condition (checked above with the whole). Its comparisons as stored are the cell's
    // meaning with the field before each; the comparisons are checked there, and where no
    // comparison is by moment the two are one text.
    const QString asText = cell.left(cell.size() - trimmed.size()) + fieldBeforeEach(typed);
    const bool dates = asText != out;
    TVL_FUZZ_CHECK(!dates || dialectOf(syntax.engine).dateValueFunction != nullptr,
                   QStringLiteral("written otherwise than with the field before each comparison: ") + out);
    TVL_FUZZ_CHECK(dates ? out.count(kField) >= qsizetype(typed.comparisons.size())
                         : out.count(kField) == qsizetype(typed.comparisons.size()),
                   QStringLiteral("%1 comparisons, %2 fields: ").arg(typed.comparisons.size()).arg(out.count(kField)) +
                       out);
    if (dates) {
        const QString function = QLatin1String(dialectOf(syntax.engine).dateValueFunction);
        TVL_FUZZ_CHECK(out.contains(QStringLiteral("%1(%2)").arg(function, QString(kField))) ||
                           out.contains(QStringLiteral("SELECT %1 AS tvl_v").arg(QString(kField))),
                       QStringLiteral("a comparison by moment that reads no moment: ") + out);
    }
    checkComparisons(asText, typed, syntax, type);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t choice = data[0];
    QString cell = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    cell.remove(kField);
    const CriterionSyntax syntax{kEngines[choice % 3], (choice & 4) ? QStringLiteral("#") : QStringLiteral("'")};
    const long type = kTypes[(choice >> 3) % 4];

    checkStatement(cell, syntax, type);

    panel::ConditionSettings settings;
    settings.engine = syntax.engine;
    settings.dateDelimiter = syntax.dateDelimiter;
    const panel::TypedCriterion t = panel::NormaliseTypedCriterion(cell, settings, type);
    if (!t.changesCell()) return 0;
    if (t.outcome == panel::TypedOutcome::Accepted) {
        const CriterionReading accepted = ReadEnteredCriterion(t.text, syntax, type);
        TVL_FUZZ_CHECK(!accepted.holdsComment && !accepted.holdsSeparator,
                       QStringLiteral("accepted with a comment, a ';' or an open quote: ") + t.text);
        TVL_FUZZ_CHECK(accepted.conforms && accepted.beginsAsCondition && !accepted.shapeFault,
                       QStringLiteral("accepted without a criterion's shape: ") + t.text);
    } else {
        // A bare value is written as one value: in the engine's own reading it closes everything
        // it opens and holds no comment and no ';' outside its quotes.
        const CriterionReading bare = ReadCriterion(t.text, syntax, type);
        TVL_FUZZ_CHECK(!bare.unterminated, QStringLiteral("a bare value left open: ") + t.text);
        for (const dialect::Token& tok : bare.tokens)
            TVL_FUZZ_CHECK(tok.kind != dialect::TokenKind::Comment &&
                               (quoted(tok) || !dialect::text(t.text, tok).contains(u';')),
                           QStringLiteral("a bare value with a comment or a ';': ") + t.text);
        TVL_FUZZ_CHECK(bare.comparisons.size() == 1,
                       QStringLiteral("a bare value compares other than once: ") + t.text);
    }
    TVL_FUZZ_CHECK(checkStatement(t.text, syntax, type),
                   QStringLiteral("a cell taken that the clause writer refuses: ") + t.text);
    return 0;
}
