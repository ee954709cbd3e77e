// A connection string from a file the user did not seal keeps only the pairs the connection
// builder writes; a key that loads code or runs statements refuses the whole string, named as the
// text wrote it, in any letter case, braced, repeated or behind a data source name. A kept value
// is the value that was checked: a driver's name whatever its blanks, never a library named like
// it, and a database that is a plain path.
#include "platform/data/UntrustedConnection.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class UntrustedConnection : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        ASSERT_TRUE(tvltest::usePrivateOdbcConfig(folder->path(),
                                                  {{q("TVL SQLite3"), {{q("Driver"), q("/x/libsqlite3odbc.so")}}}},
                                                  {{q("TVL Sample"), {{q("Driver"), q("TVL SQLite3")}}}}));
    }
    static void TearDownTestSuite() { delete folder; }
    static QTemporaryDir* folder;
};
QTemporaryDir* UntrustedConnection::folder = nullptr;

TEST_F(UntrustedConnection, KeysThatLoadCodeOrRunStatementsRefuseTheStringByName)
{
    struct Case {
        const char* text;
        const char* key;  // as the refusal names it
    };
    const Case cases[] = {
        {"Driver={TVL SQLite3};Database=:memory:;LoadExt=/tmp/m.so", "LoadExt"},
        {"driver={TVL SQLite3};database=:memory:;loadext={/tmp/m.so}", "loadext"},
        {"DRIVER={TVL SQLite3};LOADEXT=;Database=a.db", "LOADEXT"},
        {"Driver={TVL SQLite3};Database={:memory:;LoadExt=/tmp/m.so;}", "Database"},  // the driver splits at ';'
        {"Driver={TVL SQLite3};Database=a.db;Database=b.db", "Database"},
        {"Driver={TVL SQLite3};Database=a.db;UID=me;User=you", "User"},
        {"DSN=TVL Sample;LoadExt=/tmp/m.so", "LoadExt"},
        {"Provider=ODBC;DSN={TVL Sample};  Setup =/tmp/m.so", "Setup"},
        {"Driver=/tmp/m.so;Database=x", "Driver"},
        {"Driver={..\\m.so};Database=x", "Driver"},
        {"Driver=libsqlite3odbc.so;Database=:memory:", "Driver"},  // not registered: loaded by its name
        {"Driver={TVL SQLite3};Server=h;ConnSettings={DELETE FROM t}", "ConnSettings"},
        {"Driver={TVL SQLite3};Server=h;a6=DELETE%20FROM%20t", "a6"},
        {"Driver={TVL SQLite3};Server=h;pqopt={sslkey=/tmp/k}", "pqopt"},
        {"Driver={TVL SQLite3};Server=h;D5={service=x}", "D5"},
        {"Driver={TVL SQLite3};TranslationDLL=/tmp/m.so", "TranslationDLL"},
        {"Driver={TVL SQLite3};TranslationName=x", "TranslationName"},
        {"FILEDSN=/tmp/x.dsn", "FILEDSN"},
        {"Driver={TVL SQLite3};SaveFile=/tmp/x.dsn", "SaveFile"},
        {"Provider=SQLite;Data Source=a.db;LoadExt=/tmp/m.so", "LoadExt"},
        // Not the registered name whatever is taken off its ends: loaded as a library of that name.
        {"Driver={TVL SQLite3\u200B};Database=a.db", "Driver"},  // a zero-width space is no blank
        {"Driver={TVL SQLite 3};Database=a.db", "Driver"},
        // Databases the SQLite ODBC driver reads as URIs, named directly or by DSN.
        {"Driver={TVL SQLite3};Database=file:/q/a.db?nolock=1", "Database"},
        {"DSN=TVL Sample;DATABASE={ file:a.db?mode=rwc}", "DATABASE"},
        {"Driver={TVL SQLite3};database=FILE:/q/a.db?vfs=unix-none", "database"},
        {"Driver={TVL SQLite3};Database=\"file:/q/a.db?modeof=/q/b.db\"", "Database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<KeptConnection> kept = KeepBuilderPairs(q(c.text));
        ASSERT_FALSE(kept.isOk()) << kept->connectionString.toStdString();
        EXPECT_TRUE(kept.status().description().startsWith(
            q("The stored connection string is not used: its key %1 is not accepted").arg(q(c.key))))
            << kept.status().description().toStdString();
        EXPECT_FALSE(kept.status().description().contains(q("DELETE"))) << "a value is echoed";
    }
    // A provider other than the two, and text that does not parse, are refused too.
    EXPECT_FALSE(KeepBuilderPairs(q("Provider=Other;Data Source=x")).isOk());
    EXPECT_FALSE(KeepBuilderPairs(q("Driver={TVL SQLite3;LoadExt=x")).isOk());
}

TEST_F(UntrustedConnection, OnlyTheBuildersPairsAreKept)
{
    struct Case {
        const char* text;
        const char* kept;
        QStringList leftOut;
    };
    const Case cases[] = {
        {"Provider=SQLite;Data Source=/q/a b.db;Mode=ReadOnly",
         "Provider=SQLite;Data Source=/q/a b.db;Mode=ReadOnly",
         {}},
        {"provider=sqlite;data source={/q/x;y.db};Driver=/tmp/m.so;Tracefile=/tmp/t",
         "Provider=sqlite;Data Source={/q/x;y.db}",
         {"Driver", "Tracefile"}},
        {"Driver={TVL SQLite3};Server=db;Port=5432;Database=sales;UID=me;PWD=pw;SSLMode=require;JournalMode=WAL;"
         "Debug=1;Database=sales",
         "Driver=TVL SQLite3;Server=db;Port=5432;Database=sales;UID=me;PWD=pw;SSLMode=require",
         {"JournalMode", "Debug"}},
        {"dsn=TVL Sample;b6=1;CX=1c305008b", "DSN=TVL Sample", {"b6", "CX"}},
        // The registered driver's name as the driver manager lists it, whatever blanks, tabs or
        // no-break spaces the stored name had at either end and whatever its letter case.
        {"Driver={ TVL SQLite3 };Database=a.db", "Driver=TVL SQLite3;Database=a.db", {}},
        {"Driver={\tTVL SQLite3};Database=a.db", "Driver=TVL SQLite3;Database=a.db", {}},
        {"Driver={TVL SQLite3\u00A0};Database=a.db", "Driver=TVL SQLite3;Database=a.db", {}},
        {"driver=\"\u00A0tvl sqlite3 \";database=a.db", "Driver=TVL SQLite3;Database=a.db", {}},
        // Plain paths (the SQLite provider reads "file:..." as one too), and values written in
        // braces where the builder writes them so.
        {"Provider=SQLite;Data Source=file:/q/a.db?nolock=1",
         "Provider=SQLite;Data Source={file:/q/a.db?nolock=1}",
         {}},
        {"Provider=SQLite;Data Source=file:a.db?mode=rwc", "Provider=SQLite;Data Source={file:a.db?mode=rwc}", {}},
        {"Driver={TVL SQLite3};Database=/q/a=b.db;UID= me ", "Driver=TVL SQLite3;Database={/q/a=b.db};UID=me", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<KeptConnection> kept = KeepBuilderPairs(q(c.text));
        ASSERT_TRUE(kept.isOk()) << kept.status().description().toStdString();
        EXPECT_EQ(kept->connectionString, q(c.kept));
        EXPECT_EQ(kept->leftOut, c.leftOut);
    }
}

}  // namespace

#if defined(TVL_UNTRUSTED_OPEN) && defined(TVL_MARKER_LIBRARY)
namespace {

// Runs the opening program in folder, whose library search paths start with an empty entry (the
// current folder); the marker library writes `mark` when it is loaded. Answers its output.
QString runOpen(const QString& folder, const QString& mark, const QStringList& args, int* exitCode)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(q("LD_LIBRARY_PATH"), q(":") + env.value(q("LD_LIBRARY_PATH")));
    env.insert(q("LTDL_LIBRARY_PATH"), q(":"));
    env.insert(q("TVL_MARKER_FILE"), mark);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(q(TVL_UNTRUSTED_OPEN), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

}  // namespace

// Stored strings that name the driver with blanks, a tab or a no-break space at either end, or
// name a library, opened where an empty entry of the search paths is the current folder and that
// folder holds the marker library under each of those names: the marker is never loaded (the
// strings that keep the registered name connect to the real driver). The driver manager handed
// such a name as it is does load it, which shows the marker and the search paths work.
TEST_F(UntrustedConnection, NoSpellingOfADriversNameLoadsALibraryFromTheCurrentFolder)
{
    ASSERT_TRUE(tvltest::usePrivateOdbcConfig(folder->path(),
                                              {{q("TVL SQLite3"), {{q("Driver"), q(TVL_SQLITE_ODBC_DRIVER)}}}}, {}));
    QTemporaryDir here;
    const QStringList names = {q(" TVL SQLite3 "), q("\tTVL SQLite3"),     q("TVL SQLite3\u00A0"),
                               q("TVL SQLite3"),   q("libsqlite3odbc.so"), q("TVL SQLite3\u200B")};
    for (const QString& name : names)
        for (const QString& file : {name, name + q(".so")})
            ASSERT_TRUE(QFile::copy(q(TVL_MARKER_LIBRARY), here.filePath(file))) << file.toStdString();
    const QString mark = here.filePath(q("marker-loaded"));

    const QStringList stored = {
        q("Driver={ TVL SQLite3 };Database=:memory:"),     q("Driver={\tTVL SQLite3};Database=:memory:"),
        q("Driver={TVL SQLite3\u00A0};Database=:memory:"), q("Driver= TVL SQLite3 ;Database=:memory:"),
        q("Driver=libsqlite3odbc.so;Database=:memory:"),   q("Driver={TVL SQLite3\u200B};Database=:memory:"),
        q("Driver={TVL SQLite3};Database=:memory:"),
    };
    int exitCode = 0;
    const QString told = runOpen(here.path(), mark, QStringList{q("stored")} + stored, &exitCode);
    EXPECT_EQ(exitCode, 0) << told.toStdString();
    EXPECT_FALSE(QFileInfo::exists(mark)) << "a library was loaded:\n" << told.toStdString();
    EXPECT_EQ(told.count(q(": opened")), 5) << told.toStdString();  // the registered name, kept
    EXPECT_EQ(told.count(q("refused: ")), 2) << told.toStdString();

    (void)runOpen(here.path(), mark, {q("manager"), q("Driver={ TVL SQLite3 };Database=:memory:")}, &exitCode);
    EXPECT_TRUE(QFileInfo::exists(mark)) << "the driver manager did not load the marker: the test shows nothing";
}
#endif
