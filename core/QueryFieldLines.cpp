#include "core/QueryFieldLines.h"

#include "platform/runtime/FoldedIndex.h"

#include <QHash>
#include <algorithm>

namespace tvl {

namespace {

// The length of a query field's field part, which is always the end of its text (see
// QueryFieldDisplayName).
qsizetype fieldPartLength(const QString& item, const QString& q)
{
    // Read in place, from the end: called for each of a hundred thousand fields.
    const QChar* const chars = item.constData();
    const qsizetype size = item.size();
    const auto afterLastPoint = [chars](qsizetype length) {
        qsizetype i = length;
        while (i > 0 && chars[i - 1] != QLatin1Char('.')) --i;
        return length - i;
    };
    const qsizetype qs = q.size();
    if (qs > 0 && size >= qs && std::equal(q.constData(), q.constData() + qs, chars + (size - qs))) {
        // ".q" at the end: the quoted name ends in a point, which belongs to the field part.
        const qsizetype pointQ = qs + 1;
        if (size >= pointQ && chars[size - pointQ] == QLatin1Char('.')) return afterLastPoint(size - pointQ) + pointQ;
        return afterLastPoint(size);
    }
    if (size > 0 && chars[size - 1] == QLatin1Char('.')) return afterLastPoint(size - 1) + 1;
    return afterLastPoint(size);
}

}  // namespace

QString QueryFieldDisplayName(const QString& item, const QString& q) { return item.right(fieldPartLength(item, q)); }

namespace {

// Which fields' parts are shown by another line too: those lines name their tables. A part met
// before as the very same text is told by an exact look-up; only the first of each text is
// compared without regard to case, which costs far more.
std::vector<bool> SharedFieldParts(const QStringList& queryFields, const std::vector<qsizetype>& partLength)
{
    const int n = int(queryFields.size());
    // The field part as a text over the field's own characters, without a copy.
    const auto partAt = [&queryFields, &partLength](int i) {
        const QString& f = queryFields[i];
        const qsizetype length = partLength[size_t(i)];
        return QString::fromRawData(f.constData() + (f.size() - length), length);
    };
    std::vector<bool> shared(size_t(n), false);
    std::vector<int> groupFirst(static_cast<size_t>(n));  // the first field whose part is the same
    QHash<QStringView, int> exactFirst;
    FoldedIndex seen;
    for (int i = 0; i < n; ++i) {
        const QString& f = queryFields[i];
        const qsizetype length = partLength[size_t(i)];
        const QStringView part(f.constData() + (f.size() - length), length);
        int first = -1;
        if (const auto at = exactFirst.constFind(part); at != exactFirst.constEnd()) {
            first = groupFirst[size_t(at.value())];
        } else {
            exactFirst.insert(part, i);
            first = seen.addIfAbsent(i, partAt(i), partAt);
        }
        groupFirst[size_t(i)] = first >= 0 ? first : i;
        if (first >= 0) {
            shared[size_t(first)] = true;
            shared[size_t(i)] = true;
        }
    }
    return shared;
}

// Whether a line the list shows already reads as the line of field f would: its field part of
// the given length and, when named, " (table)" after it.
bool ShownLineStands(QStringView old, const QString& f, qsizetype part, qsizetype table, bool named)
{
    const QStringView partText(f.constData() + (f.size() - part), part);
    if (old.size() != part + (named ? table + 3 : 0) || old.left(part) != partText) return false;
    return !named || (old.sliced(part, 2) == u" (" && old.sliced(part + 2, table) == QStringView(f).left(table) &&
                      old.back() == u')');
}

}  // namespace

QStringList QueryFieldLines(const QStringList& queryFields, const QString& q, const QStringList& shown)
{
    // Each line is written once at its size: a model may list a hundred thousand fields, all of
    // whose field parts repeat (every table has its "ID").
    const int n = int(queryFields.size());
    std::vector<qsizetype> partLength(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) partLength[size_t(i)] = fieldPartLength(queryFields[i], q);
    const std::vector<bool> shared = SharedFieldParts(queryFields, partLength);
    QStringList lines(n);
    QString* const out = lines.data();  // written through one pointer
    for (int i = 0; i < n; ++i) {
        const QString& f = queryFields[i];
        const qsizetype part = partLength[size_t(i)];
        // The table part: the name less its field part and the point before it.
        qsizetype table = f.size() - part;
        if (table > 0 && f.at(table - 1) == QLatin1Char('.')) --table;
        const bool named = shared[size_t(i)] && table > 0;
        // A line the list shows already is kept, not written again.
        if (i < shown.size() && ShownLineStands(shown[i], f, part, table, named)) {
            out[i] = shown[i];
            continue;
        }
        if (!named) {
            out[i] = f.right(part);
            continue;
        }
        // "part (table)", written in place into a text made at its size.
        QString line(part + table + 3, Qt::Uninitialized);
        QChar* to = line.data();
        std::copy_n(f.constData() + (f.size() - part), part, to);
        to += part;
        *to++ = QLatin1Char(' ');
        *to++ = QLatin1Char('(');
        std::copy_n(f.constData(), table, to);
        to[table] = QLatin1Char(')');
        out[i] = std::move(line);
    }
    return lines;
}

}  // namespace tvl
