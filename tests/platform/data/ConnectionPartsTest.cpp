// Connection strings built from a builder's parts and read back into them: only the forms the
// data layer opens, values quoted where they need it, never a password in the text.
#include "platform/data/Connection.h"
#include "platform/data/ConnectionParts.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace tvl;

namespace {

// Parts for a SQLite file; only the kind and the file are given.
ConnectionParts sqlite(const QString& file) { return ConnectionParts{ConnectionKind::Sqlite, file}; }

ConnectionParts driver(const QString& name)
{
    ConnectionParts p;
    p.kind = ConnectionKind::OdbcDriver;
    p.driver = name;
    return p;
}

ConnectionParts dsn(const QString& name)
{
    ConnectionParts p;
    p.kind = ConnectionKind::OdbcDsn;
    p.dsn = name;
    return p;
}

// Takes the parts by value and replaces their extra pairs rather than adding to them, so each case
// below carries only the pairs it lists.
ConnectionParts with(ConnectionParts p, std::vector<ConnectionString::Pair> extra)
{
    p.extra = std::move(extra);
    return p;
}

struct BuildCase {
    const char* name;
    ConnectionParts parts;
    const char* text;      // the built string, or nullptr for a refusal
    const char* mentions;  // a refusal's description holds this
};

std::ostream& operator<<(std::ostream& os, const BuildCase& c) { return os << c.name; }

// Parts with every box filled. The password holds ';' and braces, so a quoting slip would show.
// DriverAlwaysBraced expects the trailing pair with an empty name and value to be left out of the
// built string, along with the password.
ConnectionParts full()
{
    ConnectionParts p = driver(QStringLiteral("PostgreSQL Unicode"));
    p.server = QStringLiteral("db.example");
    p.database = QStringLiteral("sales");
    p.user = QStringLiteral("ann");
    p.password = QStringLiteral("s3cret;{x}");
    p.extra = {{QStringLiteral("Port"), QStringLiteral("5433")}, {QStringLiteral(""), QStringLiteral("")}};
    return p;
}

class Build : public ::testing::TestWithParam<BuildCase> {};

// A case with text must build exactly that string. A case without text must be refused, and its
// description is checked by substring, so the wording around the named part may change.
TEST_P(Build, WritesOnlyAcceptedFormsOrNamesThePartToMend)
{
    const BuildCase& c = GetParam();
    const Result<QString> built = BuildConnectionString(c.parts);
    if (c.text) {
        ASSERT_TRUE(built.isOk()) << built.status().description().toStdString();
        EXPECT_EQ(built.value().toStdString(), c.text);
        return;
    }
    ASSERT_FALSE(built.isOk()) << built.value().toStdString();
    // Every build refusal in the table carries 3001, whatever part it names.
    EXPECT_EQ(built.status().number(), 3001);
    EXPECT_TRUE(built.status().description().contains(QString::fromUtf8(c.mentions)))
        << built.status().description().toStdString();
}

// Values holding ';', braces, a quote or a blank at an end are braced, and a '}' inside is
// doubled: "/data/a;b {c}.db" becomes "{/data/a;b {c}}.db}". Names are compared without regard to
// case, so "port" after "Port" is a repeat and "data source" clashes with the file box.
INSTANTIATE_TEST_SUITE_P(
    Cases, Build,
    ::testing::Values(
        BuildCase{"SqliteFile", sqlite("/data/Sample.db"), "Provider=SQLite;Data Source=/data/Sample.db", nullptr},
        BuildCase{"SqliteFileWithSemicolonAndBraces", sqlite("/data/a;b {c}.db"),
                  "Provider=SQLite;Data Source={/data/a;b {c}}.db}", nullptr},
        BuildCase{"SqliteFileWithBlankAtEnd", sqlite("/data/a.db "), "Provider=SQLite;Data Source={/data/a.db }",
                  nullptr},
        BuildCase{"SqliteMode", with(sqlite("/d/a.db"), {{"Mode", "ReadOnly"}}),
                  "Provider=SQLite;Data Source=/d/a.db;Mode=ReadOnly", nullptr},
        BuildCase{"SqliteNoFile", sqlite(""), nullptr, "database file"},
        BuildCase{"DriverAlwaysBraced", full(),
                  "Driver={PostgreSQL Unicode};Server=db.example;Database=sales;UID=ann;Port=5433", nullptr},
        BuildCase{"DsnOnly", dsn("Sales DB"), "DSN=Sales DB", nullptr},
        BuildCase{"ValueWithSemicolon", with(dsn("x"), {{"Options", "a=1;b={2}"}}), "DSN=x;Options={a=1;b={2}}}",
                  nullptr},
        BuildCase{"ValueWithQuote", with(dsn("x"), {{"Note", "it's"}}), "DSN=x;Note={it's}", nullptr},
        BuildCase{"NoDsn", dsn(" "), nullptr, "data source"}, BuildCase{"NoDriver", driver(""), nullptr, "driver"},
        BuildCase{"DriverPath", driver("/usr/lib/evil.so"), nullptr, "not a file path"},
        BuildCase{"DriverBackslashPath", driver("..\\evil.so"), nullptr, "not a file path"},
        BuildCase{"FileDsn", with(dsn("x"), {{"FileDSN", "/tmp/a.dsn"}}), nullptr, "FILEDSN is not accepted"},
        BuildCase{"SaveFile", with(driver("D"), {{"SAVEFILE", "/tmp/a.dsn"}}), nullptr, "SAVEFILE is not accepted"},
        BuildCase{"PasswordAmongOthers", with(dsn("x"), {{"Pwd", "s3cret"}}), nullptr, "Password box"},
        BuildCase{"SqlitePassword", with(sqlite("/d/a.db"), {{"Password", "s3cret"}}), nullptr, "Password box"},
        BuildCase{"ProviderAmongOthers", with(dsn("x"), {{"Provider", "Other"}}), nullptr, "own box"},
        BuildCase{"DriverBesideDsn", with(dsn("x"), {{"Driver", "D"}}), nullptr, "own box"},
        BuildCase{"UserAmongOthers", with(dsn("x"), {{"User ID", "bob"}}), nullptr, "own box"},
        BuildCase{"DataSourceAmongSqliteOthers", with(sqlite("/d/a.db"), {{"data source", "/e.db"}}), nullptr,
                  "own box"},
        BuildCase{"NameWithSemicolon", with(dsn("x"), {{"a;b", "1"}}), nullptr, "cannot hold"},
        BuildCase{"NameWithEquals", with(dsn("x"), {{"a=b", "1"}}), nullptr, "cannot hold"},
        BuildCase{"ValueWithoutName", with(dsn("x"), {{" ", "1"}}), nullptr, "no name"},
        BuildCase{"NameTwice", with(dsn("x"), {{"Port", "1"}, {"port", "2"}}), nullptr, "given twice"}),
    [](const auto& info) { return std::string(info.param.name); });

// The built string leaves the password out. The caller puts it back as PWD, and reading must
// return every box and pair, so that building again yields the same text.
TEST(ReadConnectionParts, GivesBackWhatWasBuiltWithThePasswordBeside)
{
    ConnectionParts p = full();
    p.extra = {{QStringLiteral("Options"), QStringLiteral("a=1;b={2}")},
               {QStringLiteral("Port"), QStringLiteral("5433")}};
    const Result<QString> built = BuildConnectionString(p);
    ASSERT_TRUE(built.isOk());
    EXPECT_FALSE(built.value().contains(QLatin1String("s3cret")));

    // "{s3cret;{x}}}" reads back as "s3cret;{x}": the outer braces are dropped and the doubled '}'
    // becomes one.
    const Result<ConnectionParts> read = ReadConnectionParts(built.value() + QStringLiteral(";PWD={s3cret;{x}}}"));
    ASSERT_TRUE(read.isOk());
    const ConnectionParts& r = read.value();
    EXPECT_EQ(r.kind, ConnectionKind::OdbcDriver);
    EXPECT_EQ(r.driver, p.driver);
    EXPECT_EQ(r.server, p.server);
    EXPECT_EQ(r.database, p.database);
    EXPECT_EQ(r.user, p.user);
    EXPECT_EQ(r.password, p.password);
    // Server, Database and UID go back to their own fields, so only Options and Port stay as extra
    // pairs, in the order they were written.
    ASSERT_EQ(r.extra.size(), 2u);
    EXPECT_EQ(r.extra[0].value, QStringLiteral("a=1;b={2}"));
    EXPECT_EQ(BuildConnectionString(r).value(), built.value());
}

struct ReadCase {
    const char* name;
    const char* text;
    ConnectionKind kind;
    const char* main;  // file, DSN or driver
    long failure;      // 0: reads
};

std::ostream& operator<<(std::ostream& os, const ReadCase& c) { return os << c.name; }

class Read : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Read, TakesEveryFormTheDataLayerOpens)
{
    const ReadCase& c = GetParam();
    const Result<ConnectionParts> read = ReadConnectionParts(QString::fromUtf8(c.text));
    // Refusals are matched by number. Whatever the description says, it must not echo the password
    // from the text.
    if (c.failure) {
        ASSERT_FALSE(read.isOk());
        EXPECT_EQ(read.status().number(), c.failure);
        EXPECT_FALSE(read.status().description().contains(QLatin1String("s3cret")));
        return;
    }
    ASSERT_TRUE(read.isOk()) << read.status().description().toStdString();
    EXPECT_EQ(read->kind, c.kind);
    // The field compared depends on the kind: the file for SQLite, the DSN name for a data source,
    // otherwise the driver name.
    const QString main = c.kind == ConnectionKind::Sqlite    ? read->file
                         : c.kind == ConnectionKind::OdbcDsn ? read->dsn
                                                             : read->driver;
    EXPECT_EQ(main.toStdString(), c.main);
}

