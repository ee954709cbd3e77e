// The connection dialog's decisions without a window: number texts, guards, combo texts and the
// Connect step.
#include "demo/rules/ConnectionSettings.h"

#include <gtest/gtest.h>

using namespace tvl::demo;

namespace {

// Each case feeds one typed text to both guards. The timeout guard gives "0" for empty,
// non-numeric, out-of-range or negative text. The max-records guard gives an empty box for
// non-numeric or out-of-range text, so "-5" stays as typed there but becomes "0" as a timeout.
TEST(ConnectionSettings, GuardsPutZeroInATimeoutBoxAndEmptyTheMaxRecordsBox)
{
    struct Case {
        const char* text;
        const char* timeout;
        const char* maxRecords;
    };
    const Case cases[] = {
        {"", "0", ""},
        {"abc", "0", ""},
        {"12", "12", "12"},
        {"7.5", "7.5", "7.5"},  // a number stays as typed; the Connect step rounds it
        {"99999999999", "0", ""},
        {"0", "0", "0"},
        {"-5", "0", "-5"},  // no timeout is negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GuardedTimeoutText(QString::fromLatin1(c.text)), QString::fromLatin1(c.timeout));
        EXPECT_EQ(GuardedMaxRecordsText(QString::fromLatin1(c.text)), QString::fromLatin1(c.maxRecords));
    }
}

// A lone CR or LF is kept; only an adjacent CR LF pair is removed. In "a\r\r\nb\n\r" the first CR
// has no LF after it and stays, the CR LF after it goes, and the trailing LF CR is in the other
// order and stays, giving "a\rb\n\r".
TEST(ConnectionSettings, OnlyCrLfPairsAreRemovedFromTheConnectionString)
{
    EXPECT_EQ(RemoveCrLfPairs(QStringLiteral("Provider=SQLite;\r\nData Source=a b\r\n")),
              QStringLiteral("Provider=SQLite;Data Source=a b"));
    EXPECT_EQ(RemoveCrLfPairs(QStringLiteral("a\nb")), QStringLiteral("a\nb"));
    EXPECT_EQ(RemoveCrLfPairs(QStringLiteral("a\rb")), QStringLiteral("a\rb"));
    EXPECT_EQ(RemoveCrLfPairs(QStringLiteral("a\r\r\nb\n\r")), QStringLiteral("a\rb\n\r"));
}

// Each lookup matches the item's whole text exactly, case and trailing spaces included, and gives
// nullopt for anything else. A join text starting with a digit is not read by its digit alone: "3
// - x" names no item.
TEST(ConnectionSettings, ComboTextsNameTheirItemsExactly)
{
    EXPECT_EQ(TableTypesOf(QStringLiteral("Both")), 2);
    EXPECT_EQ(TableTypesOf(QStringLiteral("Tables")), 0);
    EXPECT_EQ(TableTypesOf(QStringLiteral("Views")), 1);
    for (const char* other : {"both", "Both ", "", "Table"})
        EXPECT_EQ(TableTypesOf(QString::fromLatin1(other)), std::nullopt) << other;

    EXPECT_EQ(TableQualifierOf(QStringLiteral("None")), 2);
    EXPECT_EQ(TableQualifierOf(QStringLiteral("Catalog and Schema")), 0);
    EXPECT_EQ(TableQualifierOf(QStringLiteral("Schema Only")), 1);
    for (const char* other : {"none", "Schema only", ""})
        EXPECT_EQ(TableQualifierOf(QString::fromLatin1(other)), std::nullopt) << other;

    EXPECT_EQ(JoinTypesOf(QStringLiteral("0 - jtInnerOuterAndFullOuterJoin")), 0);
    EXPECT_EQ(JoinTypesOf(QStringLiteral("1 - jtInnerAndOuterJoin")), 1);
    EXPECT_EQ(JoinTypesOf(QStringLiteral("2 - jtInnerJoinOnly")), 2);
    for (const char* other : {"3 - x", "", "jt"})
        EXPECT_EQ(JoinTypesOf(QString::fromLatin1(other)), std::nullopt) << other;
}

// The starting values in g show which fields the Connect step keeps when a box gives nothing. An
// empty max-records box and the unmatched "none" qualifier leave 25 and 0. The CR LF pairs are cut
// from the connection string, "2.5" is stored as 2, and the schema keeps its spaces.
TEST(ConnectionSettings, TheConnectStepStoresWhatTheBoxesSay)
{
    GlobalVar g;
    g.gTableTypes = 1;
    g.gTableQualifier = 0;
    g.gMaxRecords = 25;
    ConnectionInputs in;
    in.connectionString = QStringLiteral("Provider=SQLite;Data Source=/data/my\r\n files/x.db\r\n");
    in.connectTimeout = QStringLiteral("2.5");
    in.commandTimeout = QStringLiteral("45");
    in.tableTypes = QStringLiteral("Tables");
    in.removeSystemTables = false;
    in.maxRecords = QString();  // an empty box leaves the earlier value
    in.schema = QStringLiteral(" main ");
    in.catalog = QString();
    in.qualifier = QStringLiteral("none");  // no item: left as it was
    in.userName = QStringLiteral("ann");
    in.password = QStringLiteral("s3cret");
    ConnectStep(in, g);
    EXPECT_EQ(g.gConnectionString, QStringLiteral("Provider=SQLite;Data Source=/data/my files/x.db"));
    EXPECT_EQ(g.gConnectTimeout, 2);
    EXPECT_EQ(g.gCommandTimeout, 45);
    EXPECT_EQ(g.gTableTypes, 0);
    EXPECT_FALSE(g.gRemoveSystemTables);
    EXPECT_EQ(g.gMaxRecords, 25);
    EXPECT_EQ(g.gTableSchema, QStringLiteral(" main "));
    EXPECT_EQ(g.gTableQualifier, 0);
    EXPECT_EQ(g.gUserName, QStringLiteral("ann"));
    EXPECT_EQ(g.gPassword, QStringLiteral("s3cret"));

    // Filling those boxes on a second step replaces the kept values. This shows the earlier values
    // stayed because their boxes gave nothing, not because the fields are fixed.
    in.maxRecords = QStringLiteral("100");
    in.tableTypes = QStringLiteral("Views");
    in.qualifier = QStringLiteral("Schema Only");
    ConnectStep(in, g);
    EXPECT_EQ(g.gMaxRecords, 100);
    EXPECT_EQ(g.gTableTypes, 1);
    EXPECT_EQ(g.gTableQualifier, 1);

    // The reset empties the strings and sets the numbers and flags to zero and false, whatever the
    // Connect step stored before.
    ResetConnectionSettings(g);
    EXPECT_TRUE(g.gConnectionString.isEmpty());
    EXPECT_TRUE(g.gPassword.isEmpty());
    EXPECT_EQ(g.gConnectTimeout, 0);
    EXPECT_EQ(g.gMaxRecords, 0);
    EXPECT_EQ(g.gTableTypes, 0);
    EXPECT_FALSE(g.gRemoveSystemTables);
}

TEST(ConnectionSettings, TheSampleStringNamesTheInstalledSampleDatabase)
{
    // The folder is followed by "Database/Sample.db", and the string ends with CR LF, which the
    // Connect step's pair removal cuts. In the braced case the path's own closing brace is doubled
    // ("b}}"), so the pair ends only at the final brace.
    EXPECT_EQ(SampleConnectionString(QStringLiteral("/opt/tvl/share/TVLv3Example/")),
              QStringLiteral("Provider=SQLite;Data Source=/opt/tvl/share/TVLv3Example/Database/Sample.db;"
                             "Persist Security Info=False\r\n"));
    // A folder that would end the pair early is braced.
    EXPECT_EQ(
        SampleConnectionString(QStringLiteral("/srv/a;b}/")),
        QStringLiteral("Provider=SQLite;Data Source={/srv/a;b}}/Database/Sample.db};Persist Security Info=False\r\n"));
}

}  // namespace
