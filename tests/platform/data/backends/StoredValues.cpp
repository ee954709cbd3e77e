// Values read as the engine stores them, on SQLite natively, SQLite through its ODBC driver and
// PostgreSQL through its ODBC driver: exact decimals with every digit and their scale, whole numbers
// in a NUMERIC column, microseconds, 30 December 1899 as a day, times alone, UTC offsets. Each is
// shown by the display rule (the grids' text), written by the workbook and kept by a saved
// recordset as sqlite3 and psql print it (psql reads each PostgreSQL value back).
//
// Then every kind: each declared type of SQLite holding a value of every storage class, read on
// both SQLite paths alike (each value by its storage class, never converted to the declared
// type), and each type of PostgreSQL with its extremes; every cell shown as sqlite3 or psql prints
// it and its workbook cell keeping it.
#include "platform/data/Recordset.h"
#include "platform/runtime/CellText.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/xlsx/CellValue.h"
#include "tests/support/BackendDatabase.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/StringPrinting.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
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
void expectWorkbookCell(const QVariant& value, const QString& shown, ValueSpelling spelling = ValueSpelling::Standard)
{
    const Result<xlsx::CellValue> cell = xlsx::cellValueOf(value, spelling);
    ASSERT_TRUE(cell);
    switch (cell->kind) {
    case xlsx::CellKind::Text: EXPECT_EQ(cell->text, shown); break;
    case xlsx::CellKind::Number:
        // A double's cell is the double (shown to 15 digits alike); an exact value's only within 15,
        // the number it shows.
        if (value.typeId() == QMetaType::Double) {
            if (std::isnan(value.toDouble()))
                EXPECT_TRUE(std::isnan(cell->number));
            else
                EXPECT_EQ(cell->number, value.toDouble());
        } else {
            const std::optional<Decimal> digits = Decimal::fromText(shown);
            ASSERT_TRUE(digits) << shown.toStdString();
            EXPECT_LE(digits->significantDigits(), 15);
            bool read = false;
            EXPECT_EQ(cell->number, shown.toDouble(&read)) << shown.toStdString();
            EXPECT_TRUE(read) << shown.toStdString();
        }
        break;
    case xlsx::CellKind::Boolean: EXPECT_EQ(QLatin1String(cell->number != 0 ? "True" : "False"), shown); break;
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

// ---- every kind ----

// SQLite's declared types, each holding a value of every storage class and its extremes.
const char* const kSqliteTypes[] = {"INTEGER",       "REAL",     "TEXT", "BLOB",     "NUMERIC",
                                    "DECIMAL(10,2)", "BOOLEAN",  "DATE", "DATETIME", "TIMESTAMP",
                                    "TIME",          "CURRENCY", ""};
const char* const kSqliteLiterals[] = {"1",
                                       "-1",
                                       "0",
                                       "2024",
                                       "9223372036854775807",
                                       "-9223372036854775808",  // integer
                                       "3.5",
                                       "0.30000000000000004",
                                       "1e308",
                                       "2459581.5",
                                       "-0.0",
                                       "9e999",
                                       "-9e999",
                                       "5e-324",  // real
                                       "'abc'",
                                       "'2024-01-31'",
                                       "'2024-01-31T10:00:00'",
                                       "'12:00'",
                                       "'NaN'",
                                       "'0x1A'",
                                       "'  5'",
                                       "'true'",
                                       "''",  // text
                                       "x'00FF'",
                                       "x'31'",
                                       "x''",  // blob
                                       "NULL"};

// The lines a program prints, or fails the test.
QStringList printedLines(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    const bool finished = p.waitForFinished(60000);
    EXPECT_TRUE(finished && p.exitCode() == 0)
        << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    while (out.endsWith(u'\n')) out.chop(1);
    return out.split(u'\n');
}

// What the display rule shows of a value that sqlite3 prints so (a blob as its quote(), X'00FF'),
// of the storage class `kind`, in a column of the declared type: the print itself, but a REAL
// without the ".0" sqlite3 gives a whole one (3.0 shows 3, 1.0e+308 1e+308, 0.0 0); in a BOOLEAN
// column 0, 1 and -1 (this system's True) and the texts true and false as False and True; in a
// column of a date type an ISO date and time with a blank for its T, and in a TIME column a time
// without seconds with them.
QString sqliteShown(const QString& kind, const QString& printed, const QString& declared)
{
    QString shown = printed;
    if (kind == QLatin1String("real")) shown.replace(QRegularExpression(QStringLiteral("\\.0(?=e|$)")), QString());
    if (declared == QLatin1String("BOOLEAN")) {
        const bool integer = kind == QLatin1String("integer");
        if (integer && (printed == QLatin1String("1") || printed == QLatin1String("-1"))) return QStringLiteral("True");
        if (integer && printed == QLatin1String("0")) return QStringLiteral("False");
        if (kind == QLatin1String("text") && (printed == QLatin1String("true") || printed == QLatin1String("false")))
            return printed == QLatin1String("true") ? QStringLiteral("True") : QStringLiteral("False");
    }
    const bool dateType = declared.startsWith(QLatin1String("DATE")) || declared.startsWith(QLatin1String("TIME"));
    if (dateType && kind == QLatin1String("text")) {
        shown.replace(QRegularExpression(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d)T")), QStringLiteral("\\1 "));
        if (declared == QLatin1String("TIME"))
            shown.replace(QRegularExpression(QStringLiteral("^(\\d\\d:\\d\\d)$")), QStringLiteral("\\1:00"));
    }
    return shown;
}

// Whether two reads of one stored value are the same value: alike in type and value, a double
// with every digit (but without the sign of a zero, which SQLite writes as 0.0 through its driver:
// sqlite3 prints neither).
bool sameValue(const QVariant& native, const QVariant& other)
{
    if (native.typeId() == QMetaType::Double && other.typeId() == QMetaType::Double)
        return native.toDouble() == other.toDouble();
    return native.typeId() == other.typeId() && native == other;
}

// Each table's cells and whether they are shown as the judge prints them, at the alignment of their
// kind, and written to a workbook keeping them; the rows of each table as the recordset holds them.
void expectShown(const RecordsetPtr& rs, const QStringList& expected, const QString& what)
{
    ASSERT_EQ(rs->RecordCount(), expected.size()) << what.toStdString();
    ui::RecordsetModel grid;
    ASSERT_TRUE(grid.setRecordset(rs).isOk());
    for (int r = 0; r < expected.size(); ++r) {
        const QVariant value = rs->ValueAt(r + 1, 0).value();
        const QString where =
            QStringLiteral("%1, row %2 (%3)").arg(what).arg(r + 1).arg(QLatin1String(value.typeName()));
        EXPECT_EQ(grid.data(grid.index(r, 0), Qt::DisplayRole).toString(), expected[r]) << where.toStdString();
        EXPECT_EQ(CellShown(value, rs->Spelling()).toString(), expected[r]) << where.toStdString();
        if (!value.isNull()) expectWorkbookCell(value, expected[r], rs->Spelling());
    }
}

// SQLite's declared types on both of its paths.
class SqliteKinds : public StoredValues {};

TEST_P(SqliteKinds, EveryDeclaredTypeHoldsEveryStorageClassAsStored)
{
    QStringList made, reads;
    for (size_t t = 0; t < std::size(kSqliteTypes); ++t) {
        const QString table = QStringLiteral("k%1").arg(t);
        made << QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, v %2)").arg(table, kSqliteTypes[t]);
        QStringList rows;
        for (const char* literal : kSqliteLiterals) rows << QStringLiteral("(%1)").arg(QLatin1String(literal));
        made << QStringLiteral("INSERT INTO %1 (v) VALUES %2").arg(table, rows.join(QStringLiteral(", ")));
        reads << QStringLiteral("SELECT typeof(v), CASE typeof(v) WHEN 'blob' THEN quote(v) ELSE CAST(v AS TEXT) END "
                                "FROM %1 ORDER BY id;")
                     .arg(table);
    }
    for (const QString& sql : made) ASSERT_TRUE(database->run(sql));
    // sqlite3 prints each value: its storage class and its text.
    const QStringList printed =
        printedLines(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), database->file(), reads.join(u' ')});
    ASSERT_EQ(printed.size(), qsizetype(std::size(kSqliteTypes) * std::size(kSqliteLiterals)));
    ConnectionPtr native = Connection::create();
    ASSERT_TRUE(native->Open(QStringLiteral("Provider=SQLite;Data Source=%1").arg(database->file())).isOk());
    for (size_t t = 0; t < std::size(kSqliteTypes); ++t) {
        const QString declared = QLatin1String(kSqliteTypes[t]);
        const QString sql = QStringLiteral("SELECT v, id + 0 AS n FROM k%1 ORDER BY id").arg(t);
        Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
        Result<RecordsetPtr> stored = native->ExecuteQuery(sql);
        ASSERT_TRUE(rs.isOk() && stored.isOk()) << rs.status().description().toStdString();
        EXPECT_EQ(rs.value()->Spelling(), ValueSpelling::Sqlite);
        QStringList expected;
        for (size_t r = 0; r < std::size(kSqliteLiterals); ++r) {
            const QString line = printed[qsizetype(t * std::size(kSqliteLiterals) + r)];
            const QString kind = line.section(u'|', 0, 0);
            expected << (kind == QLatin1String("null") ? QString()
                                                       : sqliteShown(kind, line.section(u'|', 1), declared));
            // Both paths read the value alike: by its storage class, whatever the declared type.
            const QVariant value = rs.value()->ValueAt(long(r) + 1, 0).value();
            const QVariant asStored = stored.value()->ValueAt(long(r) + 1, 0).value();
            EXPECT_TRUE(sameValue(asStored, value))
                << declared.toStdString() << " " << kSqliteLiterals[r] << ": " << asStored.typeName() << " "
                << CellShown(asStored).toString().toStdString() << " read as " << value.typeName() << " "
                << CellShown(value).toString().toStdString();
            // An expression's values keep their own class.
            EXPECT_EQ(rs.value()->ValueAt(long(r) + 1, 1).value(), QVariant(qlonglong(r + 1)));
        }
        expectShown(rs.value(), expected, declared.isEmpty() ? QStringLiteral("no type") : declared);
        // A saved recordset reads back every value as it was read.
        const QString path = QDir::temp().filePath(QStringLiteral("k%1.json").arg(t));
        ASSERT_TRUE(rs.value()->Save(path).isOk());
        RecordsetPtr reopened = Recordset::create();
        ASSERT_TRUE(reopened->OpenFile(path).isOk()) << declared.toStdString();
        for (size_t r = 0; r < std::size(kSqliteLiterals); ++r) {
            const QVariant value = rs.value()->ValueAt(long(r) + 1, 0).value();
            const QVariant again = reopened->ValueAt(long(r) + 1, 0).value();
            EXPECT_TRUE(again.typeId() == value.typeId() && CellShown(again) == CellShown(value))
                << declared.toStdString() << " " << kSqliteLiterals[r] << ": " << value.typeName() << " reopened as "
                << again.typeName() << " " << CellShown(again).toString().toStdString();
        }
    }
}

