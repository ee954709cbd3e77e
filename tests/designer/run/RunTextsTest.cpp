// The texts of a run, from the language file's message or the built-in English text.
#include "designer/run/rules/RunTexts.h"
#include "platform/data/DataTypes.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::run;

namespace {

UIMessage message(const char* p1, const char* p2 = "", const char* p3 = "")
{
    UIMessage m;
    (void)m.Add(QStringLiteral("Title"), QStringLiteral("Title"));
    (void)m.Add(QString::fromUtf8(p1), QStringLiteral("P1"));
    (void)m.Add(QString::fromUtf8(p2), QStringLiteral("P2"));
    (void)m.Add(QString::fromUtf8(p3), QStringLiteral("P3"));
    return m;
}

const UIMessage kNone;

TEST(RunTexts, SourceLineNamesThePadFileOrTheDesigner)
{
    EXPECT_EQ(SourceLine(false, QStringLiteral("Query1.sql"), kNone), QStringLiteral("Query Source - Tarvell"));
    EXPECT_EQ(SourceLine(true, QStringLiteral("Query1.sql"), kNone),
              QStringLiteral("Query Source - SQL Scratch Pad [Query1.sql]"));
    EXPECT_EQ(SourceLine(true, QStringLiteral("q.sql"), message("Quelle <", ">")), QStringLiteral("Quelle <q.sql>"));
}

TEST(RunTexts, RefusalAndWarningBoxes)
{
    EXPECT_EQ(RefusalText(kNone, 0), QStringLiteral("No SELECT fields specified.\r\nUnable to execute the SQL."));
    EXPECT_EQ(RefusalText(message("A", "B"), 0), QStringLiteral("A\r\nB"));
    EXPECT_EQ(
        WarningText(kNone, QStringLiteral("Query Source - Tarvell"), 0),
        QStringLiteral("One of 3 issues has occurred. (1) The Query has been cancelled by the user. (2) An invalid "
                       "Connection has been passed. (3) an unsupported SQL command has been executed.\r\n"
                       "Query Source - Tarvell"));
    EXPECT_EQ(WarningText(message("W"), QStringLiteral("S"), 0), QStringLiteral("W\r\nS"));
    EXPECT_EQ(WarningTitle(QStringLiteral("Designer")), QStringLiteral("Designer - [Warning]"));
}

TEST(RunTexts, SuccessTextWithCountSourceAndStamp)
{
    const OutcomeText builtIn =
        SuccessText(kNone, 12, QStringLiteral("Query Source - Tarvell"), QStringLiteral("1/2/2024"));
    EXPECT_EQ(builtIn.text, QStringLiteral("QUERY SUCCESSFUL - 12 Records Returned\r\nQuery Source - Tarvell\r\n"
                                           "Query Executed @ 1/2/2024"));
    EXPECT_EQ(builtIn.highlightLength, 17);
    const OutcomeText local = SuccessText(message("OK -", "rows", "at"), 0, QStringLiteral("S"), QStringLiteral("T"));
    EXPECT_EQ(local.text, QStringLiteral("OK - 0 rows\r\nS\r\nat T"));
    EXPECT_EQ(local.highlightLength, 4);
    EXPECT_EQ(SuccessText(message("", "rows", "at"), 1, QStringLiteral("S"), QStringLiteral("T")).highlightLength, 17);
}

TEST(RunTexts, SelectErrorTextHighlightsEighteenCharacters)
{
    const OutcomeText t = SelectErrorText(kNone, QStringLiteral("no such table: Ordrs"), QStringLiteral("S"));
    EXPECT_EQ(t.text, QStringLiteral("SQL Syntax Error - [no such table: Ordrs]\r\nS"));
    EXPECT_EQ(t.highlightLength, 18);
    EXPECT_EQ(SelectErrorText(message("E[", "]"), QStringLiteral("x"), QStringLiteral("S")).text,
              QStringLiteral("E[x]\r\nS"));
}

// A stop says so under the grid and, in the same words, in the status bar before the ready text.
TEST(RunTexts, AStopSaysSoUnderTheGridAndInTheStatusBar)
{
    const OutcomeText t = StoppedText(QStringLiteral("S"), QStringLiteral("T"));
    EXPECT_EQ(t.text, QStringLiteral("QUERY STOPPED - No Records Returned\r\nS\r\nQuery Stopped @ T"));
    EXPECT_EQ(t.highlightLength, 13);
    EXPECT_EQ(StoppedStatus(QStringLiteral("Bereit ..")), QStringLiteral("QUERY STOPPED - Bereit .."));
}

// A statement that ran into the command timeout is reported as a timeout, whatever the language
// file calls a syntax error; every other failure keeps the SELECT error text.
TEST(RunTexts, ATimeoutIsReportedAsATimeout)
{
    const OutcomeText t = SelectFailureText(message("E[", "]"), tvl::provider_errors::kTimeoutExpired,
                                            QStringLiteral("Query timeout expired."), QStringLiteral("S"));
    EXPECT_EQ(t.text, QStringLiteral("QUERY TIMED OUT - [Query timeout expired.]\r\nS"));
    EXPECT_EQ(t.highlightLength, 15);
    EXPECT_EQ(SelectFailureText(message("E[", "]"), tvl::provider_errors::kErrorsInCommand, QStringLiteral("x"),
                                QStringLiteral("S"))
                  .text,
              QStringLiteral("E[x]\r\nS"));
}

struct StampCase {
    const char* format;
    const char* stamp;
};

// 2024-03-05 14:07:09, a Tuesday.
const StampCase kStamps[] = {
    {"yyyy-mm-dd h:mm:ss am/pm", "2024-03-05 2:07:09 pm"},  // the control's own format
    {"dd/mm/yyyy h:mm:ss am/pm", "05/03/2024 2:07:09 pm"},  // the day first, as the user reads dates
    {"dd/mm/yyyy", "05/03/2024 2:07:09 PM"},                // a format without a time gets the time
    {"dd mmm yyyy hh:nn", "05 Mar 2024 14:07"},
    {"c", "3/5/2024 2:07:09 PM"},
    {"", "3/5/2024 2:07:09 PM"},                  // no format: the short date and the time
    {"\"Run\"", "3/5/2024 2:07:09 PM"},           // nothing of a moment: the same
    {"ww \"of\" yyyy", "10 of 2024 2:07:09 PM"},  // whatever the format writes, never a failure
    {"hh:nn", "14:07"},                           // a time alone stays as the user asked
};

class Stamp : public ::testing::TestWithParam<StampCase> {};

TEST_P(Stamp, IsTheMomentInTheUsersFormatWithItsTime)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(TimeStamp(now, QString::fromUtf8(GetParam().format)), QString::fromUtf8(GetParam().stamp))
        << GetParam().format;
}

INSTANTIATE_TEST_SUITE_P(Cases, Stamp, ::testing::ValuesIn(kStamps));

}  // namespace
