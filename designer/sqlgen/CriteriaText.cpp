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

// A comparison of the column with dates: one of its values is a literal holding an existing date,
// or, on a date column, none of them is a literal and one is an expression (date('now')). A LIKE
// pattern and an IS test compare no date.
bool comparesDates(const CriterionReading& reading, const Comparison& c)
{
    if (c.kind == Comparison::Kind::Like || c.kind == Comparison::Kind::Is) return false;
    const auto& values = c.values;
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
        edits.push_back({v.span.begin, 0, function + u'('});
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
                                   long fieldType)
{
    return InsertFieldBeforeOperators(cell, name, CriterionReader(syntax), fieldType);
}

QString InsertFieldBeforeOperators(const QString& cell, const QString& name, const CriterionReader& reader,
                                   long fieldType)
{
    const CriterionSyntax& syntax = reader.syntax();
    const CriterionReading reading = reader.read(cell, fieldType);
    if (reading.holdsCase && !reading.conforms) return cell;
    const char* dateFunction = dialectOf(syntax.engine).dateValueFunction;
    const bool byDateValue =
        dateFunction && (reading.family == ValueFamily::Date || reading.family == ValueFamily::Unknown);
    std::vector<Edit> edits;
    for (const Comparison& c : reading.comparisons) {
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
                           const CriterionSyntax& syntax, const std::function<long(const QString& column)>& fieldTypeOf)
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
            appendCondition(clause, keyword, firstOfRow,
                            InsertFieldBeforeOperators(row[c], column.name, reader, column.type));
            firstOfRow = false;
        }
    }
    return clause;
}

}  // namespace tvl::sqlgen
