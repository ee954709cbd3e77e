/*
 * Builds the statement heads and texts from clause strings, joining lines with CR LF, plus the
 * one-line form that hosts compare. UpdateHeadText and AppendHeadText turn a grid's filled cells
 * into a SET list or an INSERT target list. UnwritableSetValue reads the same filled cells and
 * returns a message for the first one that is not one closed value, so the caller can drop the SET
 * list. The statement texts join head and clauses in a fixed order, and the SELECT-based ones
 * share appendTail. CheckMakeTableName refuses a name that cannot be written as one new table's
 * identifier.
 */
#include "designer/sqlgen/StatementTexts.h"

#include "core/SqlNames.h"
#include "core/ValueMeaning.h"
#include "platform/runtime/Errors.h"

namespace tvl::sqlgen {

namespace {

// WHERE, GROUP BY and HAVING lines when present, then ORDER BY always (so a statement without
// ordering ends with a line break).
void appendTail(QString& s, const Clauses& c)
{
    for (const QString* clause : {&c.where, &c.groupBy, &c.having}) {
        if (clause->isEmpty()) continue;
        s += kCrLf;
        s += *clause;
    }
    s += kCrLf;
    s += c.orderBy;
}

}  // namespace

QString OneLine(const QString& text)
{
    // One pass, left to right, as replacing every CR LF in turn would go; the runs between the
    // line breaks are copied whole.
    const qsizetype n = text.size();
    QString out;
    qsizetype copied = 0;  // text before this is in out
    // A CR in the last position ends the loop, and a lone CR is stepped over. For example,
    // "a\r\nb" finds i=1, copies "a" and a blank, sets copied=3, then appends "b" to give "a b".
    for (qsizetype i = text.indexOf(u'\r'); i >= 0 && i + 1 < n; i = text.indexOf(u'\r', i)) {
        if (text[i + 1] != u'\n') {
            ++i;
            continue;
        }
        if (copied == 0) out.reserve(n);
        out += QStringView(text).mid(copied, i - copied);
        out += QLatin1Char(' ');
        i += 2;
        copied = i;
    }
    if (copied == 0) return text;  // no line break: the text itself, shared
    out += QStringView(text).mid(copied);
    return out;
}

QString SetValueText(const QString& value)
{
    qsizetype i = 0;
    while (i < value.size() && value.at(i).isSpace()) ++i;
    // Only a leading "=" is dropped, so text without one comes back unchanged, blanks included.
    // For example, "  = 5" gives "5" and "a=b" stays "a=b".
    if (i >= value.size() || value.at(i) != QLatin1Char('=')) return value;
    ++i;
    while (i < value.size() && value.at(i).isSpace()) ++i;
    return value.mid(i);
}

QString UpdateHeadText(const QString& fromClause, const NamedCells& update)
{
    QString head = QStringLiteral("UPDATE ") + FromClauseTables(fromClause) + QStringLiteral(" SET ");
    bool any = false;
    // The loop is bounded by both sizes, so cells beyond the named columns are ignored. For
    // example, cells {"3", "", "=x"} over columns {a, b, c} give "... SET a=3, c=x".
    for (size_t c = 0; c < update.cells.size() && c < size_t(update.columns.size()); ++c) {
        if (!IsFilled(update.cells[c])) continue;
        if (any) head += QLatin1String(", ");
        head += update.columns[qsizetype(c)];
        head += QLatin1Char('=');
        head += SetValueText(update.cells[c]);
        any = true;
    }
    return head;
}

QString UnwritableSetValue(const NamedCells& update, const CriterionSyntax& syntax)
{
    const CriterionReader reader(syntax);
    for (size_t c = 0; c < update.cells.size() && c < size_t(update.columns.size()); ++c) {
        const QString& cell = update.cells[c];
        if (!IsFilled(cell)) continue;
        const CriterionFault fault = SetValueFault(reader.readStored(cell));
        if (!fault) continue;
        constexpr qsizetype kShown = 60;
        // A cell longer than 60 characters is quoted as its first 60 followed by "...".
        const QString shown = cell.size() > kShown ? cell.left(kShown) + QStringLiteral("...") : cell;
        return QStringLiteral("The SET value %1 of %2 is not one closed value: %3. The UPDATE statement was "
                              "cleared; correct or clear the cell.")
            .arg(QLatin1Char('"') + shown + QLatin1Char('"'), update.columns[qsizetype(c)],
                 DescribeCriterionFault(fault));
    }
    return QString();
}

QString AppendHeadText(const QString& table, const NamedCells& append, const QuoteChars& q)
{
    QString head = QStringLiteral("INSERT INTO ") + table + QLatin1Char(' ');
    // With no columns the head keeps its trailing blank.
    if (append.columns.isEmpty()) return head;
    QStringList targets;
    for (size_t c = 0; c < append.cells.size(); ++c)
        if (IsFilled(append.cells[c])) targets << QuoteName(append.cells[c], q);
    // With columns but no filled target, the trailing blank is cut, giving "INSERT INTO t".
    if (targets.isEmpty()) return head.left(head.size() - 1);
    return head + QStringLiteral("( ") + targets.join(QStringLiteral(", ")) + QStringLiteral(" )");
}

QString SelectStatementText(const Clauses& c)
{
    QString s = c.select + kCrLf + c.from;
    appendTail(s, c);
    return s;
}

QString UpdateStatementText(const QString& updateHead, const QString& where) { return updateHead + kCrLf + where; }

QString DeleteStatementText(const QString& deleteHead, const QString& target, const Clauses& c)
{
    // DELETE takes no GROUP BY, HAVING or ORDER BY. Its WHERE line is written even when empty, so
    // the text then ends with a line break.
    return deleteHead + target + kCrLf + c.from + kCrLf + c.where;
}

QString AppendStatementText(const QString& appendHead, const Clauses& c)
{
    QString s = appendHead + kCrLf + c.select + kCrLf + c.from;
    appendTail(s, c);
    return s;
}

QString MakeTableStatementText(const QString& intoHead, const QString& tableName, const Clauses& c)
{
    // The INTO head sits between the select list and the name, as in "SELECT a" + " INTO " + "T".
    QString s = c.select + intoHead + tableName + kCrLf + c.from;
    appendTail(s, c);
    return s;
}

Status CheckMakeTableName(const QString& name, const QuoteChars& q)
{
    const QString source = QStringLiteral("cmdAddMakeTable_Click");
    if (name.trimmed().isEmpty())
        return errors::refused(source, QStringLiteral("Enter the name of the table to create."));
    if (!NameIsUsable(name))
        return errors::refused(
            source, QStringLiteral("The table name %1 holds a character no name may hold.").arg(NameForMessage(name)));
    const QString written = QuoteName(name, q);
    // A name the quoting rule wraps is accepted before the point check, because a point inside
    // quoting characters stays part of the one name.
    if (IsWrappedName(written, q)) return {};
    if (written.contains(QLatin1Char('.')))
        return errors::refused(source, QStringLiteral("The table name %1 holds a point: a new table is named by one "
                                                      "name, without a schema.")
                                           .arg(name));
    if (NameNeedsQuoting(written, q))
        return errors::refused(source, QStringLiteral("The table name %1 cannot be written without quoting characters: "
                                                      "use letters, digits and underscores only.")
                                           .arg(name));
    return {};
}

}  // namespace tvl::sqlgen
