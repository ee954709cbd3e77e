#include "designer/sqlgen/DateComparisonText.h"

#include "designer/sqlgen/CriteriaTokens.h"
#include "platform/data/DialectLexer.h"

#include <QtGlobal>

namespace tvl::sqlgen {

namespace {

using detail::appendStored;
using detail::leadAt;
using detail::TokenCursor;
using detail::TokenIt;

// The comparison being written and what it needs, read once.
struct Writing {
    const CriterionReading& reading;
    const Comparison& c;
    qsizetype end;
    const std::vector<DateOperand>& operands;
    const QString& name;
    const QString& function;
};

QString through(const QString& function, const QString& text) { return function + u'(' + text + u')'; }

// The literal of a text made of digits, '-', ':', blanks, 'T', ';' and '~' only.
QString literal(const QString& text) { return u'\'' + text + u'\''; }

// A date literal's bounds in the ISO text forms. `day` is its first ten characters; every ISO
// form of a moment of that day sorts in [day, day + '~'). The ISO forms of the literal's own
// moment sort in [eqLow[k], eqHigh[k]) for k = 0, 1 (after a blank; after a T), the literal itself
// among them: its minute, or at midnight the day alone with its minute.
struct DateBounds {
    QString text;  // the literal's text, as typed between its quotes
    QString day;
    QString dayEnd;  // day + '~': after every form of the day
    bool dayOnly = false;
    bool midnight = false;
    QString eqLow[2];
    QString eqHigh[2];
};

DateBounds boundsOf(QStringView inside)
{
    DateBounds b;
    b.text = inside.toString();
    b.day = inside.left(10).toString();
    b.dayEnd = b.day + u'~';
    b.dayOnly = inside.size() == 10;
    b.midnight = true;
    for (qsizetype k = 11; k < inside.size(); ++k)
        if (inside.at(k) >= u'1' && inside.at(k) <= u'9') b.midnight = false;
    const QString minute = b.midnight ? QStringLiteral("00:00") : inside.mid(11, 5).toString();
    b.eqLow[0] = b.midnight ? b.day : b.day + u' ' + minute;
    b.eqHigh[0] = b.day + u' ' + minute + u';';
    b.eqLow[1] = b.day + u'T' + minute;
    b.eqHigh[1] = b.eqLow[1] + u';';
    return b;
}

DateBounds valueBounds(const Writing& w, size_t k) { return boundsOf(w.reading.at(w.c.values[k].inside)); }

// F <op> 'text'
QString test(const Writing& w, const char* op, const QString& text)
{
    return w.name + u' ' + QLatin1String(op) + u' ' + literal(text);
}

// The ISO forms of one literal's moment: (F >= a AND F < b OR F >= c AND F < d).
QString equalRange(const Writing& w, const DateBounds& b)
{
    return u'(' + test(w, ">=", b.eqLow[0]) + QStringLiteral(" AND ") + test(w, "<", b.eqHigh[0]) +
           QStringLiteral(" OR ") + test(w, ">=", b.eqLow[1]) + QStringLiteral(" AND ") + test(w, "<", b.eqHigh[1]) +
           u')';
}

// The value k's text in the forms below: its own text (comments blank), or the name it has in a
// subquery that reads it once.
using ValueText = QString (*)(const Writing&, TokenCursor&, size_t);

QString storedValue(const Writing& w, TokenCursor& tokens, size_t k)
{
    QString out;
    appendStored(out, w.reading, tokens, w.c.values[k].span.begin, w.c.values[k].span.end);
    return out;
}

QString namedValue(const Writing& w, TokenCursor& tokens, size_t k)
{
    if (w.operands[k] != DateOperand::Expression) return storedValue(w, tokens, k);
    return QStringLiteral("tvl_v%1").arg(k + 1);
}

// The comparison's text from its operator to its end with each value as `valueText` gives it,
// through the date function (`wrapped`) or not.
void appendComparison(QString& out, const Writing& w, TokenCursor& tokens, ValueText valueText, bool wrapped)
{
    qsizetype at = w.c.fieldAt;
    for (size_t k = 0; k < w.c.values.size(); ++k) {
        const CriterionSpan& span = w.c.values[k].span;
        appendStored(out, w.reading, tokens, at, span.begin);
        const QString value = valueText(w, tokens, k);
        out += wrapped ? leadAt(w.reading.text, span.begin) + through(w.function, value) : value;
        at = span.end;
    }
    appendStored(out, w.reading, tokens, at, w.end);
}

// CASE WHEN f(F) IS NULL [OR f(e) IS NULL ...] THEN F <op> e ELSE f(F) <op> f(e) END
QString caseForm(const Writing& w, ValueText valueText)
{
    TokenCursor tokens(w.reading);
    const QString field = through(w.function, w.name);
    QString out;
    out.reserve(2 * (w.end - w.c.fieldAt) + 4 * field.size() + 64);
    out += QStringLiteral("CASE WHEN ") + field + QStringLiteral(" IS NULL");
    for (size_t k = 0; k < w.c.values.size(); ++k)
        if (w.operands[k] == DateOperand::Expression)
            out += QStringLiteral(" OR ") + through(w.function, valueText(w, tokens, k)) + QStringLiteral(" IS NULL");
    out += QStringLiteral(" THEN ") + w.name + u' ';
    appendComparison(out, w, tokens, valueText, false);
    out += QStringLiteral(" ELSE ") + field + u' ';
    appendComparison(out, w, tokens, valueText, true);
    out += QStringLiteral(" END");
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

// The comparison with each computed value read once per row:
//   (SELECT CASE ... END FROM (SELECT e1 AS tvl_v1, ...))
QString onceForm(const Writing& w)
{
    TokenCursor tokens(w.reading);
    QString names;
    for (size_t k = 0; k < w.c.values.size(); ++k) {
        if (w.operands[k] != DateOperand::Expression) continue;
        names += names.isEmpty() ? QString() : QStringLiteral(", ");
        names += storedValue(w, tokens, k) + QStringLiteral(" AS ") + namedValue(w, tokens, k);
    }
    return QStringLiteral("(SELECT ") + caseForm(w, namedValue) + QStringLiteral(" FROM (SELECT ") + names +
           QStringLiteral("))");
}

// IN item by item, each as = of it, over a table of the items (the list's VALUES or the
// subquery), the field and each item read once: true where one item is equal, NULL where none is
// and one compares with NULL, false else, as IN is.
QString tableForm(const Writing& w)
{
    TokenCursor tokens(w.reading);
    QString items;
    if (w.c.values.empty()) {
        // The subquery, with its parentheses.
        TokenIt t = tokens.at(w.c.op.end);
        while (t != tokens.end() && detail::blank(*t)) ++t;
        Q_ASSERT(t != tokens.end() && dialect::isSymbol(w.reading.text, *t, '('));
        appendStored(items, w.reading, tokens, t->start, w.end);
    } else {
        items.reserve(2 * (w.end - w.c.op.end) + 16);
        items += QStringLiteral("(VALUES ");
        for (size_t k = 0; k < w.c.values.size(); ++k) {
            items += k ? QStringLiteral(", (") : QStringLiteral("(");
            appendStored(items, w.reading, tokens, w.c.values[k].span.begin, w.c.values[k].span.end);
            items += u')';
        }
        items += u')';
    }
    const QString& f = w.function;
    return QStringLiteral("%1(WITH tvl_q(tvl_v) AS %2, tvl_in(tvl_v, tvl_j) AS (SELECT tvl_v, %3(tvl_v) FROM tvl_q) "
                          "SELECT CASE WHEN MAX(tvl_c) THEN 1 WHEN COUNT(tvl_c) < COUNT(*) THEN NULL ELSE 0 END "
                          "FROM (SELECT CASE WHEN tvl_fj IS NULL OR tvl_j IS NULL THEN tvl_fv = tvl_v "
                          "ELSE tvl_fj = tvl_j END AS tvl_c FROM (SELECT %4 AS tvl_fv, %3(%4) AS tvl_fj), tvl_in))")
        .arg(w.c.negated ? QStringLiteral("NOT ") : QString(), items, f, w.name);
}

bool allDates(const Writing& w)
{
    return std::all_of(w.operands.begin(), w.operands.end(), [](DateOperand o) { return o == DateOperand::Date; });
}

// The range of the column's index that holds every row the comparison keeps, and a test that
// keeps the rows inside it the CASE form need not read: (range AND (shortcut OR CASE ...)). An
// empty text where no range serves the comparison.
QString rangeForm(const Writing& w)
{
    const QString exact = caseForm(w, storedValue);
    const auto ranged = [&](const QString& range, const QString& shortcut) {
        return u'(' + range + QStringLiteral(" AND (") +
               (shortcut.isEmpty() ? QString() : shortcut + QStringLiteral(" OR ")) + exact + QStringLiteral("))");
    };
    if (w.c.negated) return QString();
    if (w.c.kind == Comparison::Kind::Between) {
        const DateBounds low = valueBounds(w, 0);
        const DateBounds high = valueBounds(w, 1);
        return ranged(test(w, ">=", low.day) + QStringLiteral(" AND ") + test(w, "<", high.dayEnd),
                      u'(' + test(w, ">=", low.dayEnd) + QStringLiteral(" AND ") + test(w, "<", high.day) + u')');
    }
    if (w.c.kind == Comparison::Kind::In) {
        if (w.c.values.size() > kIndexedDateItems) return QString();
        QString any;
        for (size_t k = 0; k < w.c.values.size(); ++k)
            any += (k ? QStringLiteral(" OR ") : QString()) + equalRange(w, valueBounds(w, k));
        return ranged(u'(' + any + u')', QString());
    }
    if (w.c.kind != Comparison::Kind::Compare) return QString();
    const QStringView op = w.reading.at(w.c.op);
    const DateBounds b = valueBounds(w, 0);
    if (op == u">=" || op == u">") {
        // The day's forms before the literal's own text are at midnight at most.
        if (op == u">=" && b.dayOnly) return u'(' + test(w, ">=", b.day) + u')';
        return ranged(test(w, ">=", b.day),
                      op == u">=" && b.midnight ? test(w, ">=", b.text) : test(w, ">=", b.dayEnd));
    }
    if (op == u"<" || op == u"<=") {
        if (op == u"<" && b.dayOnly) return u'(' + test(w, "<", b.day) + u')';
        return ranged(op == u"<" && b.midnight ? test(w, "<", b.text) : test(w, "<", b.dayEnd), test(w, "<", b.day));
    }
    if (op == u"=" || op == u"==") return ranged(equalRange(w, b), QString());
    return QString();
}

}  // namespace

QString DateComparisonText(const CriterionReading& reading, const Comparison& c, qsizetype end,
                           const std::vector<DateOperand>& operands, const QString& name, const QString& function)
{
    Q_ASSERT(operands.size() == c.values.size());
    const Writing w{reading, c, end, operands, name, function};
    if (c.kind == Comparison::Kind::In) {
        const bool expressions = c.values.empty() || !allDates(w);
        if (expressions) return tableForm(w);
    }
    if (allDates(w)) {
        const QString ranged = rangeForm(w);
        return ranged.isEmpty() ? caseForm(w, storedValue) : ranged;
    }
    TokenCursor tokens(reading);
    for (size_t k = 0; k < c.values.size(); ++k)
        if (computed(w, tokens, k)) return onceForm(w);
    return caseForm(w, storedValue);
}

}  // namespace tvl::sqlgen
