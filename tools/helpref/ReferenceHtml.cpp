/*
 * Builds the HTML of the help. referenceBody turns a list of class references, the control first
 * and then the objects it hands out, into the reference page's body, with member tables whose rows
 * carry ids that links and types point at. withSignatures and withCatalogErrors fill placeholders
 * in hand-written pages from the control and the catalog tables, and catalogItemNote gives the
 * sentence that replaces a note's item placeholder. framedPage then sets any body into the frame.
 */
#include "tools/helpref/ReferenceHtml.h"

#include "core/clsCatalogErrors.h"

#include <QRegularExpression>
#include <algorithm>

namespace tvl::helpref {

namespace {

// Names, types and help texts pass through this; notes and summaries are inserted as they are, so
// markup in them reaches the page.
QString esc(const QString& s) { return s.toHtmlEscaped(); }

// Control members are anchored by their bare name, others as "Class.Member", e.g. class "C",
// member "M" gives "C.M", so an object member never takes a control member's id.
QString anchor(const ClassReference& c, const Member& m, bool control)
{
    return control ? m.name : c.name + u'.' + m.name;
}

// The help text as the class carries it, then the note.
QString description(const Member& m)
{
    QString out;
    if (!m.helpText.isEmpty()) out += QStringLiteral("<p class=\"helptext\">%1</p>").arg(esc(m.helpText));
    if (!m.note.isEmpty()) out += QStringLiteral("<p>%1</p>").arg(m.note);
    return out;
}

// Object types become links to their section.
QString typeCell(const QString& type, const std::vector<ClassReference>& classes)
{
    for (const ClassReference& c : classes)
        if (c.name == type) return QStringLiteral("<a href=\"#%1\"><code>%1</code></a>").arg(esc(type));
    return QStringLiteral("<code>%1</code>").arg(esc(type));
}

// Only the control gets a Default column, since only its defaults are read. With no properties the
// result is empty, so no empty table is written.
QString propertyTable(const ClassReference& c, bool control, const std::vector<ClassReference>& classes)
{
    QString rows;
    for (const Member& m : c.members) {
        if (m.kind != Member::Property) continue;
        rows += QStringLiteral("<tr id=\"%1\"><td><code>%2</code></td><td>%3<br><span class=\"access\">%4</span></td>%5"
                               "<td>%6</td></tr>\n")
                    .arg(esc(anchor(c, m, control)), esc(m.name), typeCell(m.type, classes), esc(m.access),
                         control ? QStringLiteral("<td>%1</td>").arg(esc(m.defaultValue)) : QString(), description(m));
    }
    if (rows.isEmpty()) return {};
    return QStringLiteral("<table class=\"members\"><thead><tr><th>Property</th><th>Type</th>%1"
                          "<th>Description</th></tr></thead><tbody>\n%2</tbody></table>\n")
        .arg(control ? QStringLiteral("<th>Default</th>") : QString(), rows);
}

// One row per member of the given kind; overloads are listed in one cell, their signatures
// separated by line breaks.
QString callTable(const ClassReference& c, Member::Kind kind, bool control)
{
    QString rows;
    for (const Member& m : c.members) {
        if (m.kind != kind) continue;
        QStringList sigs;
        for (const QString& s : m.signatures) sigs << QStringLiteral("<code>%1</code>").arg(esc(s));
        rows += QStringLiteral("<tr id=\"%1\"><td>%2</td><td>%3</td></tr>\n")
                    .arg(esc(anchor(c, m, control)), sigs.join(QStringLiteral("<br>")), description(m));
    }
    if (rows.isEmpty()) return {};
    const QString head = kind == Member::Event ? QStringLiteral("Event") : QStringLiteral("Method");
    return QStringLiteral("<table class=\"members\"><thead><tr><th>%1</th><th>Description</th></tr></thead><tbody>\n"
                          "%2</tbody></table>\n")
        .arg(head, rows);
}

QString enumTables(const ClassReference& c)
{
    QString out;
    for (auto it = c.enums.begin(); it != c.enums.end(); ++it) {
        out += QStringLiteral("<h4 id=\"%1\"><code>%1</code></h4><ul class=\"enum\">").arg(esc(it.key()));
        for (const QString& v : it.value()) out += QStringLiteral("<li><code>%1</code></li>").arg(esc(v));
        out += QStringLiteral("</ul>\n");
    }
    return out;
}

}  // namespace

// Without classes only the heading is returned. The control's sections keep fixed ids for the
// contents line and are written even when their tables are empty.
QString referenceBody(const std::vector<ClassReference>& classes)
{
    QString out = QStringLiteral("<h1>Control reference</h1>\n");
    if (classes.empty()) return out;
    const ClassReference& control = classes.front();
    out += QStringLiteral("<p>%1</p>\n").arg(control.summary);
    out += QStringLiteral("<p class=\"contents\">On this page: <a href=\"#properties\">Properties</a> · "
                          "<a href=\"#methods\">Methods</a> · <a href=\"#events\">Events</a> · "
                          "<a href=\"#enumerations\">Enumerations</a> · <a href=\"#objects\">Objects</a></p>\n");
    out += QStringLiteral("<h2 id=\"properties\">Properties of <code>%1</code></h2>\n").arg(esc(control.name));
    out += propertyTable(control, true, classes);
    out += QStringLiteral("<h2 id=\"methods\">Methods</h2>\n") + callTable(control, Member::Method, true);
    out += QStringLiteral("<h2 id=\"events\">Events</h2>\n") + callTable(control, Member::Event, true);
    out += QStringLiteral("<h2 id=\"enumerations\">Enumerations</h2>\n") + enumTables(control);

    out += QStringLiteral("<h2 id=\"objects\">Objects</h2>\n<p>The control hands these objects out through its "
                          "properties and events. A host reaches them by name only, like the control.</p>\n<ul>");
    // Index 0 is the control, so the object list and sections start at 1.
    for (size_t i = 1; i < classes.size(); ++i)
        out += QStringLiteral("<li><a href=\"#%1\"><code>%1</code></a></li>").arg(esc(classes[i].name));
    out += QStringLiteral("</ul>\n");
    for (size_t i = 1; i < classes.size(); ++i) {
        const ClassReference& c = classes[i];
        out += QStringLiteral("<h3 id=\"%1\"><code>%1</code></h3>\n<p>%2</p>\n").arg(esc(c.name), c.summary);
        out +=
            propertyTable(c, false, classes) + callTable(c, Member::Method, false) + callTable(c, Member::Event, false);
    }
    return out;
}

// Copies the page between matches and puts the signatures of the control's method or event of that
// name in place of each "@SIGNATURE:name@"; properties never match. An unknown name stays in the
// text and is reported when unknown is given.
QString withSignatures(const QString& page, const ClassReference& control, QStringList* unknown)
{
    static const QRegularExpression placeholder(QStringLiteral("@SIGNATURE:(\\w+)@"));
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += page.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString name = m.captured(1);
        const auto member = std::find_if(control.members.begin(), control.members.end(),
                                         [&](const Member& c) { return c.kind != Member::Property && c.name == name; });
        if (member == control.members.end()) {
            if (unknown) *unknown << name;
            out += m.captured(0);
            continue;
        }
        QStringList sigs;
        for (const QString& s : member->signatures) sigs << QStringLiteral("<code>%1</code>").arg(esc(s));
        out += sigs.join(QStringLiteral("<br>"));
    }
    return out + page.mid(from);
}

