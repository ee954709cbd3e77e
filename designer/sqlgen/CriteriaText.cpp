#include "designer/sqlgen/CriteriaText.h"

#include "core/CriterionValues.h"
#include "core/SqlNames.h"
#include "core/ValueMeaning.h"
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

using TokenIt = std::vector<dialect::Token>::const_iterator;

// What goes before a text inserted at `at`: a blank right after a word ("OR=5", "BETWEEN" and a
// character no word holds), so the two never run into one another; nothing elsewhere.
QString leadAt(const QString& text, qsizetype at)
{
    const char16_t before = at > 0 ? text.at(at - 1).unicode() : u' ';
    const bool apart = before == u' ' || before == u'(' || (before >= 0x09 && before <= 0x0d);
    return apart ? QString() : QStringLiteral(" ");
}

// The first token that begins at or after `at` (the tokens stand in text order): a value's tokens
// are found without walking the cell's, so a list of many items is read once.
TokenIt tokenAt(const CriterionReading& reading, qsizetype at)
{
    return std::lower_bound(reading.tokens.begin(), reading.tokens.end(), at,
                            [](const dialect::Token& t, qsizetype p) { return t.start < p; });
}

// The tokens walked forward: the first token that begins at or after a position, found from where
// the last search ended, so the values of a list, asked in text order, cost one pass over its
// tokens. A position before the last one is searched anew.
class TokenCursor {
public:
    explicit TokenCursor(const CriterionReading& reading) : reading_(reading), at_(reading.tokens.begin()) {}
    TokenIt at(qsizetype position)
    {
        if (at_ != reading_.tokens.begin() && std::prev(at_)->start >= position) at_ = tokenAt(reading_, position);
        while (at_ != reading_.tokens.end() && at_->start < position) ++at_;
        return at_;
    }
    TokenIt end() const { return reading_.tokens.end(); }

private:
    const CriterionReading& reading_;
    TokenIt at_;
};

bool blank(const dialect::Token& t)
{
    return t.kind == dialect::TokenKind::Space || t.kind == dialect::TokenKind::Comment;
}

// A value that is one closed expression: the parentheses opened in it close in it and never
// below it, and each CASE in it has its END. A CASE without its END runs in the reading to the
// end of the cell, past the ')' of its list or group and over the comparisons after it; read
// through the date function it would end at the function's ')' and let them be read anew.
bool closedValue(const CriterionReading& reading, const CriterionValue& v, TokenCursor& tokens)
{
    if (v.form != CriterionValue::Form::Bare) return true;
    int depth = 0;
    int cases = 0;
    for (TokenIt t = tokens.at(v.span.begin); t != tokens.end() && t->start < v.span.end; ++t) {
        if (blank(*t)) continue;
        if (dialect::isSymbol(reading.text, *t, '(')) ++depth;
        if (dialect::isSymbol(reading.text, *t, ')') && --depth < 0) return false;
        if (dialect::isWord(reading.text, *t, "CASE")) ++cases;
        if (dialect::isWord(reading.text, *t, "END") && --cases < 0) return false;
    }
    return depth == 0 && cases == 0;
}

// Where the comparison's text ends: after its last value, or after the ')' that closes its list.
qsizetype comparisonEnd(const CriterionReading& reading, const Comparison& c)
{
    const qsizetype last = c.values.back().span.end;
    if (c.kind != Comparison::Kind::In) return last;
    TokenIt t = tokenAt(reading, c.op.end);
    while (t != reading.tokens.end() && blank(*t)) ++t;
    int depth = 0;
    for (; t != reading.tokens.end(); ++t) {
        if (dialect::isSymbol(reading.text, *t, '(')) ++depth;
        if (dialect::isSymbol(reading.text, *t, ')') && --depth <= 0) return t->start + t->length;
    }
    return last;
}

// The cell's text in [from, to) with each comment a blank, as the written cell has it, added to
// `out`.
void appendStored(QString& out, const CriterionReading& reading, TokenCursor& tokens, qsizetype from, qsizetype to)
{
    qsizetype at = from;
    for (TokenIt t = tokens.at(from); t != tokens.end() && t->start < to; ++t) {
        if (t->kind != dialect::TokenKind::Comment) continue;
        out += QStringView(reading.text).mid(at, t->start - at);
        out += u' ';
        at = t->start + t->length;
    }
    out += QStringView(reading.text).mid(at, to - at);
}

// A comparison compared by date value: a LIKE pattern and an IS test compare no date; every value
// must be a date or an expression (the value rule's DateOperandOf: a number, a text or a day that
// does not exist is compared as stored), and one closed expression (a CASE without its END, which
// no engine runs, could only be read through the function whole, and it has none). On a field of
// unknown type one of the values is a date; on a date column an expression alone
// (date('now'), another column, a subquery) is enough. `operands` gets each value's answer.
bool comparesDates(const CriterionReading& reading, const Comparison& c, std::vector<DateOperand>& operands)
{
    operands.clear();
    if (c.kind == Comparison::Kind::Like || c.kind == Comparison::Kind::Is || c.values.empty()) return false;
    bool date = false;
    TokenCursor tokens(reading);
    for (const CriterionValue& v : c.values) {
        const DateOperand o = DateOperandOf(reading, v);
        if (o == DateOperand::Other || !closedValue(reading, v, tokens)) return false;
        date = date || o == DateOperand::Date;
        operands.push_back(o);
    }
    return date || reading.family == ValueFamily::Date;
}

QString through(const QString& function, const QString& text) { return function + u'(' + text + u')'; }