// Through SQLite's driver a query runs inside another that writes each real with every digit:
// whatever its shape, its rows are the query's, in its order, each value as the native provider
// reads it; a query that cannot stand inside another (a PRAGMA, an INSERT ... RETURNING) runs as it
// is, once.
TEST_P(SqliteKinds, RealsKeepEveryDigitWhateverTheQuerysShape)
{
    for (const char* made :
         {"CREATE TABLE t (id INTEGER PRIMARY KEY, r REAL, x)", "CREATE TABLE tvl_rows (id INTEGER, r REAL)",
          "INSERT INTO t VALUES (1, 0.30000000000000004, 'abc'), (2, 1.0000000000000002, 7), "
          "(3, 9007199254740993.0, X'00FF'), (4, 1e308, 0.30000000000000004), (5, 3.0, -0.0), (6, 9e999, 'x1'), "
          "(7, -9e999, NULL), (8, -0.0, 2.5e-5), (9, 1.7976931348623157e308, 5e-324), "
          "(10, 1.2345678901234567e-300, 123456789012345678.0)",
          "INSERT INTO tvl_rows SELECT id, r FROM t"})
        ASSERT_TRUE(database->run(QLatin1String(made)));
    ConnectionPtr native = Connection::create();
    ASSERT_TRUE(native->Open(QStringLiteral("Provider=SQLite;Data Source=%1").arg(database->file())).isOk());
    const struct {
        const char* sql;
        bool changes;  // not inside another, and run once: its reals as the driver writes them
    } queries[] = {
        {"WITH n AS (SELECT id, r, r AS q, x FROM t) SELECT id, r, r, q, x FROM n ORDER BY id DESC -- last first",
         false},
        {"SELECT id, r * 1, r + 0, x FROM t ORDER BY r DESC, id LIMIT 6 OFFSET 2", false},
        {"SELECT id, r FROM t UNION ALL SELECT id + 10, r FROM tvl_rows ORDER BY 1 DESC", false},
        {"WITH v (a, b) AS (VALUES (1, 0.1 + 0.2), (2, 1.0000000000000002), (3, 'abc')) SELECT a, b, b FROM v", false},
        {"SELECT id, r FROM tvl_rows WHERE r = 0.30000000000000004", false},
        {"PRAGMA table_info(t)", false},
        {"INSERT INTO t (id, r) VALUES (11, 2.5) RETURNING id, r", true},
        {"WITH n AS (SELECT 12 AS id) INSERT INTO t (id, r) SELECT id, 0.5 FROM n RETURNING id, r", true},
    };
    for (const auto& q : queries) {
        const QString sql = QLatin1String(q.sql);
        SCOPED_TRACE(sql.toStdString());
        Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
        ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        if (q.changes) continue;  // (the driver gives no rows for a RETURNING: the count below)
        // sqlite3 prints the rows: their number and order (by the first column).
        const QStringList printed =
            printedLines(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), database->file(), sql + u';'});
        Result<RecordsetPtr> stored = native->ExecuteQuery(sql);
        ASSERT_TRUE(stored.isOk()) << stored.status().description().toStdString();
        ASSERT_EQ(rs.value()->RecordCount(), printed.size());
        ASSERT_EQ(rs.value()->RecordCount(), stored.value()->RecordCount());
        ASSERT_EQ(rs.value()->FieldCount(), stored.value()->FieldCount());
        for (long r = 1; r <= rs.value()->RecordCount(); ++r) {
            EXPECT_EQ(CellShown(rs.value()->ValueAt(r, 0).value()).toString(), printed[r - 1].section(u'|', 0, 0));
            for (int f = 0; f < rs.value()->FieldCount(); ++f) {
                const QVariant value = rs.value()->ValueAt(r, f).value();
                const QVariant asStored = stored.value()->ValueAt(r, f).value();
                EXPECT_TRUE(sameValue(asStored, value))
                    << "row " << r << ", field " << f << ": " << asStored.typeName() << " "
                    << CellShown(asStored).toString().toStdString() << " read as " << value.typeName() << " "
                    << CellShown(value).toString().toStdString();
            }
        }
    }
    // Each change ran once.
    EXPECT_EQ(printedLines(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), database->file(),
                                                       QStringLiteral("SELECT count(*) FROM t WHERE id > 10;")}),
              QStringList{QStringLiteral("2")});
    // A query that draws random values runs as it is: each value one the query gives.
    Result<RecordsetPtr> drawn =
        c->ExecuteQuery(QStringLiteral("SELECT CASE WHEN random() % 2 = 0 THEN 1.5 ELSE 'x' END FROM t"));
    ASSERT_TRUE(drawn.isOk()) << drawn.status().description().toStdString();
    for (long r = 1; r <= drawn.value()->RecordCount(); ++r) {
        const QVariant value = drawn.value()->ValueAt(r, 0).value();
        EXPECT_TRUE(value == QVariant(1.5) || value == QVariant(QStringLiteral("x"))) << value.typeName();
    }
}