// An empty string reads as SQLite with no file. Provider=ODBC without DSN or Driver reads as a
// driver connection with an empty driver. A missing or unknown provider gives 3706, and an
// unclosed brace gives 3001.
INSTANTIATE_TEST_SUITE_P(
    Cases, Read,
    ::testing::Values(
        ReadCase{"Empty", "", ConnectionKind::Sqlite, "", 0},
        ReadCase{"Sqlite", "provider=sqlite;data source={/d/a;b.db}", ConnectionKind::Sqlite, "/d/a;b.db", 0},
        ReadCase{"Dsn", "Provider=ODBC;DSN=Sales;UID=ann", ConnectionKind::OdbcDsn, "Sales", 0},
        ReadCase{"Driver", "DRIVER={SQLite3};Database=/d/a.db", ConnectionKind::OdbcDriver, "SQLite3", 0},
        ReadCase{"OdbcWithoutSource", "Provider=ODBC;Server=x", ConnectionKind::OdbcDriver, "", 0},
        ReadCase{"OtherProvider", "Provider=Other.Engine;Data Source=x", ConnectionKind::Sqlite, "", 3706},
        ReadCase{"NoProvider", "Data Source=x", ConnectionKind::Sqlite, "", 3706},
        ReadCase{"Unparsable", "DSN=x;PWD={s3cret", ConnectionKind::Sqlite, "", 3001}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreateSqliteFile, MakesAnEmptyDatabaseAndNeverReplacesAFile)
{
    QTemporaryDir dir;
    // A name holding ';' and braces checks that the built string quotes the path so that
    // Connection::Open reaches the file just made.
    const QString fresh = dir.filePath(QStringLiteral("new;{odd}.db"));
    ASSERT_TRUE(CreateSqliteFile(fresh).isOk());
    ASSERT_TRUE(QFileInfo::exists(fresh));
    ConnectionPtr c = Connection::create();
    EXPECT_TRUE(c->Open(BuildConnectionString(sqlite(fresh)).value()).isOk());

    const QString existing = dir.filePath(QStringLiteral("text.txt"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    // On an existing file the call still succeeds, but the bytes are left as they were.
    EXPECT_TRUE(CreateSqliteFile(existing).isOk());
    QFile again(existing);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("keep me"));

    // The call fails when the folder in the path does not exist.
    EXPECT_TRUE(CreateSqliteFile(dir.filePath(QStringLiteral("no/such/folder/a.db"))).failed());
}

}  // namespace
