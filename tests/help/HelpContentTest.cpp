// The built help: the reference lists every property, method and event of the control with its
// help text, every link and picture between the pages resolves, and every page is reachable from
// the navigation.
#include "control/Tarvellv3.h"

#include <QDir>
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

}  // namespace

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