// Values of any length arrive whole on both paths: texts and blobs around and far beyond a few
// hundred bytes (one with a character of several bytes across the 256th), in a column of TEXT
// affinity and in one without a type, each beside a Null and a short value.
TEST_P(SqliteKinds, LongValuesArriveWhole)
{
    ASSERT_TRUE(database->run(QStringLiteral("CREATE TABLE l (id INTEGER PRIMARY KEY, t TEXT, v, s)")));
    QStringList texts;
    for (const int length : {255, 256, 257, 1000}) texts << QStringLiteral("a").repeated(length);
    texts << QStringLiteral("a").repeated(254) + QStringLiteral("✓✓✓");
    QStringList rows;
    for (int i = 0; i < texts.size(); ++i)
        rows << QStringLiteral("(%1, '%2', '%2', NULL), (%3, NULL, randomblob(%4), 7)")
                    .arg(2 * i)
                    .arg(texts[i])
                    .arg(2 * i + 1)
                    .arg(100 + 60 * i);
    ASSERT_TRUE(database->run(QStringLiteral("INSERT INTO l VALUES %1").arg(rows.join(QStringLiteral(", ")))));
    ConnectionPtr native = Connection::create();
    ASSERT_TRUE(native->Open(QStringLiteral("Provider=SQLite;Data Source=%1").arg(database->file())).isOk());
    const QString sql = QStringLiteral("SELECT t, v, s FROM l ORDER BY id");
    Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
    Result<RecordsetPtr> stored = native->ExecuteQuery(sql);
    ASSERT_TRUE(rs.isOk() && stored.isOk()) << rs.status().description().toStdString();
    ASSERT_EQ(rs.value()->RecordCount(), 2 * texts.size());
    for (long r = 1; r <= rs.value()->RecordCount(); ++r) {
        if (r % 2 == 1) {
            EXPECT_EQ(rs.value()->ValueAt(r, 0).value(), QVariant(texts[(r - 1) / 2])) << r;
        }
        for (int f = 0; f < 3; ++f) {
            const QVariant value = rs.value()->ValueAt(r, f).value();
            const QVariant asStored = stored.value()->ValueAt(r, f).value();
            EXPECT_TRUE(sameValue(asStored, value))
                << "row " << r << ", field " << f << ": " << asStored.typeName() << " read as " << value.typeName();
        }
    }
}

