// Values read as the engine stores them, on SQLite natively, SQLite through its ODBC driver and
// PostgreSQL through its ODBC driver: exact decimals with every digit and their scale, whole numbers
// in a NUMERIC column, microseconds, 30 December 1899 as a day, times alone, UTC offsets. Each is
// shown by the display rule (the grids' text), written by the workbook and kept by a saved
// recordset as sqlite3 and psql print it (psql reads each PostgreSQL value back).
#include "platform/data/Recordset.h"
#include "platform/runtime/CellText.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/xlsx/CellValue.h"
#include "tests/support/BackendDatabase.h"
#include "tests/support/CommaLocale.h"

#include <QDir>
#include <cstdio>
#include <gtest/gtest.h>

using namespace tvl;
using tvltest::Backend;

namespace {

struct Case {
    const char* what;
    const char* sqliteType;
    const char* postgresType;
    const char* literal;
    const char* sqlite;    // as sqlite3 prints the stored value; nullptr: not asked of SQLite
    const char* postgres;  // as psql prints it; nullptr: not asked of PostgreSQL
};

const Case kCases[] = {
    {"a whole number in a NUMERIC column", "NUMERIC", "numeric", "9007199254740993", "9007199254740993",
     "9007199254740993"},
    {"a whole number with trailing zeros", "NUMERIC", "numeric", "1000000000000000", "1000000000000000",
     "1000000000000000"},
    {"an exact decimal of 20 digits", "NUMERIC(30,4)", "numeric(30,4)", "9007199254740993.1234", "9007199254740994",
     "9007199254740993.1234"},
    {"an exact decimal beyond a double", "NUMERIC", "numeric", "12345678901234567890.5", "1.23456789012346e+19",
     "12345678901234567890.5"},
    {"an exact decimal keeps its scale", "DECIMAL(10,2)", "numeric(10,2)", "1.50", "1.5", "1.50"},
    {"a big integer", "BIGINT", "bigint", "9007199254740993", "9007199254740993", "9007199254740993"},
    {"microseconds", "TIMESTAMP", "timestamp", "2022-01-02 10:00:00.123456", "2022-01-02 10:00:00.123456",
     "2022-01-02 10:00:00.123456"},
    {"milliseconds", "TIMESTAMP", "timestamp", "2022-01-02 10:00:00.123", "2022-01-02 10:00:00.123",
     "2022-01-02 10:00:00.123"},
    {"30 December 1899 with a time", "DATETIME", "timestamp", "1899-12-30 14:15:16", "1899-12-30 14:15:16",
     "1899-12-30 14:15:16"},
    {"30 December 1899 alone", "DATE", "date", "1899-12-30", "1899-12-30", "1899-12-30"},
    {"a time alone", "TIME", "time", "22:48:45", "22:48:45", "22:48:45"},
    {"a time alone without seconds", "TIME", "time", "10:00", "10:00:00", "10:00:00"},
    {"a time alone with milliseconds", "TIME", "time", "12:34:56.789", "12:34:56.789", "12:34:56.789"},
    {"a time alone with microseconds", "TIME", "time", "12:34:56.789012", "12:34:56.789012", "12:34:56.789012"},
    {"a UTC offset", "DATETIME", nullptr, "2024-01-01 10:00:00+02:00", "2024-01-01 10:00:00+02:00", nullptr},
    {"no UTC offset", "DATETIME", "timestamp", "2024-01-01T10:00:00", "2024-01-01 10:00:00", "2024-01-01 10:00:00"},
};

// psql's text where the display rule writes the same value alike: a time without seconds gets
// them, a timestamp psql prints with its T as a blank.
const char* expectedOf(const Case& c, Backend backend) { return backend == Backend::Postgres ? c.postgres : c.sqlite; }

// The workbook's cell for the value holds what the grids show: a number only where the workbook
// keeps every digit, a date or time cell that shows the same, else the text.
void expectWorkbookCell(const QVariant& value, const QString& shown)
{
    const Result<xlsx::CellValue> cell = xlsx::cellValueOf(value);
    ASSERT_TRUE(cell);
    switch (cell->kind) {
    case xlsx::CellKind::Text: EXPECT_EQ(cell->text, shown); break;
    case xlsx::CellKind::Number:
        // A double's cell is the double (shown to 15 digits alike); an exact value's only within 15.
        EXPECT_EQ(cell->number, value.toDouble());
        if (value.typeId() != QMetaType::Double) {
            const std::optional<Decimal> digits = Decimal::fromText(shown);
            ASSERT_TRUE(digits) << shown.toStdString();
            EXPECT_LE(digits->significantDigits(), 15);
        }
        break;
    case xlsx::CellKind::Date: {
        const bool timeAlone =
            cell->dateStyle == xlsx::DateStyle::TimeOnly || cell->dateStyle == xlsx::DateStyle::TimeOnlyMilliseconds;
        EXPECT_EQ(timeAlone, value.typeId() == QMetaType::QTime);
        EXPECT_EQ(ShownDateText(timeAlone ? QVariant(cell->date.time()) : QVariant(cell->date)), shown);
        break;
    }
    default: ADD_FAILURE() << "no cell for " << shown.toStdString();
    }
}

class StoredValues : public ::testing::TestWithParam<Backend> {
protected:
    static void SetUpTestSuite() { suite.start(QStringLiteral("stored")); }
    static void TearDownTestSuite() { suite.stop(); }
    void SetUp() override
    {
        database = suite.database(GetParam());
        if (!database) return;
        c = Connection::create();
        const Status st = c->Open(database->connectionString(), database->user(), database->password());
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
    }
    void TearDown() override
    {
        if (c) (void)c->Close();
        database.reset();
    }

