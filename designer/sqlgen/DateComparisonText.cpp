#include "designer/sqlgen/DateComparisonText.h"

#include "designer/sqlgen/CriteriaTokens.h"
#include "platform/data/DialectLexer.h"

#include <QStringList>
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
    const std::vector<DateOperand>& operands;
    const QString& name;
    const QString& function;
};

QString through(const QString& function, const QString& text) { return function + u'(' + text + u')'; }

// The literal of a text made of digits, '-', ':', blanks, 'T', ';' and '~' only.
QString literal(const QString& text) { return u'\'' + text + u'\''; }

// A date literal's bounds in the ISO text forms. `day` is its first ten characters; every ISO
// form of a moment of that day sorts in [day, day + '~').
struct DateBounds {
    QString text;  // the literal's text, as typed between its quotes
    QString day;
    QString dayEnd;  // day + '~': after every form of the day
    bool dayOnly = false;
    bool midnight = false;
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
    return b;
}

DateBounds valueBounds(const Writing& w, size_t k) { return boundsOf(w.reading.at(w.c.values[k].inside)); }

// F <op> 'text'
QString test(const Writing& w, const char* op, const QString& text)
{
    return w.name + u' ' + QLatin1String(op) + u' ' + literal(text);
}

// The ISO texts of a literal's moment as engines and this designer write them, the literal
// itself first: the day alone at midnight; after a blank and after a T, the second where it has
// no fraction, and the second with milliseconds
// ('2022-01-02 00:00:00.500'). Added to `forms` as literals joined by ", ".
void appendEqualForms(QString& forms, QStringView text)
{
    QStringList seen{text.toString()};
    const QString day = text.left(10).toString();
    const QString hm = text.size() > 10 ? text.mid(11, 5).toString() : QStringLiteral("00:00");
    const QString ss = text.size() > 16 ? text.mid(17, 2).toString() : QStringLiteral("00");
    QString fraction = text.size() > 20 ? text.mid(20).toString() : QString();
    while (fraction.endsWith(u'0')) fraction.chop(1);
    if (hm == QLatin1String("00:00") && ss == QLatin1String("00") && fraction.isEmpty()) seen << day;
    for (const QChar separator : {QChar(u' '), QChar(u'T')}) {
        const QString minute = day + separator + hm;
        if (fraction.isEmpty()) seen << minute + u':' + ss;
        if (fraction.size() <= 3) seen << minute + u':' + ss + u'.' + fraction.leftJustified(3, u'0');
    }
    seen.removeDuplicates();
    for (const QString& form : seen) forms += (forms.isEmpty() ? QString() : QStringLiteral(", ")) + literal(form);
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
    appendStored(out, w.reading, tokens, at, w.c.end);
}