// PostgreSQL's types, each with its extremes.
struct PostgresKind {
    const char* type;
    std::vector<const char*> literals;
};

const PostgresKind kPostgresKinds[] = {
    {"numeric",
     {"0", "-0.0", "12.3400", "9007199254740993.1234", "1e400", "-1e-400", "'NaN'", "'Infinity'", "'-Infinity'"}},
    {"double precision", {"0.30000000000000004", "'-0'", "1e308", "5e-324", "'Infinity'", "'-Infinity'", "'NaN'"}},
    {"real", {"0.1", "3.4e38", "1e-45", "'-0'", "'NaN'", "'-Infinity'"}},
    {"money", {"0", "12.34", "-1000.5", "92233720368547758.07", "-92233720368547758.08"}},
    {"boolean", {"true", "false"}},
    {"date",
     {"'2024-01-31'", "'infinity'", "'-infinity'", "'0044-03-15 BC'", "'4713-01-01 BC'", "'10000-01-01'",
      "'5874897-12-31'", "'0001-01-01'"}},
    {"time", {"'00:00'", "'24:00:00'", "'23:59:59.999999'", "'12:34:56.5'"}},
    {"time with time zone", {"'24:00:00+02'", "'00:00:00-05'", "'12:00+05:30'"}},
    {"timestamp(0)", {"'2024-01-31 10:00:00.123456'"}},
    {"timestamp(1)", {"'2024-01-31 10:00:00.123456'"}},
    {"timestamp(2)", {"'2024-01-31 10:00:00.123456'"}},
    {"timestamp(3)", {"'2024-01-31 10:00:00.123456'"}},
    {"timestamp(4)", {"'2024-01-31 10:00:00.123456'"}},
    {"timestamp(5)", {"'2024-01-31 10:00:00.123456'"}},
    {"timestamp",
     {"'2024-01-31 10:00:00.123456'", "'2024-01-31'", "'infinity'", "'-infinity'", "'0044-03-15 10:00:00 BC'",
      "'4713-01-01 00:00:00 BC'", "'12345-06-07 08:09:10.123456'", "'294276-12-31 23:59:59.999999'"}},
    // The session's zone is Europe/Berlin: the two instants of 02:30 on the last Sunday of October,
    // a day of its local mean time, an instant at midnight.
    {"timestamp with time zone",
     {"'2024-10-27 00:30:00+00'", "'2024-10-27 01:30:00+00'", "'2024-01-01 00:00:00+01'", "'infinity'", "'-infinity'",
      "'0044-03-15 10:00:00+00 BC'", "'1850-01-01 12:00:00+00'", "'2024-06-01 10:00:00.5+00'"}},
    {"interval", {"'1 day 02:00'", "'-1 mons'", "'178000000 years'", "'00:00:00.000001'"}},
    {"uuid", {"'A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11'"}},
    {"json", {"'{\"a\": 1}'", "'[]'"}},
    {"bytea", {"'\\x00ff'", "'\\x'"}},
    {"integer[]", {"'{1,2}'", "'{}'", "'{{1,2},{3,4}}'"}},
    {"mood", {"'sad'", "'ok'"}},
    {"inet", {"'10.0.0.1/8'", "'::1'"}},
    {"bigint", {"9223372036854775807", "-9223372036854775808"}},
};