    // The one value of a query, through the connection under test.
    QVariant valueOf(const QString& sql)
    {
        Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
        EXPECT_TRUE(rs.isOk()) << sql.toStdString() << ": " << rs.status().description().toStdString();
        if (!rs || rs.value()->RecordCount() != 1) return {};
        return rs.value()->ValueAt(1, 0).value();
    }

    void expectEveryValueAsPrinted();

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
    ConnectionPtr c;
};

// Every value of the table through the connection under test: shown, in the grid, in a workbook
// and saved as sqlite3 and psql print it.
void StoredValues::expectEveryValueAsPrinted()
{
    const Backend backend = GetParam();
    int table = 0;
    for (const Case& k : kCases) {
        const char* expected = expectedOf(k, backend);
        if (!expected) continue;
        SCOPED_TRACE(k.what);
        const QString name = QStringLiteral("v%1").arg(++table);
        const QString type = QLatin1String(backend == Backend::Postgres ? k.postgresType : k.sqliteType);
        ASSERT_TRUE(database->run(QStringLiteral("CREATE TABLE %1 (v %2)").arg(name, type)));
        ASSERT_TRUE(database->run(QStringLiteral("INSERT INTO %1 VALUES ('%2')").arg(name, QLatin1String(k.literal))));
        if (backend == Backend::Postgres) {  // psql prints it so
            EXPECT_EQ(database->read(QStringLiteral("SELECT v FROM %1").arg(name)), QStringList{expected});
        }
        const QString sql = QStringLiteral("SELECT v FROM %1").arg(name);
        Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
        ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        const QVariant value = rs.value()->ValueAt(1, 0).value();
        EXPECT_EQ(CellShown(value).toString(), QLatin1String(expected)) << value.typeName();
        EXPECT_TRUE(CellAlignsRight(value)) << value.typeName();
        // The results grid's model shows it so, at the right.
        ui::RecordsetModel grid;
        ASSERT_TRUE(grid.setRecordset(rs.value()).isOk());
        EXPECT_EQ(grid.data(grid.index(0, 0), Qt::DisplayRole).toString(), QLatin1String(expected));
        EXPECT_TRUE(grid.data(grid.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        expectWorkbookCell(value, QLatin1String(expected));

        // A saved recordset reads back the same value.
        const QString path = QDir::temp().filePath(name + QStringLiteral(".json"));
        ASSERT_TRUE(rs.value()->Save(path).isOk());
        RecordsetPtr reopened = Recordset::create();
        ASSERT_TRUE(reopened->OpenFile(path).isOk());
        EXPECT_EQ(reopened->ValueAt(1, 0).value(), value);
        EXPECT_EQ(CellShown(reopened->ValueAt(1, 0).value()).toString(), QLatin1String(expected));
    }
}

TEST_P(StoredValues, EveryValueIsShownWrittenAndSavedAsTheEnginePrintsIt) { expectEveryValueAsPrinted(); }

// On a desktop whose language writes a decimal comma the drivers would write one into the numbers
// they hand over as text (PostgreSQL's NUMERIC): every value still arrives as the engine stores it.
TEST_P(StoredValues, ADecimalCommaOnTheDesktopChangesNoValue)
{
    const tvltest::CommaLocale comma;
    ASSERT_TRUE(comma.set()) << comma.error().toStdString();
    char written[8];
    std::snprintf(written, sizeof written, "%.1f", 1.5);
    ASSERT_STREQ(written, "1,5");
    expectEveryValueAsPrinted();
}

// A total the engine computed keeps its digits: a sum of exact decimals above 15 digits keeps its
// cents where the engine keeps them; a money total is the engine's text, as psql prints it.
TEST_P(StoredValues, ATotalKeepsTheDigitsTheEngineComputed)
{
    if (GetParam() != Backend::Postgres) GTEST_SKIP() << "SQLite totals decimals as doubles itself";
    ASSERT_TRUE(database->run(QStringLiteral("CREATE TABLE amounts (a numeric(20,2), m money)")));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(database->run(QStringLiteral("INSERT INTO amounts VALUES (12345678901234.56, 12345678901234.56)")));
    const QString sql = QStringLiteral("SELECT sum(a) FROM amounts");
    const QStringList printed = database->read(sql);
    ASSERT_EQ(printed, QStringList{QStringLiteral("123456789012345.60")});
    EXPECT_EQ(CellShown(valueOf(sql)).toString(), printed.value(0));
    const QString money = QStringLiteral("SELECT sum(m) FROM amounts");
    EXPECT_EQ(CellShown(valueOf(money)).toString(), database->read(money).value(0));
}

INSTANTIATE_TEST_SUITE_P(Engines, StoredValues,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const auto& info) { return tvltest::backendName(info.param); });

}  // namespace