// CASE WHEN f(F) IS NULL [OR f(e) IS NULL ...] THEN F <op> e ELSE f(F) <op> f(e) END
QString caseForm(const Writing& w, ValueText valueText)
{
    TokenCursor tokens(w.reading);
    const QString field = through(w.function, w.name);
    QString out;
    out.reserve(2 * (w.c.end - w.c.fieldAt) + 4 * field.size() + 64);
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
// subquery), each item read once: a value is its date where the function reads it, else itself,
//   coalesce(f(F), F) IN (SELECT coalesce(f(v), v) FROM <items>)
// Two sides the function reads are equal by date value; two it cannot read, as stored; a side it
// reads never equals one it cannot (a text, or a number outside its days), and neither does it as
// stored. NULL and NOT IN as IN has them. A list that names no column of the row is read once
// per statement, into the engine's own index of it.
QString tableForm(const Writing& w)
{
    TokenCursor tokens(w.reading);
    const QString& f = w.function;
    // The items, the subquery with its parentheses or the list's VALUES, name their column in a
    // WITH (a VALUES that names a column of the row is read through one only).
    QString items = QStringLiteral("WITH tvl_q(tvl_v) AS ");
    if (w.c.values.empty()) {
        appendStored(items, w.reading, tokens, w.c.list.begin, w.c.end);
    } else {
        items.reserve(2 * (w.c.end - w.c.op.end) + 128);
        items += QStringLiteral("(VALUES ");
        for (size_t k = 0; k < w.c.values.size(); ++k) {
            items += k ? QStringLiteral(", (") : QStringLiteral("(");
            appendStored(items, w.reading, tokens, w.c.values[k].span.begin, w.c.values[k].span.end);
            items += u')';
        }
        items += u')';
    }
    items += QStringLiteral(" SELECT coalesce(%1(tvl_v), tvl_v) FROM tvl_q").arg(f);
    return QStringLiteral("coalesce(%1(%2), %2) %3 (%4)")
        .arg(f, w.name, w.c.negated ? QStringLiteral("NOT IN") : QStringLiteral("IN"), items);
}

bool allDates(const Writing& w)
{
    return std::all_of(w.operands.begin(), w.operands.end(), [](DateOperand o) { return o == DateOperand::Date; });
}

// (range AND (shortcut OR CASE ...)): the range of the column's index that holds every row the
// comparison keeps, and a test that keeps the rows inside it the CASE form need not read.
QString ranged(const Writing& w, const QString& range, const QString& shortcut)
{
    return u'(' + range + QStringLiteral(" AND (") +
           (shortcut.isEmpty() ? QString() : shortcut + QStringLiteral(" OR ")) + caseForm(w, storedValue) +
           QStringLiteral("))");
}

// F IN (the ISO texts of each item's moment).
QString formsIn(const Writing& w, const QString& forms)
{
    return w.name + QStringLiteral(" IN (") + forms + QStringLiteral(")");
}

// A comparison with one date literal; empty for one no range serves (<>).
QString compareForm(const Writing& w)
{
    const QStringView op = w.reading.at(w.c.op);
    const DateBounds b = valueBounds(w, 0);
    if (op == u">=" || op == u">") {
        // The day's forms before the literal's own text are at midnight at most.
        if (op == u">=" && b.dayOnly) return u'(' + test(w, ">=", b.day) + u')';
        return ranged(w, test(w, ">=", b.day),
                      op == u">=" && b.midnight ? test(w, ">=", b.text) : test(w, ">=", b.dayEnd));
    }
    if (op == u"<" || op == u"<=") {
        if (op == u"<" && b.dayOnly) return u'(' + test(w, "<", b.day) + u')';
        return ranged(w, op == u"<" && b.midnight ? test(w, "<", b.text) : test(w, "<", b.dayEnd), test(w, "<", b.day));
    }
    if (op == u"=" || op == u"==") {
        // The day's range first: a scan compares the text once or twice before it looks it up.
        QString forms;
        appendEqualForms(forms, b.text);
        return u'(' + test(w, ">=", b.day) + QStringLiteral(" AND ") + test(w, "<", b.dayEnd) +
               QStringLiteral(" AND ") + formsIn(w, forms) + u')';
    }
    return QString();
}

// The comparison with date literals only through the column's index; empty where no range serves
// it (a negation, a long list).
QString rangeForm(const Writing& w)
{
    if (w.c.negated) return QString();
    switch (w.c.kind) {
    case Comparison::Kind::Between: {
        const DateBounds low = valueBounds(w, 0);
        const DateBounds high = valueBounds(w, 1);
        return ranged(w, test(w, ">=", low.day) + QStringLiteral(" AND ") + test(w, "<", high.dayEnd),
                      u'(' + test(w, ">=", low.dayEnd) + QStringLiteral(" AND ") + test(w, "<", high.day) + u')');
    }
    case Comparison::Kind::In: {
        if (w.c.values.size() > kIndexedDateItems) return QString();
        QString forms;
        for (size_t k = 0; k < w.c.values.size(); ++k) appendEqualForms(forms, w.reading.at(w.c.values[k].inside));
        return u'(' + formsIn(w, forms) + u')';
    }
    case Comparison::Kind::Compare: return compareForm(w);
    default: return QString();
    }
}

}  // namespace

QString DateComparisonText(const CriterionReading& reading, const Comparison& c,
                           const std::vector<DateOperand>& operands, const QString& name, const QString& function)
{
    Q_ASSERT(operands.size() == c.values.size());
    const Writing w{reading, c, operands, name, function};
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