// What the display rule shows of a value psql prints so: the print itself, but True and False for
// t and f; a date and time's fraction of a second with at least three digits and its offset as
// +HH:MM (psql: +HH); a date and time without an offset at midnight as its day alone; a double to
// 15 significant digits as sqlite3 prints it (of the values here, 0.30000000000000004 shows 0.3,
// the smallest, which psql prints 5e-324, 4.94065645841247e-324).
QString postgresShown(const QString& printed, const QString& type)
{
    if (type == QLatin1String("boolean"))
        return printed == QLatin1String("t") ? QStringLiteral("True") : QStringLiteral("False");
    if (type == QLatin1String("double precision") && printed == QLatin1String("0.30000000000000004"))
        return QStringLiteral("0.3");
    if (type == QLatin1String("double precision") && printed == QLatin1String("5e-324"))
        return QStringLiteral("4.94065645841247e-324");
    if (!type.startsWith(QLatin1String("timestamp")) && type != QLatin1String("time")) return printed;
    QString shown = printed;
    const QRegularExpressionMatch fraction = QRegularExpression(QStringLiteral("\\.(\\d+)")).match(shown);
    if (fraction.hasMatch() && fraction.capturedLength(1) < 3)
        shown.insert(fraction.capturedEnd(1), QString(3 - fraction.capturedLength(1), u'0'));
    if (type == QLatin1String("timestamp with time zone"))
        shown.replace(QRegularExpression(QStringLiteral("([+-]\\d\\d)(?=( BC)?$)")), QStringLiteral("\\1:00"));
    else
        shown.replace(QRegularExpression(QStringLiteral(" 00:00:00(?=( BC)?$)")), QString());
    return shown;
}