// The comparison by date value where the engine's date function reads the field and every
// expression compared with it, and as stored where it cannot (a date kept as '01/02/2022', as a
// number of seconds, any text), so the function never loses a row the comparison keeps as
// stored:
//   CASE WHEN f(F) IS NULL [OR f(e) IS NULL ...] THEN F <comparison> ELSE f(F) <comparison by
//   f()> END
// A date literal is read by the function by its shape (DateOperand::Date) and needs no check.
void writeByDateValue(const CriterionReading& reading, const Comparison& c, const std::vector<DateOperand>& operands,
                      const QString& name, const QString& function, std::vector<Edit>& edits)
{
    const qsizetype end = comparisonEnd(reading, c);
    const QString field = through(function, name);
    QString head = leadAt(reading.text, c.fieldAt);
    qsizetype checked = 0;  // the length of the expressions checked
    for (size_t k = 0; k < c.values.size(); ++k)
        if (operands[k] == DateOperand::Expression) checked += c.values[k].span.end - c.values[k].span.begin + 24;
    head.reserve(end - c.fieldAt + checked + 3 * field.size() + 32);
    TokenCursor tokens(reading);
    head += QStringLiteral("CASE WHEN ") + field + QStringLiteral(" IS NULL");
    for (size_t k = 0; k < c.values.size(); ++k) {
        if (operands[k] != DateOperand::Expression) continue;
        head += QStringLiteral(" OR ") + function + u'(';
        appendStored(head, reading, tokens, c.values[k].span.begin, c.values[k].span.end);
        head += QStringLiteral(") IS NULL");
    }
    head += QStringLiteral(" THEN ") + name + u' ';
    appendStored(head, reading, tokens, c.fieldAt, end);
    head += QStringLiteral(" ELSE ") + field + u' ';
    edits.reserve(edits.size() + 2 * c.values.size() + 2);
    edits.push_back({c.fieldAt, 0, std::move(head)});
    // The texts put around each value, made once: a list of many items shares them.
    const QString open = function + u'(';
    const QString apartOpen = u' ' + open;
    const QString close = QStringLiteral(")");
    for (const CriterionValue& v : c.values) {
        edits.push_back({v.span.begin, 0, leadAt(reading.text, v.span.begin).isEmpty() ? open : apartOpen});
        edits.push_back({v.span.end, 0, close});
    }
    edits.push_back({end, 0, QStringLiteral(" END")});
}

// The cell with its edits made, written once into a text of its final length.
QString withEdits(const QString& cell, std::vector<Edit>& edits)
{
    const auto before = [](const Edit& a, const Edit& b) { return a.at < b.at; };
    // They are made in text order but for the comments.
    if (!std::is_sorted(edits.begin(), edits.end(), before)) std::stable_sort(edits.begin(), edits.end(), before);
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

QString UnwritableCellFault(const CriterionReading& reading)
{
    for (const CriterionFault* f : {&reading.shapeFault, &reading.separatorFault, &reading.unseenComment})
        if (*f) return DescribeCriterionFault(*f);
    return QString();
}

QString InsertFieldBeforeOperators(const QString& cell, const QString& name, const CriterionReader& reader,
                                   long fieldType, QString* unwritable)
{
    const CriterionSyntax& syntax = reader.syntax();
    const CriterionReading reading = reader.readStored(cell, fieldType);
    if (const QString fault = UnwritableCellFault(reading); !fault.isEmpty()) {
        if (unwritable) *unwritable = fault;
        return QString();
    }
    // A value refused as it was typed stays in its cell as typed: never a statement without it.
    if (const QString refusal = StoredCriterionRefusal(reading, syntax, fieldType); !refusal.isEmpty()) {
        if (unwritable) *unwritable = refusal;
        return QString();
    }
    // A CASE outside the values of its conditions: written as it stands but for its comments.
    const bool asItStands = reading.holdsCase && !reading.conforms;
    const char* dateFunction = dialectOf(syntax.engine).dateValueFunction;
    const bool byDateValue =
        dateFunction && (reading.family == ValueFamily::Date || reading.family == ValueFamily::Unknown);
    std::vector<Edit> edits;
    std::vector<DateOperand> operands;
    for (const Comparison& c : reading.comparisons) {
        if (asItStands) break;
        if (byDateValue && comparesDates(reading, c, operands))
            writeByDateValue(reading, c, operands, name, QLatin1String(dateFunction), edits);
        else
            edits.push_back({c.fieldAt, 0, leadAt(cell, c.fieldAt) + name + u' '});
    }
    for (const dialect::Token& t : reading.tokens)
        if (t.kind == dialect::TokenKind::Comment) edits.push_back({t.start, t.length, QStringLiteral(" ")});
    if (edits.empty()) return cell;
    return withEdits(cell, edits);
}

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
    for (const auto& row : side.rows) {
        bool firstOfRow = true;
        for (size_t c = 0; c < row.size() && c < columns.size(); ++c) {
            if (!IsFilled(row[c])) continue;
            Column& column = columns[c];
            if (!column.known) {
                const QString& own = side.columns[qsizetype(c)];
                column = {true, ResolveAlias(own, aliases), fieldTypeOf ? fieldTypeOf(own) : 0};
            }
            QString fault;
            const QString condition = InsertFieldBeforeOperators(row[c], column.name, reader, column.type, &fault);
            if (!fault.isEmpty()) {
                // Never a clause without one of its conditions, nor one that reaches past a cell.
                if (unwritable) *unwritable = UnwritableCellReason(side.columns[qsizetype(c)], row[c], fault);
                return QString();
            }
            appendCondition(clause, keyword, firstOfRow, condition);
            firstOfRow = false;
        }
    }
    return clause;
}

}  // namespace tvl::sqlgen
