#include "designer/sqlgen/DateComparisonText.h"

#include "designer/sqlgen/CriteriaTokens.h"
#include "designer/sqlgen/MomentBounds.h"
#include "platform/data/DialectLexer.h"

#include <QStringList>
#include <QtGlobal>
#include <algorithm>

namespace tvl::sqlgen {

namespace {

using detail::appendStored;
using detail::TokenCursor;
using detail::TokenIt;

// The comparison being written and what it needs, read once.
struct Writing {
    const CriterionReading& reading;
    const Comparison& c;
    const std::vector<DateOperand>& operands;
    const QString& name;
    const QString& function;
    MomentKind kind;
    QString stored;  // AsStoredSql(name), written once for every bound
};

QString through(const QString& function, const QString& text) { return function + u'(' + text + u')'; }

QString literal(const QString& text) { return u'\'' + text + u'\''; }

// ---- the values

// The value k as the cell holds it, its comments blanks.
QString storedValue(const Writing& w, TokenCursor& tokens, size_t k)
{
    QString out;
    appendStored(out, w.reading, tokens, w.c.values[k].span.begin, w.c.values[k].span.end);
    return out;
}

// Whether a value is more than a column's name: a function call, a subquery, arithmetic.
bool computed(const Writing& w, TokenCursor& tokens, size_t k)
{
    const CriterionValue& v = w.c.values[k];
    if (w.operands[k] != DateOperand::Expression || v.form != CriterionValue::Form::Bare) return false;
    for (TokenIt t = tokens.at(v.span.begin); t != tokens.end() && t->start < v.span.end; ++t) {
        if (detail::blank(*t) || t->kind == dialect::TokenKind::Word || t->kind == dialect::TokenKind::QuotedName ||
            dialect::isSymbol(w.reading.text, *t, '.'))
            continue;
        return true;
    }
    return false;
}

// Each value as a form writes it: its text (a computed one named, when `named`, by the subquery
// that reads it once), whether it is an expression or else a literal written to a part of a
// millisecond, and a literal's moment to the minute.
struct Values {
    QStringList texts;
    std::vector<bool> expression;
    std::vector<bool> fine;
    std::vector<LiteralMoment> literals;
};

Values valuesOf(const Writing& w, bool named)
{
    TokenCursor tokens(w.reading);
    Values out;
    out.texts.reserve(qsizetype(w.c.values.size()));
    for (size_t k = 0; k < w.c.values.size(); ++k) {
        const bool expression = w.operands[k] == DateOperand::Expression;
        out.texts << (named && computed(w, tokens, k) ? QStringLiteral("tvl_v%1").arg(k + 1)
                                                      : storedValue(w, tokens, k));
        bool fine = expression;
        if (!expression) {
            const std::optional<LiteralMoment> m = LiteralMomentOf(w.reading.at(w.c.values[k].inside), w.kind);
            Q_ASSERT(m);  // DateOperand::Date: a literal of the kind
            out.literals.push_back(m.value_or(LiteralMoment{}));
            fine = out.literals.back().subMillisecond;
        }
        out.expression.push_back(expression);
        out.fine.push_back(fine);
    }
    return out;
}

// The moment of value k as a row value; a literal written to the millisecond has nothing beyond it.
QString momentRow(const Writing& w, const Values& v, qsizetype k)
{
    const QString& text = v.texts[k];
    return MomentRowSql(text, w.function, v.fine[size_t(k)] ? SubMillisecondSql(text) : QStringLiteral("0"));
}

QStringList momentRows(const Writing& w, const Values& v)
{
    QStringList out;
    for (qsizetype k = 0; k < v.texts.size(); ++k) out << momentRow(w, v, k);
    return out;
}

// ---- the exact test

// The operator of a comparison other than IN, without its NOT: = <> < <= > >= as typed, BETWEEN.
QString positiveOperator(const Writing& w)
{
    return w.c.kind == Comparison::Kind::Between ? QStringLiteral("BETWEEN") : w.reading.at(w.c.op).toString();
}

// F <op> a | F BETWEEN a AND b, with `sides` as the values.
QString comparisonOf(const QString& field, const QString& op, const QStringList& sides)
{
    if (op == QLatin1String("BETWEEN"))
        return field + QStringLiteral(" BETWEEN ") + sides[0] + QStringLiteral(" AND ") + sides[1];
    return field + u' ' + op + u' ' + sides[0];
}

// f(F) = f(e) | f(F) IN (f(e1), ...)
QString dayNumberIn(const QString& day, const QStringList& days)
{
    if (days.size() == 1) return day + QStringLiteral(" = ") + days[0];
    return day + QStringLiteral(" IN (") + days.join(QStringLiteral(", ")) + u')';
}

// What a range of the index holds: values of every kind (no range), numbers or texts.
enum class Held { Any, Numbers, Texts };

// Equal to one of the literals `items` (one for =): where F's day number is one of theirs, its part
// of a millisecond is theirs and F has a moment; else FALSE, NULL for NULL. A value with no moment
// is equal to no literal as stored: a text equal to one is that literal, whose moment it has. On a
// range of numbers F is a julian day number, which has a moment; on a range of texts F is a text.
// Where the day numbers are equal, the parts of a millisecond are compared by SecondsSql, or where
// no literal has one, F has none.
QString equalTest(const Writing& w, const Values& v, const std::vector<size_t>& items, Held held)
{
    const QString day = through(w.function, w.name);
    QStringList days;
    bool fine = false;
    for (const size_t k : items) {
        days << through(w.function, v.texts[qsizetype(k)]);
        fine = fine || v.fine[k];
    }
    const QString dayIn = dayNumberIn(day, days);
    QString part;
    if (!fine) {
        part = held == Held::Numbers ? QString() : NoSubMillisecondSql(w.name);
    } else if (items.size() == 1) {
        part = SecondsSql(w.name) + QStringLiteral(" = ") + SecondsSql(v.texts[qsizetype(items[0])]);
    } else {
        QStringList rows;
        for (size_t n = 0; n < items.size(); ++n)
            rows << u'(' + days[qsizetype(n)] + QStringLiteral(", ") + SecondsSql(v.texts[qsizetype(items[n])]) + u')';
        part = u'(' + day + QStringLiteral(", ") + SecondsSql(w.name) + QStringLiteral(") IN (VALUES ") +
               rows.join(QStringLiteral(", ")) + u')';
    }
    if (held == Held::Numbers) return part.isEmpty() ? dayIn : dayIn + QStringLiteral(" AND ") + part;
    const QString has = held == Held::Texts ? HasMomentTextSql(w.name, w.kind) : HasMomentSql(w.name, w.kind);
    return QStringLiteral("CASE WHEN %1 THEN CASE WHEN %2 THEN %3 ELSE 0 END WHEN %4 IS NOT NULL THEN 0 END")
        .arg(dayIn, part, has, w.name);
}

std::vector<size_t> everyItem(const Values& v)
{
    std::vector<size_t> out(size_t(v.texts.size()));
    for (size_t k = 0; k < out.size(); ++k) out[k] = k;
    return out;
}

// Equal to one of the literals, searched through their ranges: each range with the test of the
// literals it holds, so that the index's search reads no row beyond the range before the test
// decides it (a test outside the ranges is read after the row is fetched from the table).
//   (F >= 'from' AND F < 'to' AND E OR F < f(e) + d AND F >= f(e) - d AND E# ...)
// A value equal to a literal lies in that literal's ranges; one in no range is equal to none.
QString equalSearch(const Writing& w, const Values& v, const std::vector<IndexRange>& ranges)
{
    QStringList each;
    for (const IndexRange& r : TextsFirst(ranges))
        each << SearchedRangeSql(w.name, w.stored, r) + QStringLiteral(" AND ") +
                    equalTest(w, v, r.items, r.numbers ? Held::Numbers : Held::Texts);
    return each.join(QStringLiteral(" OR "));
}

// CASE coalesce(M, (S)) WHEN (S) THEN (S) ELSE H <> (S) END: the comparison of moments where it
// reads both sides and every value has one, else as stored. Where M and S agree that is S; where
// they differ (so M read every side) it is M exactly where F and every expression have a moment.
QString exactTest(const Writing& w, const Values& v, const QString& op)
{
    const QString stored = u'(' + comparisonOf(w.name, op, v.texts) + u')';
    const QString moments =
        comparisonOf(MomentRowSql(w.name, w.function, SubMillisecondSql(w.name)), op, momentRows(w, v));
    QString has = HasMomentSql(w.name, w.kind);
    for (qsizetype k = 0; k < v.texts.size(); ++k)
        if (v.expression[size_t(k)]) has += QStringLiteral(" AND ") + HoldsMomentSql(v.texts[k], w.function, w.kind);
    return QStringLiteral("CASE coalesce(%1, %2) WHEN %2 THEN %2 ELSE (%3) <> %2 END").arg(moments, stored, has);
}

// ---- literals through the column's index

QString rangesOf(const Writing& w, const std::optional<MomentBound>& low, const std::optional<MomentBound>& high)
{
    return InRangesSql(w.name, w.stored, RangesFromTo(low, high, w.function, w.kind));
}

MomentBound boundOf(const Values& v, size_t k) { return {v.literals[k], v.texts[qsizetype(k)], k}; }

// A comparison with one literal.
QString compareForm(const Writing& w, const Values& v)
{
    const QString op = positiveOperator(w);
    const MomentBound e = boundOf(v, 0);
    const TextSpan span = TextSpanOf(e.moment, w.kind);
    if (op == u"=" || op == u"<>") {
        const QString equal = u'(' + equalSearch(w, v, RangesFromTo(e, e, w.function, w.kind)) + u')';
        return op == u"=" ? equal : QStringLiteral("NOT ") + equal;
    }
    const QString exact = exactTest(w, v, op);
    if (op == u"<" || op == u"<=") {
        // A text below the span is before the literal; numbers lie below every text.
        if (span.from.isEmpty()) return QStringLiteral("(%1 AND %2)").arg(rangesOf(w, std::nullopt, e), exact);
        return QStringLiteral("(%1 AND (%2 >= '' AND %2 < %3 OR %4))")
            .arg(rangesOf(w, std::nullopt, e), w.stored, literal(span.from), exact);
    }
    // > and >=: a text from the end of the span on is after the literal.
    return QStringLiteral("((%1) AND (%2 >= %3 OR %4))")
        .arg(rangesOf(w, e, std::nullopt), w.stored, literal(span.to), exact);
}

QString betweenForm(const Writing& w, const Values& v)
{
    const std::vector<IndexRange> ranges = RangesFromTo(boundOf(v, 0), boundOf(v, 1), w.function, w.kind);
    const QString exact = exactTest(w, v, QStringLiteral("BETWEEN"));
    // The texts between the bounds' spans and the day numbers between their ranges are between the
    // bounds.
    const TextSpan low = TextSpanOf(v.literals[0], w.kind);
    const TextSpan high = TextSpanOf(v.literals[1], w.kind);
    const bool inside = !high.from.isEmpty() && low.to < high.from;
    const std::optional<IndexRange> numbers = DayNumbersBetween(boundOf(v, 0), boundOf(v, 1), w.function, w.kind);
    if (w.c.negated && !low.from.isEmpty()) {
        // No range serves NOT BETWEEN: the row's place among the bounds decides, the exact test
        // only in the spans and the day numbers near the bounds (the NOT stands before, as typed).
        QStringList bounds;
        QStringList leaves{QStringLiteral("0")};
        if (numbers) {
            bounds << ranges.front().low << numbers->low << numbers->high << ranges.front().high;
            leaves << exact << QStringLiteral("1") << exact << QStringLiteral("0");
        } else if (ranges.front().numbers) {
            bounds << ranges.front().low << ranges.front().high;
            leaves << exact << QStringLiteral("0");
        }
        bounds << literal(low.from);
        if (inside) {
            bounds << literal(low.to) << literal(high.from);
            leaves << exact << QStringLiteral("1");
        }
        bounds << literal(high.to);
        leaves << exact << QStringLiteral("0");
        const QString search = SearchSql(w.stored, bounds, leaves);
        // Most rows of a table often lie between the bounds: those texts are placed first.
        if (!inside) return search;
        return QStringLiteral("CASE WHEN %1 >= %2 AND %1 < %3 THEN 1 ELSE %4 END")
            .arg(w.stored, literal(low.to), literal(high.from), search);
    }
    QStringList between;
    if (inside) between << QStringLiteral("%1 >= %2 AND %1 < %3").arg(w.stored, literal(low.to), literal(high.from));
    if (numbers) between << InRangeSql(w.stored, *numbers);
    between << exact;
    return QStringLiteral("((%1) AND (%2))")
        .arg(InRangesSql(w.name, w.stored, ranges), between.join(QStringLiteral(" OR ")));
}

// A list of literals: searched through the ranges of its items where it is short. Where they are
// more than two, a row of a table read in full is first kept only where f reads one of the items'
// day numbers in it, at one reading of f (a value equal to an item has the item's; NULL for NULL).
QString inForm(const Writing& w, const Values& v)
{
    const QString negation = w.c.negated ? QStringLiteral("NOT ") : QString();
    if (w.c.values.size() > kIndexedDateItems) return negation + u'(' + equalTest(w, v, everyItem(v), Held::Any) + u')';
    std::vector<MomentBound> bounds;
    for (size_t k = 0; k < v.literals.size(); ++k) bounds.push_back(boundOf(v, k));
    const std::vector<IndexRange> ranges = RangesOf(std::move(bounds), w.function, w.kind);
    QString search;
    if (ranges.size() > 2) {
        QStringList days;
        for (const QString& text : v.texts) days << through(w.function, text);
        search = dayNumberIn(through(w.function, w.name), days) + QStringLiteral(" AND ");
    }
    return negation + QStringLiteral("(%1(%2))").arg(search, equalSearch(w, v, ranges));
}

// ---- expressions

// The comparison with each computed value read once per row:
//   (SELECT X FROM (SELECT e1 AS tvl_v1, ...))
QString onceForm(const Writing& w)
{
    TokenCursor tokens(w.reading);
    QStringList names;
    for (size_t k = 0; k < w.c.values.size(); ++k)
        if (computed(w, tokens, k)) names << storedValue(w, tokens, k) + QStringLiteral(" AS tvl_v%1").arg(k + 1);
    const QString exact = exactTest(w, valuesOf(w, true), positiveOperator(w));
    return QStringLiteral("(SELECT %1 FROM (SELECT %2))").arg(exact, names.join(QStringLiteral(", ")));
}

// A value as a row (h, k, s) where IN compares it: h whether it has a moment, k its day number where
// it has, else itself, s its part of a millisecond; NULL, NULL, NULL for NULL. Two rows are equal
// exactly where = of the two values is, by moment or as stored, and never where one has a moment
// and the other has none (a number on a time column could equal a day number).
QString momentTriple(const Writing& w, const QString& from)
{
    const QString day = through(w.function, QStringLiteral("tvl_v"));
    return QStringLiteral(
               "SELECT tvl_h, CASE tvl_h WHEN 1 THEN %1 WHEN 0 THEN tvl_v END, CASE tvl_h WHEN 1 THEN %2 WHEN 0 "
               "THEN 0 END FROM (SELECT tvl_v, CASE WHEN tvl_v IS NULL THEN NULL WHEN %1 IS NULL THEN 0 ELSE %3 "
               "END AS tvl_h FROM %4)")
        .arg(day, SubMillisecondSql(QStringLiteral("tvl_v")), HasMomentSql(QStringLiteral("tvl_v"), w.kind), from);
}

// IN item by item over a table of the items (the list's VALUES or the subquery), each read once:
//   (SELECT h, k, s FROM (SELECT F AS tvl_v ...)) IN (WITH tvl_q(tvl_v) AS <items> SELECT h, k, s ...)
QString tableForm(const Writing& w)
{
    TokenCursor tokens(w.reading);
    QString items;
    if (w.c.values.empty()) {
        appendStored(items, w.reading, tokens, w.c.list.begin, w.c.end);
    } else {
        items.reserve(2 * (w.c.end - w.c.op.end) + 16);
        items += QStringLiteral("(VALUES ");
        for (size_t k = 0; k < w.c.values.size(); ++k) {
            items += k ? QStringLiteral(", (") : QStringLiteral("(");
            appendStored(items, w.reading, tokens, w.c.values[k].span.begin, w.c.values[k].span.end);
            items += u')';
        }
        items += u')';
    }
    const QString field = QStringLiteral("(SELECT %1 AS tvl_v)").arg(w.name);
    return QStringLiteral("(%1) %2 (WITH tvl_q(tvl_v) AS %3 %4)")
        .arg(momentTriple(w, field), w.c.negated ? QStringLiteral("NOT IN") : QStringLiteral("IN"), items,
             momentTriple(w, QStringLiteral("tvl_q")));
}

bool allLiterals(const Writing& w)
{
    return !w.operands.empty() &&
           std::all_of(w.operands.begin(), w.operands.end(), [](DateOperand o) { return o == DateOperand::Date; });
}

}  // namespace

long WrittenHeight(const Comparison& c)
{
    // Measured: 24 for the deepest form of one comparison, 80 for a list of 32 items.
    constexpr long kForm = 28;
    const bool ranged = c.kind == Comparison::Kind::In && c.values.size() <= kIndexedDateItems;
    return kForm + (ranged ? 2 * long(c.values.size()) : 0);
}

bool HasItsValues(const Comparison& c)
{
    switch (c.kind) {
    case Comparison::Kind::Compare: return c.values.size() == 1;
    case Comparison::Kind::Between: return c.values.size() == 2;
    case Comparison::Kind::In: return !c.values.empty() || c.subquery;
    default: return false;
    }
}

QString DateComparisonText(const CriterionReading& reading, const Comparison& c,
                           const std::vector<DateOperand>& operands, const QString& name, const QString& function,
                           MomentKind kind)
{
    Q_ASSERT(HasItsValues(c) && operands.size() == c.values.size());
    const Writing w{reading, c, operands, name, function, kind, AsStoredSql(name)};
    if (allLiterals(w)) {
        const Values v = valuesOf(w, false);
        if (c.kind == Comparison::Kind::In) return inForm(w, v);
        if (c.kind == Comparison::Kind::Between) return betweenForm(w, v);
        return compareForm(w, v);
    }
    if (c.kind == Comparison::Kind::In) return tableForm(w);
    TokenCursor tokens(reading);
    for (size_t k = 0; k < c.values.size(); ++k)
        if (computed(w, tokens, k)) return onceForm(w);
    return exactTest(w, valuesOf(w, false), positiveOperator(w));
}

}  // namespace tvl::sqlgen
