/*
 * Rewrites one SQL statement into forms an engine accepts. SELECT … INTO becomes CREATE TABLE …
 * AS; DELETE with a target list becomes a plain DELETE or a DELETE over row columns; UPDATE with
 * qualified SET names becomes a one-table UPDATE or an UPDATE … FROM a subquery. scan lexes the
 * text once and keeps the first statement's significant tokens, and shapes picks the rewriter by
 * the first word. rewriteActions converts names first where the engine needs it, then rewrites
 * functions. When an UPDATE sets fields of two tables, it returns a refusal instead.
 */
#include "ActionDialect.h"

#include "DataErrors.h"
#include "FunctionDialect.h"
#include "sqlite/SqliteDialect.h"

#include <QStringList>
#include <optional>

namespace tvl::dialect {
namespace {

struct Scan {
    QStringView sql;
    std::vector<Token> sig;     // significant tokens of the first statement
    qsizetype end = 0;          // end of the first statement (before its ';')
    bool more = false;          // another statement follows: never rewritten, the provider refuses it
    bool unterminated = false;  // a literal, name or comment runs to the end: never rewritten
};

Scan scan(QStringView sql, const LexRules& rules)
{
    // end starts at the text's length, so a statement without ';' runs to the end of the text.
    Scan s{sql, {}, sql.size()};
    const Lexed lexed = lex(sql, rules);
    s.unterminated = lexed.unterminated;
    bool ended = false;
    for (const Token& t : lexed.tokens) {
        if (t.kind == TokenKind::Space || t.kind == TokenKind::Comment) continue;
        // Only the first ';' sets end. Further semicolons with nothing significant after them
        // leave more false, so "DELETE FROM t;;" still counts as one statement.
        if (isSymbol(sql, t, ';')) {
            if (!ended) s.end = t.start;
            ended = true;
            continue;
        }
        // Any significant token after a ';' marks a second statement, and scanning stops there.
        if (ended) {
            s.more = true;
            break;
        }
        s.sig.push_back(t);
    }
    return s;
}

// Index of the first top-level word at or after from, or -1.
int findWord(const Scan& s, int from, const char* word)
{
    // depth 0 skips words inside parentheses, so the FROM of a subquery is never taken for the
    // statement's own.
    for (int i = from; i < int(s.sig.size()); ++i)
        if (s.sig[i].depth == 0 && isWord(s.sql, s.sig[i], word)) return i;
    return -1;
}

bool isNamePart(const Token& t) { return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName; }

// Tokens [from, to) form a dotted name: part(.part)*.
bool isNamePath(const Scan& s, int from, int to)
{
    // A name path has an odd token count (1 for t, 3 for s.t, 5 for a.s.t); an even count can
    // never match part(.part)*.
    if (to <= from || (to - from) % 2 == 0) return false;
    for (int i = from; i < to; ++i) {
        const bool even = (i - from) % 2 == 0;
        if (even ? !isNamePart(s.sig[i]) : !isSymbol(s.sql, s.sig[i], '.')) return false;
    }
    return true;
}

QString span(const Scan& s, qsizetype from, qsizetype to) { return s.sql.mid(from, to - from).toString().trimmed(); }
QString tokensText(const Scan& s, int from, int to)
{
    // Copies the source from the first token's start to the last token's end, so the spacing and
    // quoting between them stay as written; needs to > from.
    return span(s, s.sig[from].start, s.sig[to - 1].start + s.sig[to - 1].length);
}

// A name without its quoting, for comparing two spellings of the same name.
QString normalName(QString name)
{
    QString out;
    for (QChar c : name)
        if (c != u'[' && c != u']' && c != u'"' && c != u'`') out += c;
    return out.toLower();
}

Rewrite unchanged(const QString& sql) { return Rewrite{sql, {}, {}, false}; }

Rewrite makeTable(const QString& sql, const Scan& s, const EngineDialect& engine)
{
    if (engine.makeTable == MakeTableForm::SelectInto) return unchanged(sql);  // the engine's own form
    const int into = findWord(s, 1, "INTO");
    const int from = findWord(s, 1, "FROM");
    // INTO must come before FROM, with a single name path between them: SELECT a INTO t FROM s
    // qualifies, SELECT a INTO t1, t2 FROM s stays as written.
    if (into < 0 || from < 0 || into > from || !isNamePath(s, into + 1, from)) return unchanged(sql);
    Rewrite r;
    r.createdTable = tokensText(s, into + 1, from);
    // For example, SELECT a, b INTO t FROM s WHERE x becomes CREATE TABLE t AS SELECT a, b FROM s
    // WHERE x.
    r.sql = QStringLiteral("CREATE TABLE ") + r.createdTable + QStringLiteral(" AS ") + span(s, 0, s.sig[into].start) +
            u' ' + span(s, s.sig[from].start, s.end);
    r.rewritten = true;
    return r;
}

// The columns that name one row of a table.
QStringList rowColumnsOf(const EngineDialect& engine)
{
    QStringList out;
    // Null entries in the engine's row-column list are skipped.
    for (const char* c : engine.rowColumns)
        if (c) out << QLatin1String(c);
    return out;
}

// "<t>.c1, <t>.c2" (qualified) or "c1, c2" of the columns that name one row.
QString rowColumns(const EngineDialect& engine, const QString& qualifier)
{
    QStringList out;
    for (const QString& c : rowColumnsOf(engine)) out << (qualifier.isEmpty() ? c : qualifier + u'.' + c);
    return out.join(QStringLiteral(", "));
}

Rewrite deleteWithTarget(const QString& sql, const Scan& s, const EngineDialect& engine)
{
    const int from = findWord(s, 1, "FROM");
    // from at 1 is DELETE FROM with no target list, and -1 is no FROM at all; both are left as
    // written.
    if (from <= 1) return unchanged(sql);  // DELETE FROM ... is the engines' own form
    int targetEnd = from;
    // A trailing .* as in DELETE t.* FROM … is cut off the target; from - 1 >= 3 leaves at least
    // one name token before it.
    if (from - 1 >= 3 && isSymbol(s.sql, s.sig[from - 1], '*') && isSymbol(s.sql, s.sig[from - 2], '.'))
        targetEnd = from - 2;
    if (!isNamePath(s, 1, targetEnd)) return unchanged(sql);
    const QString target = tokensText(s, 1, targetEnd);
    const int where = findWord(s, from + 1, "WHERE");
    const int fromEnd = where < 0 ? int(s.sig.size()) : where;
    // A FROM with nothing after it before WHERE or the end is left as written.
    if (fromEnd <= from + 1) return unchanged(sql);
    Rewrite r;
    r.rewritten = true;
    // When the FROM list is the target itself under any quoting or case, only the target list
    // goes: DELETE t.* FROM t WHERE x becomes DELETE FROM t WHERE x.
    if (isNamePath(s, from + 1, fromEnd) && normalName(tokensText(s, from + 1, fromEnd)) == normalName(target)) {
        r.sql = QStringLiteral("DELETE ") + span(s, s.sig[from].start, s.end);
        return r;
    }
    const QString fromText = tokensText(s, from + 1, fromEnd);
    const QString whereText = where < 0 ? QString() : span(s, s.sig[where].start, s.end);
    const QString row = rowColumns(engine, QString());
    // Several row columns are compared as a parenthesised row value, (c1, c2) IN (…); a single
    // column needs no parentheses.
    const QString rowsOf = rowColumnsOf(engine).size() == 1 ? row : u'(' + row + u')';
    // With one row column r, DELETE t FROM t JOIN u ON … WHERE x becomes DELETE FROM t WHERE r IN
    // (SELECT t.r FROM t JOIN u ON … WHERE x).
    r.sql = QStringLiteral("DELETE FROM ") + target + QStringLiteral(" WHERE ") + rowsOf +
            QStringLiteral(" IN (SELECT ") + rowColumns(engine, target) + QStringLiteral(" FROM ") + fromText +
            (whereText.isEmpty() ? QString() : u' ' + whereText) + u')';
    return r;
}

struct Assignment {
    QString qualifier;  // as written, empty when unqualified
    QString column;
    QString value;
};

// The first '=' outside parentheses among tokens [from, to); -1 when there is none.
int topLevelEquals(const Scan& s, int from, int to)
{
    for (int k = from; k < to; ++k)
        if (s.sig[k].depth == 0 && isSymbol(s.sql, s.sig[k], '=')) return k;
    return -1;
}

// The assignments of a SET list, tokens (set, setEnd); nullopt when one is not "name = value".
std::optional<std::vector<Assignment>> assignmentsOf(const Scan& s, int set, int setEnd)
{
    std::vector<Assignment> assignments;
    int pieceStart = set + 1;
    for (int i = set + 1; i <= setEnd; ++i) {
        // The loop runs to setEnd inclusive, so the last piece, which has no trailing comma, is
        // closed there.
        if (i < setEnd && !(s.sig[i].depth == 0 && isSymbol(s.sql, s.sig[i], ','))) continue;
        const int eq = topLevelEquals(s, pieceStart, i);
        // Each piece needs a top-level '=', a value after it and a name path before it. One piece
        // like a+1 = 2 refuses the whole list.
        if (eq < 0 || eq + 1 >= i || !isNamePath(s, pieceStart, eq)) return std::nullopt;
        Assignment a;
        // The column is the last name part before '=' and the qualifier everything before the
        // final dot: s.t.c gives qualifier s.t and column c.
        a.column = text(s.sql, s.sig[eq - 1]).toString();
        if (eq - pieceStart > 1) a.qualifier = tokensText(s, pieceStart, eq - 2);
        a.value = tokensText(s, eq + 1, i);
        assignments.push_back(a);
        pieceStart = i + 1;
    }
    return assignments;
}

QString withWhere(const QString& text, const QString& whereText)
{
    return whereText.isEmpty() ? text : text + u' ' + whereText;
}

// One table: the engines only refuse the qualified column names.
Rewrite oneTableUpdate(const QString& tables, const std::vector<Assignment>& assignments, const QString& whereText)
{
    QStringList sets;
    // Only the qualifiers are dropped: UPDATE t SET t.a = 1 becomes UPDATE t SET a=1.
    for (const Assignment& a : assignments) sets << a.column + u'=' + a.value;
    Rewrite r;
    r.rewritten = true;
    r.sql = withWhere(QStringLiteral("UPDATE ") + tables + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")),
                      whereText);
    return r;
}

Rewrite refusedTwoTables(const QString& sql, const std::vector<Assignment>& assignments, const EngineDialect& engine)
{
    QStringList names;
    for (const Assignment& a : assignments)
        if (!names.contains(a.qualifier)) names << a.qualifier;
    Rewrite r = unchanged(sql);
    const QString engineName = QLatin1String(engine.name);
    r.refusal = errors::refusedShape(engine.refusalNumber, engineName,
                                     engineName +
                                         QStringLiteral(" changes one table per UPDATE statement; this "
                                                        "statement sets fields of ") +
                                         names.join(QStringLiteral(", ")) + u'.');
    return r;
}

// Joined tables: the one table every assignment names is updated from a subquery over the join.
Rewrite joinedUpdate(const QString& sql, const QString& tables, const std::vector<Assignment>& assignments,
                     const QString& whereText, const EngineDialect& engine)
{
    QString target;
    QStringList targets;
    for (const Assignment& a : assignments) {
        // An unqualified column next to a join leaves the whole statement unchanged.
        if (a.qualifier.isEmpty()) return unchanged(sql);  // no way to tell which table the column belongs to
        // Qualifiers are compared normalised, so [t].a and T.b name one table; target keeps the
        // first spelling seen.
        if (!targets.contains(normalName(a.qualifier))) {
            targets << normalName(a.qualifier);
            if (target.isEmpty()) target = a.qualifier;
        }
    }
    if (targets.size() > 1) return refusedTwoTables(sql, assignments, engine);
    // Names and values are user text: the statement is joined from its pieces, never through
    // placeholder substitution, which would also replace a "%1" inside a name or a literal.
    QStringList sets, values;
    for (size_t i = 0; i < assignments.size(); ++i) {
        // The values become subquery columns tvl_v1, tvl_v2, …, numbered from 1 in SET order.
        const QString column = QStringLiteral("tvl_v") + QString::number(i + 1);
        sets << assignments[i].column + QStringLiteral("=tvl_source.") + column;
        values << u'(' + assignments[i].value + QStringLiteral(") AS ") + column;
    }
    QStringList rowValues, sameRow;
    for (const QString& c : rowColumnsOf(engine)) {
        rowValues << target + u'.' + c + QStringLiteral(" AS tvl_") + c;
        sameRow << QStringLiteral("tvl_target.") + c + QStringLiteral(" = tvl_source.tvl_") + c;
    }
    Rewrite r;
    r.rewritten = true;
    // With one row column r, UPDATE t INNER JOIN u ON t.k=u.k SET t.a = u.b WHERE x becomes UPDATE
    // t AS tvl_target SET a=tvl_source.tvl_v1 FROM (SELECT t.r AS tvl_r, (u.b) AS tvl_v1 FROM t
    // INNER JOIN u ON t.k=u.k WHERE x) AS tvl_source WHERE tvl_target.r = tvl_source.tvl_r.
    r.sql = QStringLiteral("UPDATE ") + target + QStringLiteral(" AS tvl_target SET ") +
            sets.join(QStringLiteral(", ")) + QStringLiteral(" FROM (SELECT ") + rowValues.join(QStringLiteral(", ")) +
            QStringLiteral(", ") +
            withWhere(values.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tables, whereText) +
            QStringLiteral(") AS tvl_source WHERE ") + sameRow.join(QStringLiteral(" AND "));
    return r;
}

Rewrite updateOverTables(const QString& sql, const Scan& s, const EngineDialect& engine)
{
    const int set = findWord(s, 1, "SET");
    // SET at 1 would leave no table before it; a missing SET leaves the statement as written.
    if (set <= 1) return unchanged(sql);
    const int where = findWord(s, set + 1, "WHERE");
    const int setEnd = where < 0 ? int(s.sig.size()) : where;
    if (setEnd <= set + 1) return unchanged(sql);
    const std::optional<std::vector<Assignment>> assignments = assignmentsOf(s, set, setEnd);
    // Without any qualified assignment the statement is already in the engine's form and passes
    // through unchanged.
    if (!assignments || std::none_of(assignments->begin(), assignments->end(),
                                     [](const Assignment& a) { return !a.qualifier.isEmpty(); }))
        return unchanged(sql);
    const QString tables = tokensText(s, 1, set);
    const QString whereText = where < 0 ? QString() : span(s, s.sig[where].start, s.end);
    // One name path before SET means one table, where only the qualifiers need removing; anything
    // else is handled as a join.
    if (isNamePath(s, 1, set)) return oneTableUpdate(tables, *assignments, whereText);
    return joinedUpdate(sql, tables, *assignments, whereText, engine);
}

Rewrite shapes(const QString& sql, const EngineDialect& engine)
{
    const Scan s = scan(sql, engine.rewriteReading());
    Rewrite r = unchanged(sql);
    // Empty, multi-statement or unterminated text is never reshaped.
    if (s.sig.empty() || s.more || s.unterminated) return r;
    const Token& first = s.sig.front();
    if (isWord(s.sql, first, "SELECT")) return makeTable(sql, s, engine);
    if (isWord(s.sql, first, "DELETE")) return deleteWithTarget(sql, s, engine);
    if (isWord(s.sql, first, "UPDATE")) return updateOverTables(sql, s, engine);
    return r;
}

}  // namespace

Rewrite rewriteActions(const QString& given, SqlEngine engine, OwnFunctions own)
{
    const EngineDialect& d = dialectOf(engine);
    // Engines that need no rewriting get the text back with rewritten false.
    if (!d.rewrites()) return unchanged(given);
    const QString sql = d.bracketNames == BracketNames::DoubleQuotedWhenDoubled ? sqlite::namesForSqlite(given) : given;
    Rewrite r = d.actionForms == ActionForms::Rewritten ? shapes(sql, d) : unchanged(sql);
    // A refusal returns before function rewriting and carries the statement after any name
    // conversion.
    if (r.refusal.failed()) return r;
    FunctionForms forms;
    forms.rules = d.rewriteReading();  // after the names, the engine's reading and the designer's agree
    forms.text = d.textFunctions;
    // DateParts keeps date functions as written instead of the engine's date forms.
    forms.dates = own == OwnFunctions::DateParts ? DateFunctions::AsWritten : d.dateFunctions;
    r.sql = rewriteFunctions(r.sql, forms);
    // Compared with the caller's own text, so a change made only by name conversion or function
    // rewriting still counts as rewritten.
    r.rewritten = r.sql != given;
    return r;
}

}  // namespace tvl::dialect
