// The built help: the reference lists every property, method and event of the control with its
// help text, every link and picture between the pages resolves, and every page is reachable from
// the navigation.
#include "control/Tarvellv3.h"
#include "core/bridge/RunOutcomes.h"
#include "core/clsCatalogErrors.h"
#include "tools/helpref/ReferenceHtml.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QDir kHelp(QStringLiteral(TVL_HELP_DIR));

QString read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList pages() { return kHelp.entryList({QStringLiteral("*.html")}, QDir::Files); }

QSet<QString> idsOf(const QString& html)
{
    QSet<QString> ids;
    static const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]+)\""));
    for (auto it = id.globalMatch(html); it.hasNext();) ids.insert(it.next().captured(1));
    return ids;
}

// The reference's row of a member of the control: the <tr> whose id is its name.
QString rowOf(const QString& reference, const QString& member)
{
    const QString start = QStringLiteral("<tr id=\"%1\">").arg(member);
    const qsizetype from = reference.indexOf(start);
    if (from < 0) return {};
    return reference.mid(from, reference.indexOf(QStringLiteral("</tr>"), from) - from);
}

struct ControlMember {
    QString name;
    const char* kind;
};

// Each member once: overloads and the forms that default arguments add share one entry.
std::vector<ControlMember> controlMembers()
{
    const QMetaObject& meta = tvl::control::Tarvellv3::staticMetaObject;
    std::vector<ControlMember> out;
    QSet<QString> seen;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        out.push_back({QString::fromLatin1(meta.property(i).name()), "property"});
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        if (m.access() != QMetaMethod::Public || seen.contains(QString::fromLatin1(m.name()))) continue;
        seen.insert(QString::fromLatin1(m.name()));
        if (m.methodType() == QMetaMethod::Signal)
            out.push_back({QString::fromLatin1(m.name()), "event"});
        else if (m.methodType() == QMetaMethod::Method)
            out.push_back({QString::fromLatin1(m.name()), "method"});
    }
    return out;
}

// A documented signature as a host passes it to SIGNAL() or invokes it: parameter names and the
// brackets of optional parameters taken out, then normalised by the meta-object system.
QByteArray connectable(const QString& name, const QString& parameters)
{
    static const QRegularExpression named(QStringLiteral("^(.*[\\w\\*&>])\\s+[A-Za-z_]\\w*$"));
    QStringList types;
    for (QString p : parameters.split(u',', Qt::SkipEmptyParts)) {
        p = p.remove(u'[').remove(u']').trimmed();
        const QRegularExpressionMatch m = named.match(p);
        const QString type = m.hasMatch() ? m.captured(1) : p;
        types << (type == QLatin1String("const") || type == QLatin1String("unsigned") ? p : type);
    }
    return QMetaObject::normalizedSignature((name + u'(' + types.join(u',') + u')').toLatin1().constData());
}

QString unescaped(QString html)
{
    return html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

}  // namespace

