// Bad input: each case gives a clear error with a number and a text, leaves the connection as
// it was (closed, or open and usable) and changes no data. No file appears unless asked for.
#include "platform/data/Connection.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/Provider.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

// One refused connection string. Name labels the test instance, text has %1 replaced by a fresh
// temporary folder, and number is the expected error number, where 0 means any nonzero number is
// accepted.
struct OpenCase {
    const char* name;
    const char* text;  // %1 = a folder of the test's own
    long number;       // 0: any number
};

class BadConnectionStrings : public ::testing::TestWithParam<OpenCase> {};

// Each case opens a new connection and expects a failure that carries a number, a source and a
// description. The failure must never echo the word s3cret, must leave the connection closed and
// must leave the temporary folder without files.
TEST_P(BadConnectionStrings, AreRefusedClearlyAndCreateNothing)
{
    QTemporaryDir dir;
    const QString text = QString::fromUtf8(GetParam().text).arg(dir.path());
    ConnectionPtr c = Connection::create();
    const Status st = c->Open(text);
    ASSERT_TRUE(st.failed());
    if (GetParam().number != 0) EXPECT_EQ(st.number(), GetParam().number) << st.description().toStdString();
    EXPECT_NE(st.number(), 0);
    EXPECT_FALSE(st.source().isEmpty());
    EXPECT_FALSE(st.description().isEmpty());
    EXPECT_FALSE(st.description().contains(QLatin1String("s3cret"))) << st.description().toStdString();
    EXPECT_EQ(c->State(), adStateClosed);
    // Only files are listed, so this catches a database created by a refused open; for
    // MissingFile, the open must fail without creating missing.db.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "a file was created";
}