class PostgresKinds : public StoredValues {};

TEST_P(PostgresKinds, EveryTypeWithItsExtremesAsPsqlPrintsIt)
{
    QStringList made{QStringLiteral("CREATE TYPE mood AS ENUM ('sad', 'ok')"),
                     QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET timezone TO %L', "
                                    "current_database(), 'Europe/Berlin'); END $$")};
    QStringList reads;
    for (size_t k = 0; k < std::size(kPostgresKinds); ++k) {
        QStringList rows;
        for (const char* literal : kPostgresKinds[k].literals)
            rows << QStringLiteral("(%1)").arg(QLatin1String(literal));
        made << QStringLiteral("CREATE TABLE k%1 (id serial, v %2)").arg(k).arg(QLatin1String(kPostgresKinds[k].type))
             << QStringLiteral("INSERT INTO k%1 (v) VALUES %2").arg(k).arg(rows.join(QStringLiteral(", ")));
        reads << QStringLiteral("SELECT v FROM k%1 ORDER BY id;").arg(k);
    }
    ASSERT_TRUE(database->run(made.join(QStringLiteral(";\n"))));
    // psql prints every value (in the zone the database now gives its sessions), a line each.
    const QStringList printed = database->read(QStringLiteral("SET timezone TO 'Europe/Berlin'; ") + reads.join(u' '));
    // The session under test starts in that zone too.
    ConnectionPtr berlin = Connection::create();
    ASSERT_TRUE(berlin->Open(database->connectionString(), database->user(), database->password()).isOk());
    qsizetype line = 0;
    for (size_t k = 0; k < std::size(kPostgresKinds); ++k) {
        const QString type = QLatin1String(kPostgresKinds[k].type);
        Result<RecordsetPtr> rs = berlin->ExecuteQuery(QStringLiteral("SELECT v FROM k%1 ORDER BY id").arg(k));
        ASSERT_TRUE(rs.isOk()) << type.toStdString() << ": " << rs.status().description().toStdString();
        QStringList expected;
        for (size_t r = 0; r < kPostgresKinds[k].literals.size(); ++r)
            expected << postgresShown(printed.value(line++), type);
        expectShown(rs.value(), expected, type);
    }
    EXPECT_EQ(line, printed.size());
}

