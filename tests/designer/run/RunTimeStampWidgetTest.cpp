// The moment a run reports under the results grid, written in the user's date format with its
// time: Execute clicked in the real designer on the sample database.
#include "RunFixture.h"

#include <QRegularExpression>

using namespace tvl;
using tvltest::RunHost;

namespace {

struct StampCase {
    const char* format;  // TVLDateFormat; null: the control's own
    const char* line;    // the report's last line, the date and time in the pattern's places
    const char* date;    // today's date as the line shows it, in Qt's own pattern
};

const StampCase kCases[] = {
    {nullptr, R"(^Query Executed @ (\d{4}-\d{2}-\d{2}) \d{1,2}:\d{2}:\d{2} (am|pm)$)", "yyyy-MM-dd"},
    {"dd/mm/yyyy", R"(^Query Executed @ (\d{2}/\d{2}/\d{4}) \d{1,2}:\d{2}:\d{2} (AM|PM)$)", "dd/MM/yyyy"},
    {"d mmmm yyyy hh:nn", R"(^Query Executed @ (\d{1,2} [A-Z][a-z]+ \d{4}) \d{2}:\d{2}$)", "d MMMM yyyy"},
};

TEST_F(RunHost, TheReportWritesTheMomentInTheUsersDateFormatWithItsTime)
{
    for (const StampCase& c : kCases) {
        SCOPED_TRACE(c.format ? c.format : "the control's own format");
        ctl->InitProperties();  // a new control's settings
        if (c.format) set("TVLDateFormat", QString::fromLatin1(c.format));
        window::frmDesigner* f = showShippers();
        ASSERT_NE(f, nullptr);
        window::DesignerUi& ui = f->ui();
        const QDate before = QDate::currentDate();
        QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
        const QDate after = QDate::currentDate();

        const QStringList lines = ui.txtSQLErrors->text().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3) << ui.txtSQLErrors->text().toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("QUERY SUCCESSFUL - 3 Records Returned"));
        const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(c.line)).match(lines[2]);
        ASSERT_TRUE(m.hasMatch()) << lines[2].toStdString();
        const QLocale english(QLocale::English);
        const QString pattern = QString::fromLatin1(c.date);
        EXPECT_TRUE(m.captured(1) == english.toString(before, pattern) ||
                    m.captured(1) == english.toString(after, pattern))
            << m.captured(1).toStdString();

        if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty() && c.format)
            tvltest::saveScreenshot(f, shots,
                                    QStringLiteral("run-stamp-%1")
                                        .arg(QString::fromLatin1(c.format))
                                        .replace(u'/', u'-')
                                        .replace(u' ', u'_'));
        G().gSilentUnload = true;
        f->Unload();
        flushDeletes();
    }
}

}  // namespace
