// A connection string from a file the user did not seal keeps only the pairs the connection
// builder writes; a key that loads code or runs statements refuses the whole string, named as the
// text wrote it, in any letter case, braced, repeated or behind a data source name.
#include "platform/data/UntrustedConnection.h"

#include "TestSupport.h"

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
        ASSERT_TRUE(tvltest::usePrivateOdbcConfig(folder->path(), {{q("TVL SQLite3"), {{q("Driver"), q("/x/lib.so")}}}},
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