// The cases cover malformed syntax, missing or unknown providers, a missing file and a missing
// data source, and Driver paths, FILEDSN and SAVEFILE, which would name files on disk. The last
// two cases accept any nonzero number.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadConnectionStrings,
    ::testing::Values(
        OpenCase{"Empty", "", provider_errors::kProviderNotFound},
        OpenCase{"NoEquals", "Provider=SQLite;Data Source=%1/a.db;s3cret", data_errors::kArgumentsWrongType},
        OpenCase{"UnclosedBrace", "Provider=SQLite;Pwd={s3cret;Data Source=%1/a.db", data_errors::kArgumentsWrongType},
        OpenCase{"UnknownProvider", "Provider=Nothing.Here;Data Source=%1/a.db", provider_errors::kProviderNotFound},
        OpenCase{"NoProvider", "Data Source=%1/a.db", provider_errors::kProviderNotFound},
        OpenCase{"MissingFile", "Provider=SQLite;Data Source=%1/missing.db", 14},
        OpenCase{"NoDataSource", "Provider=SQLite;Mode=ReadWriteCreate", data_errors::kArgumentsWrongType},
        OpenCase{"UnknownMode", "Provider=SQLite;Data Source=%1/a.db;Mode=Sometimes", data_errors::kArgumentsWrongType},
        OpenCase{"DriverPath", "Driver=%1/libevil.so;Database=x", data_errors::kArgumentsWrongType},
        OpenCase{"DriverBackslashPath", "Driver={..\\evil.so};Database=x", data_errors::kArgumentsWrongType},
        OpenCase{"FileDsn", "FILEDSN=%1/x.dsn", data_errors::kArgumentsWrongType},
        OpenCase{"SaveFile", "DSN=nothing;SAVEFILE=%1/out.dsn", data_errors::kArgumentsWrongType},
        OpenCase{"UnknownDsn", "DSN=tvl-no-such-dsn;PWD=s3cret", 0},
        OpenCase{"UnregisteredDriver", "Driver={TVL No Such Driver};PWD=s3cret", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Error texts are cleared of every password given, the argument and each Password/Pwd pair,
// however short: here the passwords are words the error texts themselves hold.
TEST(ConnectionErrors, HoldNoPasswordGivenInAnyForm)
{
    // Text is the connection string, argument is the separate password passed to Open, and
    // passwords lists every secret that must appear in neither the description nor the source.
    struct {
        const char* text;
        const char* argument;
        std::vector<const char*> passwords;
    } cases[] = {
        {"Driver={TVL No Such Driver};Pwd=lib;Password=open", "file", {"lib", "open", "file"}},
        {"Driver={TVL No Such Driver};PWD=D", "", {"D"}},
        {"Provider=SQLite;Data Source=/nonexistent/x.db;Password=exist;pwd=does", "", {"exist", "does"}},
    };
    // The third case uses Password and a lower-case pwd in one string, so scrubbing must match
    // keys whatever their case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ConnectionPtr connection = Connection::create();
        // The user name me and the argument password go through Open's second and third
        // parameters, not the connection string.
        const Status st =
            connection->Open(QString::fromUtf8(c.text), QStringLiteral("me"), QString::fromUtf8(c.argument));
        ASSERT_TRUE(st.failed());
        EXPECT_FALSE(st.description().isEmpty());
        for (const char* password : c.passwords) {
            EXPECT_FALSE(st.description().contains(QLatin1String(password))) << st.description().toStdString();
            EXPECT_FALSE(st.source().contains(QLatin1String(password))) << st.source().toStdString();
        }
    }
}

// A lone surrogate in a connection string would reach a driver joined with the character after
// it or replaced, so the values it read would not be the values checked: the string is refused
// with the reason, wherever the surrogate stands, and nothing is made of it.
TEST(ConnectionStrings, ALoneSurrogateIsRefusedWithTheReasonAndMakesNothing)
{
    QTemporaryDir dir;
    // 0xD800 is a high surrogate and 0xDC00 a low one; either of them used alone is malformed
    // UTF-16.
    const QChar high(0xD800), low(0xDC00);
    const QString create = QStringLiteral(";Mode=ReadWriteCreate");
    // The surrogate sits inside a file name, at the very end, inside a braced driver name, inside
    // a braced password and at the very start. The expected reason names the code point, and the
    // last case also gives its position counted from 1.
    const struct {
        QString text;
        const char* reason;
    } cases[] = {
        {QStringLiteral("Provider=SQLite;Data Source=%1/a").arg(dir.path()) + high + QStringLiteral(".db") + create,
         "U+D800"},
        {QStringLiteral("Provider=SQLite;Data Source=%1/a.db").arg(dir.path()) + create + high, "U+D800"},
        {QStringLiteral("Driver={TVL SQLite3") + low + QStringLiteral("};Database=%1/b.db").arg(dir.path()), "U+DC00"},
        {QStringLiteral("DSN=x;PWD={s3cret") + high + QStringLiteral("}};Database=y}"), "U+D800"},
        {high + QStringLiteral("Provider=SQLite;Data Source=%1/c.db").arg(dir.path()) + create,
         "lone surrogate, U+D800, at character 1"},
    };
    for (const auto& c : cases) {
        ConnectionPtr connection = Connection::create();
        const Status st = connection->Open(c.text);
        ASSERT_TRUE(st.failed()) << c.reason;
        EXPECT_EQ(st.number(), data_errors::kArgumentsWrongType);
        EXPECT_TRUE(st.description().contains(QLatin1String("not well-formed Unicode")));
        EXPECT_TRUE(st.description().contains(QLatin1String(c.reason))) << st.description().toStdString();
        EXPECT_FALSE(st.description().contains(QLatin1String("s3cret"))) << st.description().toStdString();
        EXPECT_EQ(connection->State(), adStateClosed);
    }
    // AllEntries with NoDotAndDotDot also catches a folder that any of the refused strings might
    // have made.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // A pair of surrogates is one character, and a name may hold it.
    ConnectionPtr made = Connection::create();
    // A high surrogate followed by a low one forms one valid character. Used as the whole file
    // name, it must be accepted, and a file by exactly that name must appear.
    const QString pair = QString(high) + low;
    EXPECT_TRUE(made->Open(QStringLiteral("Provider=SQLite;Data Source=%1/").arg(dir.path()) + pair + create).isOk());
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/") + pair));
}

TEST(ConnectionFiles, AFileIsCreatedOnlyWhenAskedFor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.db"));
    ConnectionPtr c = Connection::create();
    // Without Mode=ReadWriteCreate, an absent file makes Open fail and no file is made; with it,
    // the same path is created.
    EXPECT_TRUE(c->Open(QStringLiteral("Provider=SQLite;Data Source=%1").arg(path)).failed());
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(c->Open(QStringLiteral("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate").arg(path)).isOk());
    EXPECT_TRUE(QFile::exists(path));
}

TEST(ConnectionFiles, AFileThatIsNotADatabaseFailsAtOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.db"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of x give a file that exists but is not a database, so the error must come from
    // Open itself and not from a later statement.
    f.write(QByteArray(4096, 'x'));
    f.close();
    ConnectionPtr c = Connection::create();
    const Status st = c->Open(QStringLiteral("Provider=SQLite;Data Source=%1").arg(path));
    EXPECT_TRUE(st.failed());
    EXPECT_EQ(st.number(), 26);  // SQLITE_NOTADB
    EXPECT_EQ(c->State(), adStateClosed);
}

TEST(ConnectionState, PasswordsNeverShowInTheReportedString)
{
    ConnectionPtr c = Connection::create();
    ASSERT_TRUE(
        c
            ->SetConnectionString(QStringLiteral(
                "Provider=SQLite;Data Source=x.db;Persist Security Info=True;Password=s3cret;pwd={a;b};User ID=me"))
            .isOk());
    // Both the plain Password pair and the braced pwd pair holding a semicolon are dropped, even
    // with Persist Security Info set to True, while the other pairs keep their order.
    EXPECT_EQ(c->ConnectionString(),
              QStringLiteral("Provider=SQLite;Data Source=x.db;Persist Security Info=True;User ID=me"));
}

TEST(ConnectionState, ReadOnlyModeRefusesChangesAndKeepsData)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ro.db"));
    ConnectionPtr w = Connection::create();
    // The writer creates the table and one row, then closes before the read-only connection opens
    // the same file.
    ASSERT_TRUE(w->Open(QStringLiteral("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate").arg(path)).isOk());
    ASSERT_TRUE(w->Execute(QStringLiteral("CREATE TABLE t (a int)")).isOk());
    ASSERT_TRUE(w->Execute(QStringLiteral("INSERT INTO t VALUES (1)")).isOk());
    (void)w->Close();
    ConnectionPtr r = Connection::create();
    ASSERT_TRUE(r->Open(QStringLiteral("Provider=SQLite;Data Source=%1;Mode=ReadOnly").arg(path)).isOk());
    // The delete must fail with a description, and the count read afterwards must still be 1,
    // which shows the row survived.
    const Status st = r->Execute(QStringLiteral("DELETE FROM t"));
    EXPECT_TRUE(st.failed());
    EXPECT_FALSE(st.description().isEmpty());
    Result<RecordsetPtr> rs = r->ExecuteQuery(QStringLiteral("SELECT count(*) AS n FROM t"));
    ASSERT_TRUE(rs.isOk());
    (void)rs.value()->MoveFirst();
    EXPECT_EQ(rs.value()->Value(QStringLiteral("n")).toInt(), 1);
}

