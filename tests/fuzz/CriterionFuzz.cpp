// Criteria cells: the one reading of a criterion and the clause writer that puts the field before
// each of its comparisons. The first byte chooses the engine whose reading applies (the designer's,
// SQLite's, PostgreSQL's), the date delimiter and the type of the column; the rest is the cell. Checks beyond crashes, for the cell
// as stored (a saved query may hold any text) and for what the typed-cell check makes of it:
// - the field is never written inside a literal, a quoted name or a comment of the statement as
//   the engine reads it, and the statement holds no comment at all;
// - the statement holds exactly the comparisons typed: one field before each comparison the
//   cell's reading found, and reading the statement finds the same comparisons, each with the
//   field right before it;
// - a cell the typed-cell check accepts holds no comment, no second statement and nothing left
//   open, and has the shape of a criterion.
#include "FuzzSupport.h"

#include "core/CriterionReading.h"
#include "designer/panel/rules/TypedCriterion.h"
#include "designer/sqlgen/CriteriaText.h"
#include "platform/data/DataTypes.h"

using namespace tvl;

namespace {

// The field, as one character no input holds (it is taken out of the input first): a word
// character to every reading, so a field written outside quotes reads as a name.
const QChar kField(0xE000);

// The engines statements run on (MySQL and SQL Server get the designer's text as written).
const SqlEngine kEngines[] = {SqlEngine::Other, SqlEngine::SQLite, SqlEngine::PostgreSQL};
const long kTypes[] = {0, adVarWChar, adInteger, adDBTimeStamp};

bool quoted(const dialect::Token& t)
{
    return t.kind == dialect::TokenKind::String || t.kind == dialect::TokenKind::QuotedName ||
           t.kind == dialect::TokenKind::Comment;
}

// The cell with the field before each comparison, checked against both readings.
void checkStatement(const QString& cell, const CriterionSyntax& syntax, long type)
{
    const CriterionReading typed = ReadCriterion(cell, syntax, type);
    const QString out = sqlgen::InsertFieldBeforeOperators(cell, QString(kField), syntax, type);
    if (typed.holdsCase && !typed.conforms) {
        TVL_FUZZ_CHECK(out == cell, QStringLiteral("a CASE cell changed: ") + cell);
        return;
    }
    const CriterionReading written = ReadCriterion(out, syntax, type);
    for (const dialect::Token& t : written.tokens) {
        TVL_FUZZ_CHECK(t.kind != dialect::TokenKind::Comment, QStringLiteral("a comment stays: ") + out);
        TVL_FUZZ_CHECK(!quoted(t) || !dialect::text(out, t).contains(kField),
                       QStringLiteral("the field inside a literal, name or comment: ") + out);
    }
    TVL_FUZZ_CHECK(out.count(kField) == qsizetype(typed.comparisons.size()),
                   QStringLiteral("%1 comparisons, %2 fields: ").arg(typed.comparisons.size()).arg(out.count(kField)) +
                       out);
    TVL_FUZZ_CHECK(written.comparisons.size() == typed.comparisons.size(),
                   QStringLiteral("the statement reads other comparisons: ") + out);
    for (const Comparison& c : written.comparisons) {
        const QStringView before = QStringView(out).left(c.fieldAt);
        TVL_FUZZ_CHECK(before.endsWith(QString(kField) + u' ') ||
                           before.endsWith(QString(kField) + QStringLiteral(") ")),
                       QStringLiteral("a comparison without the field: ") + out);
    }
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
        TVL_FUZZ_CHECK(accepted.conforms && accepted.beginsAsCondition,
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
    checkStatement(t.text, syntax, type);
    return 0;
}
