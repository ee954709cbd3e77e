/*
 * Parses the embedded tab-separated data once into a map from integer id to text, then answers
 * look-ups and the id list from that map. Each line holds an id, a tab and the text, with
 * backslash escapes.
 */
#include "StringTable.h"

#include <QHash>
#include <algorithm>
#include <QStringList>

namespace tvl {

namespace detail {
extern const char* const kStringTableTsv;
}

namespace {

QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape, so it is kept as it is.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        if (next == u't')
            out += u'\t';
        else if (next == u'n')
            out += u'\n';
        else if (next == u'r')
            out += u'\r';
        else
            out += next;  // "\\" and any other escaped character stand for themselves
    }
    return out;
}

// Parsed once, on first use; read-only afterwards, so any thread may look texts up.
const QHash<int, QString>& table()
{
    static const QHash<int, QString> parsed = [] {
        QHash<int, QString> t;
        const QString data = QString::fromUtf8(detail::kStringTableTsv);
        for (QStringView line : QStringView(data).split(u'\n')) {
            if (line.endsWith(u'\r')) line.chop(1);
            if (line.isEmpty() || line.startsWith(u'#')) continue;
            const qsizetype tab = line.indexOf(u'\t');
            // A line with no tab, or with a tab in first place and so no id, is skipped.
            if (tab <= 0) continue;
            bool ok = false;
            const int id = line.left(tab).toInt(&ok);
            // A line whose id is no integer is skipped. QHash::insert replaces, so a repeated id
            // keeps the text of its last line.
            if (ok) t.insert(id, unescape(line.mid(tab + 1)));
        }
        return t;
    }();
    return parsed;
}

}  // namespace

QString LoadResString(int id) { return table().value(id); }

QList<int> ResStringIds()
{
    // QHash gives its keys in no set order, hence the sort.
    QList<int> ids = table().keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace tvl