// Text is the string to parse, key is the name to look up, and value is what that lookup must
// return.
struct ParseCase {
    const char* text;
    const char* key;
    const char* value;
};

class ConnectionStringValues : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ConnectionStringValues, AreReadAsWritten)
{
    Result<ConnectionString> cs = ConnectionString::parse(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(cs.isOk()) << cs.status().description().toStdString();
    // Key lookup ignores case, as the keys data source and DRIVER show against the written forms.
    EXPECT_EQ(cs.value().value(QString::fromUtf8(GetParam().key)), QString::fromUtf8(GetParam().value));
}

// The forms cover spaces around keys and values being trimmed, braces with }} as an escaped brace,
// double quotes with a doubled quote, a repeated key where the last value wins, and single quotes
// keeping inner semicolons and equals signs.
INSTANTIATE_TEST_SUITE_P(
    Forms, ConnectionStringValues,
    ::testing::Values(ParseCase{"Provider=SQLite; Data Source = my file.db ;", "data source", "my file.db"},
                      ParseCase{"Driver={SQLite3 ODBC};Database=x", "DRIVER", "SQLite3 ODBC"},
                      ParseCase{"PWD={a;b}}c};UID=u", "pwd", "a;b}c"},
                      ParseCase{"Data Source=\"C:x;y\"\"z\";A=1", "Data Source", "C:x;y\"z"},
                      ParseCase{"A=1;A=2", "a", "2"},
                      ParseCase{"Extended Properties='x=1;y=2'", "Extended Properties", "x=1;y=2"}));

TEST(ConnectionStringValues, RoundTripThroughTheReportedForm)
{
    // A semicolon inside braces, surrounding spaces and an escaped closing brace must survive
    // toString and a second parse, shown for Driver and Name.
    Result<ConnectionString> cs = ConnectionString::parse(QStringLiteral("Driver={A;B};Database= x ;Name={}}}"));
    ASSERT_TRUE(cs.isOk());
    Result<ConnectionString> again = ConnectionString::parse(cs.value().toString());
    ASSERT_TRUE(again.isOk());
    EXPECT_EQ(again.value().value(QStringLiteral("Driver")), QStringLiteral("A;B"));
    EXPECT_EQ(again.value().value(QStringLiteral("Name")), QStringLiteral("}"));
}

}  // namespace
