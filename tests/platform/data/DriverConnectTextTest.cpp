// What SQLDriverConnect is given: values as the driver a string reaches reads them. The SQLite
// and PostgreSQL drivers read a value up to the next ';' as it stands, so their values go as they
// are (PostgreSQL's password braced, which that driver takes off); a value they cannot be given
// is refused naming its key; any other driver gets the usual braced form. A registered driver's
// name goes as the driver manager lists it. (Reaching a database so named: backends/PostgresNames.)
#include "platform/data/odbc/DriverConnectText.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class DriverConnectText : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        ASSERT_TRUE(tvltest::usePrivateOdbcConfig(folder->path(),
                                                  {{q("TVL SQLite3"), {{q("Driver"), q("/x/libsqlite3odbc.so")}}},
                                                   {q("TVL PostgreSQL"), {{q("Driver"), q("/x/psqlodbcw.so")}}},
                                                   {q("TVL Other"), {{q("Driver"), q("/x/libotherodbc.so")}}}},
                                                  {{q("TVL PG"), {{q("Driver"), q("TVL PostgreSQL")}}}}));
    }
    static void TearDownTestSuite() { delete folder; }
    static QTemporaryDir* folder;
};
QTemporaryDir* DriverConnectText::folder = nullptr;

TEST_F(DriverConnectText, ValuesGoAsTheDriverReadsThem)
{
    struct Case {
        const char* string;
        const char* text;
    };
    const Case cases[] = {
        // PostgreSQL: as they stand, the password in braces.
        {"Driver={TVL PostgreSQL};Server=h;Database={ a=b };UID={u'v\"};PWD=p+w%41",
         "Driver=TVL PostgreSQL;Server=h;Database= a=b ;UID=u'v\";PWD={p+w%41};"},
        {"DSN=TVL PG;Database={x}}y};PWD={a;b}}c}", "DSN=TVL PG;Database=x}y;PWD={a;b}}c};"},
        {"Driver={ tvl postgresql };Database=sales", "Driver=TVL PostgreSQL;Database=sales;"},
        // The settings it runs on connecting, braced as the password is: ';' and braces reach it.
        {"DSN=TVL PG;ConnSettings={SET a=1;SET b='{y}}'};A6=x+y;pqopt={sslmode=disable}",
         "DSN=TVL PG;ConnSettings={SET a=1;SET b='{y}}'};A6={x+y};pqopt={sslmode=disable};"},
        // SQLite: as they stand (its driver keeps braces).
        {"Driver={TVL SQLite3};Database={ /q/a=b.db}", "Driver=TVL SQLite3;Database= /q/a=b.db;"},
        // Any other driver: braced where needed.
        {"Driver={TVL Other};Database={ a=b };PWD=p+w", "Driver=TVL Other;Database={ a=b };PWD=p+w;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.string);
        const Result<ConnectionString> cs = ConnectionString::parse(q(c.string));
        ASSERT_TRUE(cs.isOk());
        const Result<QString> text = odbc::DriverConnectText(cs.value());
        ASSERT_TRUE(text.isOk()) << text.status().description().toStdString();
        EXPECT_EQ(text.value(), q(c.text));
    }
}

TEST_F(DriverConnectText, AValueTheDriverCannotBeGivenIsRefusedNamingItsKey)
{
    struct Case {
        const char* string;
        const char* why;
    };
    const Case cases[] = {
        {"Driver={TVL PostgreSQL};Database={a;b}", "The value of Database cannot be given to the PostgreSQL ODBC "
                                                   "driver: it holds ';'."},
        {"DSN=TVL PG;UID={{admin}}}", "The value of UID cannot be given to the PostgreSQL ODBC driver: it begins "
                                      "with '{'."},
        {"Driver={TVL SQLite3};Database={{a}}DRIVER=evil}", "The value of Database cannot be given to the SQLite "
                                                            "ODBC driver: it begins with '{'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.string);
        const Result<QString> text = odbc::DriverConnectText(ConnectionString::parse(q(c.string)).value());
        ASSERT_FALSE(text.isOk()) << text.value().toStdString();
        EXPECT_TRUE(text.status().description().startsWith(q(c.why))) << text.status().description().toStdString();
    }
    // The usual form carries both, braced.
    const Result<QString> other =
        odbc::DriverConnectText(ConnectionString::parse(q("Driver={TVL Other};Database={{a;b}}DRIVER=evil}")).value());
    ASSERT_TRUE(other.isOk());
    EXPECT_EQ(other.value(), q("Driver=TVL Other;Database={{a;b}}DRIVER=evil};"));
}

}  // namespace