// Dates and times are read as the server writes them by running the query inside another: the
// rows stay the query's, in its order, whatever it names its columns; a query that cannot stand
// inside another (a data-modifying WITH, an INSERT ... RETURNING) runs as it is.
TEST_P(PostgresKinds, TheServersTextOfDatesKeepsTheQuerysRowsAndTheirOrder)
{
    ASSERT_TRUE(database->run(QStringLiteral("CREATE TABLE d (id int, v date, t timestamptz); INSERT INTO d VALUES (1, "
                                             "'infinity', '2024-01-01 10:00:00+00'), "
                                             "(2, '0044-03-15 BC', NULL), (3, '2024-01-31', 'infinity')")));
    const auto shown = [this](const QString& sql, const ConnectionPtr& connection = nullptr) {
        QStringList rows;
        Result<RecordsetPtr> rs = (connection ? connection : c)->ExecuteQuery(sql);
        EXPECT_TRUE(rs.isOk()) << sql.toStdString() << ": " << rs.status().description().toStdString();
        if (!rs) return rows;
        for (long r = 1; r <= rs.value()->RecordCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < rs.value()->FieldCount(); ++f)
                cells << CellShown(rs.value()->ValueAt(r, f).value()).toString();
            rows << cells.join(u'|');
        }
        return rows;
    };
    // Repeated names, a comment at the end, the order by a column not shown.
    EXPECT_EQ(shown(QStringLiteral("SELECT v, v, id AS v FROM d ORDER BY id DESC -- newest first")),
              (QStringList{QStringLiteral("2024-01-31|2024-01-31|3"), QStringLiteral("0044-03-15 BC|0044-03-15 BC|2"),
                           QStringLiteral("infinity|infinity|1")}));
    EXPECT_EQ(shown(QStringLiteral("(SELECT v FROM d WHERE id = 1) UNION ALL (SELECT t::date FROM d WHERE id = 3)")),
              (QStringList{QStringLiteral("infinity"), QStringLiteral("infinity")}));
    EXPECT_EQ(shown(QStringLiteral("WITH n AS (SELECT id, v FROM d WHERE id = 2) SELECT v FROM n")),
              QStringList{QStringLiteral("0044-03-15 BC")});
    // Not inside another: the rows all the same. (A data-modifying WITH runs only outside the
    // driver's cursor mode, which such a connection string turns off.)
    ConnectionPtr whole = Connection::create();
    ASSERT_TRUE(whole
                    ->Open(database->connectionString() + QStringLiteral(";UseDeclareFetch=0"), database->user(),
                           database->password())
                    .isOk());
    EXPECT_EQ(shown(QStringLiteral("WITH n AS (INSERT INTO d VALUES (4, '2024-02-29', NULL) RETURNING id, v) "
                                   "SELECT id, v FROM n"),
                    whole),
              QStringList{QStringLiteral("4|2024-02-29")});
    EXPECT_EQ(shown(QStringLiteral("INSERT INTO d VALUES (5, '2024-03-01', NULL) RETURNING id, v")),
              QStringList{QStringLiteral("5|2024-03-01")});
    EXPECT_EQ(database->read(QStringLiteral("SELECT count(*) FROM d")), QStringList{QStringLiteral("5")});
}

INSTANTIATE_TEST_SUITE_P(Engines, StoredValues,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const auto& info) { return tvltest::backendName(info.param); });

INSTANTIATE_TEST_SUITE_P(Engines, SqliteKinds, ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc),
                         [](const auto& info) { return tvltest::backendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Engines, PostgresKinds, ::testing::Values(Backend::Postgres),
                         [](const auto& info) { return tvltest::backendName(info.param); });

}  // namespace
