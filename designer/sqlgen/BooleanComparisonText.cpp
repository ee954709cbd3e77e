#include "designer/sqlgen/BooleanComparisonText.h"

#include "core/ValueMeaning.h"
#include "designer/sqlgen/DateComparisonText.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace tvl::sqlgen {

namespace {

// Every character QString::trimmed takes off, as SQLite's trim() is given them: the C blanks, the
// next line character and each Unicode space, line and paragraph separator.
constexpr const char* kBlanks = "char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, "
                                "8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288)";

// Whether the operator is = (true) or <> (false); nothing for another one.
std::optional<bool> equalityOf(QStringView op)
{
    if (op == u"=" || op == u"==") return true;
    if (op == u"<>" || op == u"!=") return false;
    return std::nullopt;
}

// The condition on the trimmed text `t` that it reads as `value`. The word in any case: lower()
// folds ASCII letters only, and the one other letter case-insensitive reading takes for one of the
// words' letters is the long s (U+017F, folded to s). A number: written whole and finite; False
// where it is 0 and its digits before the exponent are all 0 (1e-400 underflows and is no number).
QString textReadsAs(bool value)
{
    const QString word = value ? QStringLiteral("lower(replace(t, char(383), 's')) = 'true'")
                               : QStringLiteral("lower(replace(t, char(383), 's')) = 'false'");
    const QString number =
        value ? QStringLiteral("CAST(t AS REAL) <> 0 AND abs(CAST(t AS REAL)) < 9e999")
              : QStringLiteral(
                    "CAST(t AS REAL) = 0 AND substr(t, 1, instr(lower(t) || 'e', 'e') - 1) NOT GLOB '*[1-9]*'");
    return QStringLiteral("%1 OR t = CAST(t AS NUMERIC) AND %2").arg(word, number);
}

// The condition that `name`'s stored value reads as `value`.
QString ReadsAsBooleanSql(const QString& name, bool value)
{
    return QStringLiteral(
               "(%1 %2 OR typeof(%1) = 'text' AND EXISTS (SELECT 1 FROM (SELECT trim(%1, %3) AS t) WHERE %4))")
        .arg(name, value ? QStringLiteral("IN (1, -1)") : QStringLiteral("= 0"), QLatin1String(kBlanks),
             textReadsAs(value));
}

}  // namespace

bool ComparesBooleans(const CriterionReading& reading, const Comparison& c, long fieldType, SqlEngine engine,
                      std::vector<std::optional<bool>>& booleans)
{
    booleans.clear();
    if (c.kind == Comparison::Kind::Compare) {
        if (!equalityOf(reading.at(c.op)) || c.values.size() != 1) return false;
    } else if (c.kind != Comparison::Kind::In || c.subquery || !HasItsValues(c)) {
        return false;
    }
    bool any = false;
    for (const CriterionValue& v : c.values) {
        if (!v.closed) return false;
        booleans.push_back(BooleanOperandOf(reading, v, fieldType, engine));
        any = any || booleans.back();
    }
    return any;
}

QString BooleanComparisonText(const CriterionReading& reading, const Comparison& c,
                              const std::vector<std::optional<bool>>& booleans, const QString& name)
{
    const bool negated = c.kind == Comparison::Kind::In ? c.negated : !*equalityOf(reading.at(c.op));
    QStringList tests;
    for (const bool value : {true, false})
        if (std::find(booleans.begin(), booleans.end(), std::optional<bool>(value)) != booleans.end())
            tests << ReadsAsBooleanSql(name, value);
    QStringList others;  // the list's other items, compared as stored
    for (size_t k = 0; k < booleans.size(); ++k)
        if (!booleans[k]) others << reading.at(c.values[k].span).toString();
    if (!others.isEmpty()) tests << QStringLiteral("%1 IN (%2)").arg(name, others.join(QStringLiteral(", ")));
    const QString test = tests.size() == 1 ? tests.front() : u'(' + tests.join(QStringLiteral(" OR ")) + u')';
    return negated ? QStringLiteral("NOT ") + test : test;
}

}  // namespace tvl::sqlgen