TEST(Help, EverySignatureOfTheControlOnThePagesIsTheMetaObjectsOwn)
{
    // The control's events and methods by name, with every signature the meta-object gives them.
    const QMetaObject& meta = tvl::control::Tarvellv3::staticMetaObject;
    QMap<QString, QSet<QByteArray>> real;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        if (m.access() == QMetaMethod::Public &&
            (m.methodType() == QMetaMethod::Signal || m.methodType() == QMetaMethod::Method))
            real[QString::fromLatin1(m.name())].insert(m.methodSignature());
    }
    ASSERT_TRUE(real.contains(QStringLiteral("QueryExecuted")));

    static const QRegularExpression code(QStringLiteral("<code>(.*?)</code>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression call(QStringLiteral("\\b([A-Za-z_]\\w*)\\(([^()]*)\\)"));
    QSet<QString> documented;
    for (const QString& page : pages()) {
        const QString html = read(kHelp.filePath(page));
        for (auto c = code.globalMatch(html); c.hasNext();) {
            const QString text = unescaped(c.next().captured(1));
            for (auto m = call.globalMatch(text); m.hasNext();) {
                const QRegularExpressionMatch sig = m.next();
                const QString name = sig.captured(1);
                if (!real.contains(name)) continue;
                const QByteArray given = connectable(name, sig.captured(2));
                QStringList has;
                for (const QByteArray& r : real.value(name)) has << QString::fromLatin1(r);
                EXPECT_TRUE(real.value(name).contains(given))
                    << page.toStdString() << " documents " << given.constData() << "; the control has "
                    << has.join(u' ').toStdString();
                if (page == QLatin1String("reference.html")) documented.insert(name);
            }
        }
    }
    // The reference gives each of them.
    for (auto it = real.begin(); it != real.end(); ++it)
        EXPECT_TRUE(documented.contains(it.key())) << it.key().toStdString() << " has no signature in the reference";
}

TEST(Help, TheReferenceListsEveryMemberOfTheControlWithItsHelpText)
{
    const QString reference = read(kHelp.filePath(QStringLiteral("reference.html")));
    ASSERT_FALSE(reference.isEmpty()) << "no reference.html in " << kHelp.path().toStdString();
    const QMetaObject& meta = tvl::control::Tarvellv3::staticMetaObject;
    int withHelpText = 0;
    for (const ControlMember& m : controlMembers()) {
        const QString row = rowOf(reference, m.name);
        ASSERT_FALSE(row.isEmpty()) << m.kind << " " << m.name.toStdString() << " is not in the reference";
        const int info = meta.indexOfClassInfo(m.name.toLatin1().constData());
        if (info < 0) {
            // A member without a help text carries a description of its own.
            EXPECT_GT(row.count(QStringLiteral("<p")), 0) << m.name.toStdString();
            continue;
        }
        ++withHelpText;
        const QString text = QString::fromUtf8(meta.classInfo(info).value()).trimmed().toHtmlEscaped();
        EXPECT_TRUE(row.contains(QStringLiteral("<p class=\"helptext\">") + text + QStringLiteral("</p>")))
            << m.name.toStdString() << ": its help text is missing";
    }
    // Every help text the control carries belongs to a member the reference lists.
    EXPECT_EQ(withHelpText, meta.classInfoCount() - meta.classInfoOffset());
}

TEST(Help, EveryLinkAndPictureBetweenThePagesResolves)
{
    ASSERT_FALSE(pages().isEmpty());
    static const QRegularExpression target(QStringLiteral("\\b(?:href|src)=\"([^\"]*)\""));
    for (const QString& page : pages()) {
        const QString html = read(kHelp.filePath(page));
        for (auto it = target.globalMatch(html); it.hasNext();) {
            const QString link = it.next().captured(1);
            const QUrl url(link);
            if (!url.scheme().isEmpty()) {
                ADD_FAILURE() << page.toStdString() << " links outside the help: " << link.toStdString();
                continue;
            }
            const QString file = url.path().isEmpty() ? page : url.path();
            ASSERT_TRUE(QFileInfo(kHelp.filePath(file)).isFile()) << page.toStdString() << ": " << link.toStdString();
            if (url.hasFragment())
                EXPECT_TRUE(idsOf(read(kHelp.filePath(file))).contains(url.fragment()))
                    << page.toStdString() << ": no id for " << link.toStdString();
        }
    }
}

TEST(Help, TheNavigationReachesEveryPage)
{
    const QString start = read(kHelp.filePath(QStringLiteral("index.html")));
    ASSERT_FALSE(start.isEmpty());
    for (const QString& page : pages())
        EXPECT_TRUE(start.contains(QStringLiteral("href=\"%1\"").arg(page))) << page.toStdString();
}

// The error page and the reference state what the catalogs' own tables say (core/clsCatalogErrors.h):
// the error page holds both tables as they are generated, and each list's Item in the reference
// holds its row's sentence.
TEST(Help, TheCatalogErrorsAndItemAnswersAreTheTablesTheCodeUses)
{
    const QString errors = read(kHelp.filePath(QStringLiteral("errors.html")));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_FALSE(errors.contains(u'@')) << "a placeholder was left on the page";
    const QString generated = tvl::helpref::withCatalogErrors(QStringLiteral("@CATALOG_ERRORS@|@CATALOG_ITEMS@"));
    for (const QString& table : generated.split(u'|')) {
        ASSERT_FALSE(table.isEmpty());
        EXPECT_TRUE(errors.contains(table)) << table.toStdString();
    }
    const QString reference = read(kHelp.filePath(QStringLiteral("reference.html")));
    for (const tvl::catalog_errors::CatalogItemRow& r : tvl::catalog_errors::kCatalogItemTable) {
        const QString className = QString::fromLatin1(r.className);
        const QString row = rowOf(reference, className + QStringLiteral(".Item"));
        const QString note = tvl::helpref::catalogItemNote(className);
        ASSERT_FALSE(note.isEmpty()) << r.className;
        EXPECT_TRUE(row.contains(note)) << r.className << ": " << row.toStdString();
    }
}

// The numbers of the first cells of the rows of `html` from `from` to the end of that table: a
// negative number is written with a minus sign, and a row may give two numbers ("3704, 3705").
QSet<qint32> numbersListed(QString html, const QString& from = QString())
{
    html.replace(QChar(0x2212), u'-');
    if (!from.isEmpty()) {
        const qsizetype start = html.indexOf(from);
        if (start < 0) return {};
        html = html.mid(start, html.indexOf(QStringLiteral("</table>"), start) - start);
    }
    QSet<qint32> listed;
    static const QRegularExpression firstCell(QStringLiteral("<tr><td>([^<]*)</td>"));
    for (auto it = firstCell.globalMatch(html); it.hasNext();)
        for (const QString& number : it.next().captured(1).split(u',')) {
            bool ok = false;
            const qint32 n = number.trimmed().toInt(&ok);
            if (ok) listed.insert(n);
        }
    return listed;
}

// Every error number the code defines, read from every header of the production folders, has its
// row in a table of the error page: a number added to the code without its line on the page fails
// here. The few whole-number constants that are no error numbers are named below.
TEST(Help, TheErrorTablesListEveryNumberTheCodeDefines)
{
    const QSet<qint32> listed = numbersListed(read(kHelp.filePath(QStringLiteral("errors.html"))));
    ASSERT_FALSE(listed.isEmpty());

    static const QRegularExpression defined(
        QStringLiteral("inline constexpr long (k\\w+) = (0x[0-9A-Fa-f]+L? \\+ )?(-?\\d+);"));
    const QSet<QString> noErrors = {
        QStringLiteral("kDefaultCommandTimeout"), QStringLiteral("kDefaultConnectionTimeout"),
        QStringLiteral("kPostgresFetchRows"),     QStringLiteral("kDataReportMaxRows"),
        QStringLiteral("kPathColumnSize"),        QStringLiteral("kTypeNotSaid"),
    };
    int found = 0;
    QStringList headers;
    for (const char* folder : {"platform", "core", "dialogs", "savedquery", "designer", "control", "lib", "demo"}) {
        QDirIterator it(QStringLiteral(TVL_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) headers << it.next();
    }
    ASSERT_GT(headers.size(), 100);
    for (const QString& header : headers) {
        const QString text = read(header);
        for (auto it = defined.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (noErrors.contains(m.captured(1))) continue;
            qint64 value = m.captured(3).toLongLong();
            if (!m.captured(2).isEmpty())
                value += m.captured(2).section(u' ', 0, 0).remove(u'L').toLongLong(nullptr, 0);
            if (value == 0) continue;  // a refusal without a number
            ++found;
            // As a host reads it: a signed 32-bit number.
            EXPECT_TRUE(listed.contains(qint32(quint32(value))))
                << header.toStdString() << ": " << m.captured(1).toStdString() << " = " << qint32(quint32(value));
        }
    }
    EXPECT_GT(found, 30);  // the headers were read
}

// Every number QueryExecuted carries that is the designer's own, not the database's, has its row in
// the event page's table of what QueryExecuted says.
TEST(Help, TheQueryExecutedTableListsEveryNumberTheDesignerGives)
{
    const QSet<qint32> listed =
        numbersListed(read(kHelp.filePath(QStringLiteral("events.html"))), QStringLiteral("id=\"outcomes\""));
    ASSERT_TRUE(listed.contains(0));
    const QList<qint32> own = tvl::DesignersOwnRunNumbers();
    ASSERT_GT(own.size(), 4);
    for (const qint32 number : own) EXPECT_TRUE(listed.contains(number)) << number;
}
