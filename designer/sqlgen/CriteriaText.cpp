#include "designer/sqlgen/CriteriaText.h"

#include "core/SqlNames.h"
#include "platform/data/EngineDialect.h"
#include "platform/runtime/Convert.h"

#include <algorithm>

namespace tvl::sqlgen {

namespace {

// One change of the cell: the text at [at, at + length) becomes `text`.
struct Edit {
    qsizetype at;
    qsizetype length;
    QString text;
};

// A value that is an expression (date('now')), not a number typed as one.
bool isExpression(const CriterionReading& reading, const CriterionValue& v)
{
    return v.form == CriterionValue::Form::Bare &&
           ReadTypedNumber(reading.at(v.span).toString()).kind == TypedNumber::Kind::None;
}

// A value that is one closed expression: the parentheses opened in it close in it and never
// below it, and each CASE in it has its END. A CASE without its END runs in the reading to the
// end of the cell, past the ')' of its list or group and over the comparisons after it; read
// through the date function it would end at the function's ')' and let them be read anew.
bool closedValue(const CriterionReading& reading, const CriterionValue& v)
{
    if (v.form != CriterionValue::Form::Bare) return true;
    int depth = 0;
    int cases = 0;
    for (const dialect::Token& t : reading.tokens) {
        if (t.start < v.span.begin || t.start >= v.span.end) continue;
        if (t.kind == dialect::TokenKind::Space || t.kind == dialect::TokenKind::Comment) continue;
        if (dialect::isSymbol(reading.text, t, '(')) ++depth;
        if (dialect::isSymbol(reading.text, t, ')') && --depth < 0) return false;
        if (dialect::isWord(reading.text, t, "CASE")) ++cases;
        if (dialect::isWord(reading.text, t, "END") && --cases < 0) return false;
    }
    return depth == 0 && cases == 0;
}

// A comparison of the column with dates: one of its values is a literal holding an existing date,
// or, on a date column, none of them is a literal and one is an expression (date('now')). A LIKE
// pattern and an IS test compare no date. A comparison with a value that is not one closed
// expression (a CASE without its END, which no engine runs) is written without the date
// function: only its whole could be read through the function, and it has none.
bool comparesDates(const CriterionReading& reading, const Comparison& c)
{
    if (c.kind == Comparison::Kind::Like || c.kind == Comparison::Kind::Is) return false;
    const auto& values = c.values;
    if (!std::all_of(values.begin(), values.end(), [&](const CriterionValue& v) { return closedValue(reading, v); }))
        return false;
    auto literal = [](const CriterionValue& v) {
        return v.form == CriterionValue::Form::Literal || v.form == CriterionValue::Form::Delimited;
    };
    const bool datedLiteral = std::any_of(values.begin(), values.end(), [&](const CriterionValue& v) {
        return v.form == CriterionValue::Form::Literal && IsoDateOf(reading.at(v.inside));
    });
    if (datedLiteral) return true;
    return reading.family == ValueFamily::Date && std::none_of(values.begin(), values.end(), literal) &&
           std::any_of(values.begin(), values.end(), [&](const CriterionValue& v) { return isExpression(reading, v); });
}

// Each value of the comparison read through the engine's date function, as the column is: a date
// literal in any of the stored forms, an expression (date('now')) and a fraction of a second are
// compared by the same date value. A literal that holds no date stays text and a number stays a
// number, which no date value equals.
void valuesThroughDateFunction(const CriterionReading& reading, const Comparison& c, const QString& function,
                               std::vector<Edit>& edits)
{
    for (const CriterionValue& v : c.values) {
        const bool date =
            v.form == CriterionValue::Form::Literal ? IsIsoDateShaped(reading.at(v.inside)) : isExpression(reading, v);
        if (!date) continue;
        // Right after a word ("BETWEEN" and a character no word holds) the function would run
        // into it: a blank keeps them apart.
        const char16_t before = v.span.begin > 0 ? reading.text.at(v.span.begin - 1).unicode() : u' ';
        const bool apart = before == u' ' || before == u'(' || (before >= 0x09 && before <= 0x0d);
        edits.push_back({v.span.begin, 0, (apart ? QString() : QStringLiteral(" ")) + function + u'('});
        edits.push_back({v.span.end, 0, QStringLiteral(")")});
    }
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
    // A CASE outside the values of its conditions: written as it stands but for its comments.
    const bool asItStands = reading.holdsCase && !reading.conforms;
    const char* dateFunction = dialectOf(syntax.engine).dateValueFunction;
    const bool byDateValue =
        dateFunction && (reading.family == ValueFamily::Date || reading.family == ValueFamily::Unknown);
    std::vector<Edit> edits;
    for (const Comparison& c : reading.comparisons) {
        if (asItStands) break;
        // Right after a word ("OR=5") the field would run into it: a blank keeps them apart.
        const char16_t before = c.fieldAt > 0 ? cell.at(c.fieldAt - 1).unicode() : u' ';
        const bool apart = before == u' ' || before == u'(' || (before >= 0x09 && before <= 0x0d);
        const QString lead = apart ? QString() : QStringLiteral(" ");
        if (byDateValue && comparesDates(reading, c)) {
            const QString function = QLatin1String(dateFunction);
            edits.push_back({c.fieldAt, 0, lead + function + u'(' + name + QStringLiteral(") ")});
            valuesThroughDateFunction(reading, c, function, edits);
        } else {
            edits.push_back({c.fieldAt, 0, lead + name + u' '});
        }
    }
    for (const dialect::Token& t : reading.tokens)
        if (t.kind == dialect::TokenKind::Comment) edits.push_back({t.start, t.length, QStringLiteral(" ")});
    if (edits.empty()) return cell;
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    QString out;
    out.reserve(cell.size() + qsizetype(edits.size()) * (name.size() + 1));
    qsizetype from = 0;
    for (const Edit& e : edits) {
        out += QStringView(cell).mid(from, e.at - from);
        out += e.text;
        from = e.at + e.length;
    }
    out += QStringView(cell).mid(from);
    return out;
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
