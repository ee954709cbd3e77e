#include "designer/sqlgen/CriteriaText.h"

#include "core/CriterionValues.h"
#include "core/SqlNames.h"
#include "core/ValueMeaning.h"
#include "designer/sqlgen/BooleanComparisonText.h"
#include "designer/sqlgen/CriteriaTokens.h"
#include "designer/sqlgen/DateComparisonText.h"
#include "platform/data/DataTypes.h"
#include "platform/data/EngineDialect.h"

#include <algorithm>

namespace tvl::sqlgen {

namespace {

// One change of the cell: the text at [at, at + length) becomes `text`.
struct Edit {
    qsizetype at;
    qsizetype length;
    QString text;
};

using detail::leadAt;

// The height a comparison written by Boolean value adds (BooleanComparisonText.h): NOT, the ORs of
// two Booleans and of a number and a text, the AND before the text's test.
constexpr long kBooleanHeight = 5;

// A comparison compared by moment: a LIKE pattern and an IS test compare no date, nor does a
// comparison short of the values its operator takes (HasItsValues: the writer reads only the values
// the reading found); every value must be a moment of the column's kind or an expression (the
// value rule's DateOperandOf, or TimeOperandOf on a TIME column: a number, a text or a day that
// does not exist is compared as stored), and one closed expression (CriterionValue::closed: a CASE
// without its END, which no engine runs, could only be read through the function whole, and it
// has none; read through the function it would end at the function's ')' and let the comparisons
// after it be read anew). On a field of unknown type one of the values is a date; on a date or TIME
// column an expression alone (date('now'), another column, a subquery) is enough, and so is
// IN (subquery), as = (subquery) is. `operands` gets each value's answer.
bool comparesMoments(const CriterionReading& reading, const Comparison& c, MomentKind kind,
                     std::vector<DateOperand>& operands)
{
    operands.clear();
    if (c.kind == Comparison::Kind::Like || c.kind == Comparison::Kind::Is || !HasItsValues(c)) return false;
    const bool column = kind == MomentKind::Time || reading.family == ValueFamily::Date;
    if (c.values.empty()) return column;  // IN (subquery)
    bool moment = false;
    for (const CriterionValue& v : c.values) {
        const DateOperand o = kind == MomentKind::Time ? TimeOperandOf(reading, v) : DateOperandOf(reading, v);
        if (o == DateOperand::Other || !v.closed) return false;
        moment = moment || o == DateOperand::Date;
        operands.push_back(o);
    }
    return moment || column;
}

// The cell with its edits made, written once into a text of its final length.
QString withEdits(const QString& cell, std::vector<Edit>& edits)
{
    const auto before = [](const Edit& a, const Edit& b) { return a.at < b.at; };
    // They are made in text order but for the comments.
    if (!std::is_sorted(edits.begin(), edits.end(), before)) std::stable_sort(edits.begin(), edits.end(), before);
    // Each edit begins where the one before it ends or after, inside the cell: none takes in
    // another's text.
    for (size_t k = 0; k < edits.size(); ++k) {
        Q_ASSERT(edits[k].at >= 0 && edits[k].length >= 0 && edits[k].at + edits[k].length <= cell.size());
        Q_ASSERT(k == 0 || edits[k - 1].at + edits[k - 1].length <= edits[k].at);
    }
    qsizetype size = cell.size();
    for (const Edit& e : edits) size += e.text.size() - e.length;
    QString out(size, Qt::Uninitialized);
    QChar* to = out.data();
    const QChar* from = cell.constData();
    qsizetype at = 0;
    for (const Edit& e : edits) {
        to = std::copy(from + at, from + e.at, to);
        to = std::copy(e.text.constBegin(), e.text.constEnd(), to);
        at = e.at + e.length;
    }
    std::copy(from + at, from + cell.size(), to);
    return out;
}

// The condition, without its leading blanks and in parentheses, after the keyword (the first of
// the clause), " OR " (the first of a row) or " AND ".
void appendCondition(QString& clause, const QString& keyword, bool firstOfRow, const QString& condition)
{
    qsizetype lead = 0;
    while (lead < condition.size() && condition.at(lead) == QLatin1Char(' ')) ++lead;
    if (clause.isEmpty())
        clause += keyword;
    else
        clause += firstOfRow ? QLatin1String(" OR ") : QLatin1String(" AND ");
    clause += QLatin1Char('(');
    clause += QStringView(condition).mid(lead);
    clause += QLatin1Char(')');
}

}  // namespace

QString InsertFieldBeforeOperators(const QString& cell, const QString& name, const CriterionSyntax& syntax,
                                   long fieldType, QString* unwritable)
{
    return InsertFieldBeforeOperators(cell, name, CriterionReader(syntax), fieldType, unwritable);
}

QString UnwritableCellReason(const QString& column, const QString& cell, const QString& fault)
{
    constexpr qsizetype kShown = 60;
    const QString shown = cell.size() > kShown ? cell.left(kShown) + QStringLiteral("...") : cell;
    // The value rule's refusals are sentences of their own; the faults of shape are phrases.
    if (fault.endsWith(QLatin1Char('.')))
        return QStringLiteral("The criterion %1 under %2 cannot run: %3 The statements were cleared; correct or "
                              "clear the cell.")
            .arg(QLatin1Char('"') + shown + QLatin1Char('"'), column, fault);
    return QStringLiteral("The criterion %1 under %2 is not one closed condition: %3. The statements were cleared; "
                          "correct or clear the cell.")
        .arg(QLatin1Char('"') + shown + QLatin1Char('"'), column, fault);
}

namespace {

qsizetype leadingBlanks(const QString& cell)
{
    qsizetype lead = 0;
    while (lead < cell.size() && cell.at(lead) == u' ') ++lead;
    return lead;
}

// What the cell means, read as stored after its `lead` blanks into `reading`.
CriterionMeaning meaningOf(const QString& cell, qsizetype lead, const CriterionReader& reader, long fieldType,
                           CriterionReading& reading)
{
    reading = reader.readStored(lead == 0 ? cell : cell.mid(lead), fieldType);
    return MeanCriterion(reading, reader.syntax(), fieldType, lead);
}

// The height the cell's expression's tree may reach: its comparisons joined in one chain, its
// deepest parentheses and the highest of the forms written by moment (`written`).
long heightOf(const CriterionReading& reading, long written)
{
    int depth = 0;
    for (const dialect::Token& t : reading.tokens) depth = std::max(depth, t.depth);
    return long(reading.comparisons.size()) + depth + written;
}

// The cell written, and the height its expression's tree may reach in `height`: its comparisons
// joined in one chain, its deepest parentheses and the forms written by date value. The cell means
// what the same text typed means (MeanCriterion, core/CriterionValues.h): read without the blanks
// before it, refused where the typed cell is, and written as the value rule writes it; the blanks
// before it stay.
QString writeCell(const QString& cell, const QString& name, const CriterionReader& reader, long fieldType,
                  QString* unwritable, long* height)
{
    const CriterionSyntax& syntax = reader.syntax();
    const qsizetype lead = leadingBlanks(cell);
    CriterionReading reading;
    const CriterionMeaning meaning = meaningOf(cell, lead, reader, fieldType, reading);
    if (meaning.refused()) {
        // A refused cell stays as typed: never a statement without it, nor one that reaches past it.
        if (unwritable) *unwritable = meaning.reason;
        return QString();
    }
    if (meaning.text != reading.text) reading = reader.read(meaning.text, fieldType);
    const QString& text = reading.text;
    const char* dateFunction = dialectOf(syntax.engine).dateValueFunction;
    const bool byDateValue =
        dateFunction && (reading.family == ValueFamily::Date || reading.family == ValueFamily::Unknown);
    const MomentKind kind = fieldType == adDBTime ? MomentKind::Time : MomentKind::Date;
    std::vector<Edit> edits;
    std::vector<DateOperand> operands;
    const QString function = dateFunction ? QLatin1String(dateFunction) : QString();
    long written = 0;
    std::vector<std::optional<bool>> booleans;
    for (const Comparison& c : reading.comparisons) {
        if (ComparesBooleans(reading, c, fieldType, syntax.engine, booleans)) {
            written = std::max(written, kBooleanHeight);
            edits.push_back({c.fieldAt, c.end - c.fieldAt,
                             leadAt(text, c.fieldAt) + BooleanComparisonText(reading, c, booleans, name)});
        } else if (byDateValue && comparesMoments(reading, c, kind, operands)) {
            written = std::max(written, WrittenHeight(c));
            edits.push_back({c.fieldAt, c.end - c.fieldAt,
                             leadAt(text, c.fieldAt) + DateComparisonText(reading, c, operands, name, function, kind)});
        } else {
            edits.push_back({c.fieldAt, 0, leadAt(text, c.fieldAt) + name + u' '});
        }
    }
    if (height) *height = heightOf(reading, written);
    return cell.left(lead) + withEdits(text, edits);
}

}  // namespace

QString StoredCellRefusal(const QString& cell, const CriterionReader& reader, long fieldType)
{
    CriterionReading reading;
    return meaningOf(cell, leadingBlanks(cell), reader, fieldType, reading).reason;
}

QString InsertFieldBeforeOperators(const QString& cell, const QString& name, const CriterionReader& reader,
                                   long fieldType, QString* unwritable)
{
    return writeCell(cell, name, reader, fieldType, unwritable, nullptr);
}

QString EngineLimitReason(const CriterionSyntax& syntax, const QString& keyword, long height, qsizetype bytes)
{
    const EngineDialect& engine = dialectOf(syntax.engine);
    const QString clause = keyword.trimmed();
    if (engine.limits.expressionDepth > 0 && height > engine.limits.expressionDepth)
        return QStringLiteral("The %1 clause would join about %2 conditions in one expression, where %3 reads at most "
                              "%4 in one: it was not written. Put the values of one column in one IN list, or split "
                              "the query.")
            .arg(clause)
            .arg(height)
            .arg(QLatin1String(engine.name))
            .arg(engine.limits.expressionDepth);
    if (engine.limits.statementBytes > 0 && bytes > engine.limits.statementBytes)
        return QStringLiteral(
                   "The %1 clause would be %2 bytes long, where %3 reads a statement of at most %4 bytes: it "
                   "was not written.")
            .arg(clause)
            .arg(bytes)
            .arg(QLatin1String(engine.name))
            .arg(engine.limits.statementBytes);
    return QString();
}

namespace {

// EngineLimitReason of a clause written, its length counted in UTF-8 only where it could matter.
QString clauseLimitFault(const CriterionSyntax& syntax, const QString& keyword, const QString& clause, long height)
{
    const bool near = clause.size() * 3 > dialectOf(syntax.engine).limits.statementBytes;
    return EngineLimitReason(syntax, keyword, height, near ? clause.toUtf8().size() : clause.size());
}

}  // namespace

QString CriteriaClauseText(const CriteriaGrid& side, const std::vector<AliasRow>& aliases, const QString& keyword,
                           const CriterionSyntax& syntax, const std::function<long(const QString& column)>& fieldTypeOf,
                           QString* unwritable)
{
    QString clause;
    const CriterionReader reader(syntax);
    // A column's name and type, looked up at its first filled cell: most columns hold none.
    struct Column {
        bool known = false;
        QString name;
        long type = 0;
    };
    std::vector<Column> columns(size_t(side.columns.size()));
    // The height of the clause's tree: its rows joined by OR, a row's cells by AND, the highest cell.
    long rows = 0;
    long cells = 0;
    long highest = 0;
    for (const auto& row : side.rows) {
        bool firstOfRow = true;
        long rowCells = 0;
        for (size_t c = 0; c < row.size() && c < columns.size(); ++c) {
            if (!IsFilled(row[c])) continue;
            Column& column = columns[c];
            if (!column.known) {
                const QString& own = side.columns[qsizetype(c)];
                column = {true, ResolveAlias(own, aliases), fieldTypeOf ? fieldTypeOf(own) : 0};
            }
            QString fault;
            long height = 0;
            const QString condition = writeCell(row[c], column.name, reader, column.type, &fault, &height);
            if (!fault.isEmpty()) {
                // Never a clause without one of its conditions, nor one that reaches past a cell.
                if (unwritable) *unwritable = UnwritableCellReason(side.columns[qsizetype(c)], row[c], fault);
                return QString();
            }
            appendCondition(clause, keyword, firstOfRow, condition);
            rows += long(firstOfRow);
            firstOfRow = false;
            cells = std::max(cells, ++rowCells);
            highest = std::max(highest, height);
        }
    }
    // What the engine would refuse as a whole is not written.
    if (const QString limit = clauseLimitFault(syntax, keyword, clause, rows + cells + highest); !limit.isEmpty()) {
        if (unwritable) *unwritable = limit;
        return QString();
    }
    return clause;
}

}  // namespace tvl::sqlgen