// The wording depends on whether an empty list gives the empty text for a position up to "first".
QString catalogItemAnswer(const catalog_errors::CatalogItemRow& r)
{
    if (!r.emptyGivesEmptyText)
        return QStringLiteral("error %1 at any position outside the entries, on an empty list as well").arg(r.code);
    return QStringLiteral("error %1 at a position outside the entries, except on an empty list, where a position "
                          "of %2 or below gives the empty text without an error")
        .arg(r.code)
        .arg(r.first);
}

// The note for the first item-table row with this class name, or empty when none has one, which
// main reports as an error.
QString catalogItemNote(const QString& className)
{
    for (const catalog_errors::CatalogItemRow& r : catalog_errors::kCatalogItemTable)
        if (className == QLatin1String(r.className))
            return QStringLiteral("counted from %1; %2").arg(r.first).arg(catalogItemAnswer(r));
    return {};
}

// Every occurrence of either placeholder is replaced; a page with neither comes back unchanged.
// raisedBy is inserted without escaping, so it may carry markup.
QString withCatalogErrors(const QString& page)
{
    QString rows;
    for (const catalog_errors::CatalogErrorRow& r : catalog_errors::kCatalogErrorTable)
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(r.code)
                    .arg(esc(QString::fromLatin1(r.source)), QString::fromUtf8(r.raisedBy));
    QString items;
    for (const catalog_errors::CatalogItemRow& r : catalog_errors::kCatalogItemTable)
        items += QStringLiteral("<tr><td><code>%1</code></td><td>%2</td><td>%3</td></tr>\n")
                     .arg(esc(QString::fromLatin1(r.call)))
                     .arg(r.first)
                     .arg(catalogItemAnswer(r));
    return QString(page)
        .replace(QStringLiteral("@CATALOG_ERRORS@"), rows)
        .replace(QStringLiteral("@CATALOG_ITEMS@"), items);
}

// The title is the first h1's text with its tags removed; without a match it is empty. The
// navigation link is marked in the frame alone, and @TITLE@ is replaced before the body goes in,
// so the body's own text is never altered.
QString framedPage(const QString& frame, const QString& fileName, const QString& body)
{
    static const QRegularExpression h1(QStringLiteral("<h1[^>]*>(.*?)</h1>"));
    QString title = h1.match(body).captured(1);
    title.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QString page = frame;
    page.replace(QStringLiteral("href=\"%1\"").arg(fileName),
                 QStringLiteral("href=\"%1\" class=\"current\"").arg(fileName));
    page.replace(QStringLiteral("@TITLE@"), title);
    page.replace(QStringLiteral("@BODY@"), body);
    return page;
}

}  // namespace tvl::helpref
