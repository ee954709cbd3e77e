// Query results keep values that do not fit their column's declared type: SQLite only takes the
// declared type as a hint, so a DATETIME column may hold "31/01/2024" and an INTEGER column "n/a".
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sqlite3.h>

using namespace tvl;

namespace {

class LenientResults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        c = Connection::create();
        ASSERT_TRUE(
            c->Open(QStringLiteral("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate").arg(dir.filePath("mixed.db")))
                .isOk());
        for (const char* sql : {"CREATE TABLE t (id INTEGER PRIMARY KEY, made DATETIME, qty INTEGER, price REAL, small "
                                "INT, flag BOOLEAN)",
                                "INSERT INTO t VALUES (1, '2024-01-31 10:00:00', 5, 1.5, 7, 1)",
                                "INSERT INTO t VALUES (2, '31/01/2024', 'n/a', x'00ff10', NULL, NULL)",
                                "INSERT INTO t VALUES (3, NULL, 3.7, 'cheap', NULL, 0)",
                                "INSERT INTO t VALUES (4, '2023-06-01', 10, 2.25, NULL, NULL)",
                                "INSERT INTO t VALUES (5, NULL, NULL, NULL, 5000000000, 2)"})
            ASSERT_TRUE(c->Execute(QString::fromLatin1(sql)).isOk()) << sql;
    }

    RecordsetPtr select()
    {
        Result<RecordsetPtr> rs = c->ExecuteQuery(QStringLiteral("SELECT * FROM t ORDER BY id"));
        EXPECT_TRUE(rs.isOk()) << qPrintable(rs.status().description());
        return rs.isOk() ? rs.value() : nullptr;
    }

    // The ids of the rows the recordset shows, in order.
    static QList<int> ids(const RecordsetPtr& rs)
    {
        QList<int> out;
        for ((void)rs->MoveFirst(); !rs->EOF(); (void)rs->MoveNext()) out << rs->Value("id").toInt();
        return out;
    }

    QTemporaryDir dir;
    ConnectionPtr c;
};

struct Cell {
    int id;
    const char* field;
    QVariant value;  // with its type: a kept value comes back as the type it came in
};

const Cell kCells[] = {
    {1, "made", QDateTime(QDate(2024, 1, 31), QTime(10, 0))},
    {1, "qty", qlonglong(5)},
    {1, "price", 1.5},
    {1, "flag", true},
    {2, "made", QStringLiteral("31/01/2024")},
    {2, "qty", QStringLiteral("n/a")},
    {2, "price", QByteArray("\x00\xff\x10", 3)},
    {3, "made", QVariant()},
    {3, "qty", 3.7},  // not rounded to 4
    {3, "price", QStringLiteral("cheap")},
    {5, "small", qlonglong(5000000000)},  // not cut to 32 bits
    {5, "flag", qlonglong(2)},
};

void expectCells(const RecordsetPtr& rs, const char* where)
{
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 5) << where;
    for (const Cell& cell : kCells) {
        ASSERT_TRUE(rs->Find(QStringLiteral("id = %1").arg(cell.id)).isOk());
        ASSERT_FALSE(rs->EOF());
        const QVariant v = rs->Value(QString::fromLatin1(cell.field));
        EXPECT_EQ(v.metaType(), cell.value.metaType()) << where << " row " << cell.id << " " << cell.field;
        EXPECT_EQ(v, cell.value) << where << " row " << cell.id << " " << cell.field << ": "
                                 << qPrintable(v.toString());
        (void)rs->MoveFirst();
    }
}

TEST_F(LenientResults, SelectReturnsEveryRowWithItsValues) { expectCells(select(), "query"); }

// SQLite keeps a whole number of a NUMERIC column as an integer, and a Boolean as a number.
// A NUMERIC column's cells keep SQLite's storage class (5.0 is stored as the integer 5, as sqlite3
// prints it); a Boolean column's 0 and -1 are Booleans.
TEST_F(LenientResults, WholeNumbersOfNumericColumnsStayWholeAndBooleanNumbersReadAsBooleans)
{
    for (const char* sql : {"CREATE TABLE n (amount NUMERIC(12,2), flag BOOLEAN)", "INSERT INTO n VALUES (5.0, -1)",
                            "INSERT INTO n VALUES (2.5, 0)", "INSERT INTO n VALUES (-7, 3)"})
        ASSERT_TRUE(c->Execute(QString::fromLatin1(sql)).isOk()) << sql;
    Result<RecordsetPtr> rs = c->ExecuteQuery(QStringLiteral("SELECT amount, flag FROM n"));
    ASSERT_TRUE(rs.isOk());
    const QVariantList expected[] = {{qlonglong(5), true}, {2.5, false}, {qlonglong(-7), qlonglong(3)}};
    for (long row = 1; row <= 3; ++row)
        for (int column = 0; column < 2; ++column) {
            const QVariant v = rs.value()->ValueAt(row, column).value();
            const QVariant& want = expected[row - 1][column];
            EXPECT_EQ(v.metaType(), want.metaType()) << "row " << row << " column " << column;
            EXPECT_EQ(v, want) << "row " << row << " column " << column;
        }
}

TEST_F(LenientResults, SavedFileReopensWithTheSameValues)
{
    RecordsetPtr rs = select();
    ASSERT_TRUE(rs);
    const QString path = dir.filePath("results.json");
    ASSERT_TRUE(rs->Save(path).isOk());
    RecordsetPtr reopened = Recordset::create();
    ASSERT_TRUE(reopened->OpenFile(path).isOk());
    expectCells(reopened, "reopened");
    // And a second save writes the same file.
    const QString again = dir.filePath("again.json");
    ASSERT_TRUE(reopened->Save(again).isOk());
    QFile a(path), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// Kept values sort as SQLite orders the column: numbers among the typed numbers, then texts, then
// bytes; dates (ISO texts on SQLite) before the texts that are no dates. The engine is the judge.
TEST_F(LenientResults, SortPutsKeptValuesWhereSqliteOrdersThem)
{
    RecordsetPtr rs = select();
    ASSERT_TRUE(rs);
    for (const char* sort : {"qty", "qty DESC", "made", "price", "price DESC", "flag"}) {
        Result<RecordsetPtr> engine = c->ExecuteQuery(QStringLiteral("SELECT id FROM t ORDER BY %1").arg(sort));
        ASSERT_TRUE(engine.isOk());
        ASSERT_TRUE(rs->SetSort(QString::fromLatin1(sort)).isOk()) << sort;
        EXPECT_EQ(ids(rs), ids(engine.value())) << sort;
    }
    ASSERT_TRUE(rs->SetSort(QStringLiteral("price")).isOk());
    EXPECT_EQ(ids(rs), (QList<int>{5, 1, 4, 3, 2}));  // Null, 1.5, 2.25, 'cheap', x'00ff10'
}

TEST_F(LenientResults, FilterAndFindCompareKeptValues)
{
    RecordsetPtr rs = select();
    ASSERT_TRUE(rs);
    const struct {
        const char* filter;
        QList<int> ids;
    } cases[] = {
        {"made = '31/01/2024'", {2}},
        {"made < #2024-01-01#", {4}},
        {"made > #2024-01-01#", {1, 2}},  // kept text ranks after every date, as in the sort
        {"qty < 6", {1, 3}},
        {"qty <> 5", {2, 3, 4}},
        {"qty = 'N/A'", {2}},
        {"qty LIKE 'n*'", {2}},
        {"price LIKE 'ch*' OR price = 2.25", {3, 4}},
        {"small > 10", {5}},
        {"made IS NULL", {3, 5}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(rs->SetFilter(QString::fromLatin1(c.filter)).isOk()) << c.filter;
        EXPECT_EQ(ids(rs), c.ids) << c.filter;
    }
    ASSERT_TRUE(rs->SetFilter(QString()).isOk());
    ASSERT_TRUE(rs->Find(QStringLiteral("made = '31/01/2024'")).isOk());
    ASSERT_FALSE(rs->EOF());
    EXPECT_EQ(rs->Value("id").toInt(), 2);
    // A literal that suits neither the type nor a kept value of a column is still an error.
    EXPECT_TRUE(rs->SetFilter(QStringLiteral("id = 'x'")).failed());
}

TEST_F(LenientResults, EditsStillConvertStrictly)
{
    RecordsetPtr rs = select();
    ASSERT_TRUE(rs);
    const QString path = dir.filePath("edit.json");
    ASSERT_TRUE(rs->Save(path).isOk());
    RecordsetPtr edit = Recordset::create();
    ASSERT_TRUE(edit->OpenFile(path, adOpenStatic, adLockOptimistic).isOk());
    ASSERT_TRUE(edit->Find(QStringLiteral("id = 2")).isOk());
    EXPECT_EQ(edit->SetValue("qty", QStringLiteral("none")).number(), data_errors::kWrongType);
    ASSERT_TRUE(edit->SetValue("qty", 7).isOk());
    ASSERT_TRUE(edit->Update().isOk());
    EXPECT_EQ(edit->Value("qty"), QVariant(qlonglong(7)));  // typed again
    ASSERT_TRUE(edit->SetFilter(QStringLiteral("qty > 6")).isOk());
    EXPECT_EQ(ids(edit), (QList<int>{2, 4}));
}

// The columns of the table below: a name, its declared type (the field type the query gives it)
// and what row j holds. Each mixes the values a column of its kind usually holds with Nulls and
// values that SQLite keeps although they do not fit the declared type.
struct ColumnKind {
    const char* name;
    const char* declared;
    const char* valueOfJ;
};

const ColumnKind kColumnKinds[] = {
    // Whole numbers: widened to 64 bits midway, beyond 2^53 (not through a double), beyond the type.
    {"i", "INTEGER", "CASE WHEN j % 9 = 4 THEN NULL WHEN j % 20000 = 300 THEN 5000000000 + j ELSE j END"},
    {"n", "INT",
     "CASE WHEN j % 11 = 5 THEN NULL WHEN j = 40000 THEN 6000000000 WHEN j = 50001 THEN 'n/a' ELSE j - 35000 END"},
    {"s", "SMALLINT", "CASE WHEN j % 997 = 1 THEN 70000 ELSE j % 300 END"},
    {"y", "TINYINT", "CASE WHEN j % 31 = 1 THEN 300 WHEN j % 37 = 2 THEN -1 ELSE j % 256 END"},
    {"g", "BIGINT",
     "CASE j % 6 WHEN 0 THEN 9007199254740993 + j WHEN 1 THEN 9223372036854775807 "
     "WHEN 2 THEN -9223372036854775807 - 1 WHEN 3 THEN NULL WHEN 4 THEN -j ELSE j * 1.5 END"},
    // Text: short and long, numbers, non-ASCII, empty, with NULs inside.
    {"t", "TEXT",
     "CASE WHEN j % 13 = 2 THEN NULL WHEN j % 5000 = 7 THEN 42 WHEN j % 7000 = 8 THEN 2.5 "
     "WHEN j % 1000 = 500 THEN 'long ' || hex(zeroblob(90)) ELSE 'text ' || j END"},
    {"z", "TEXT",
     "CASE j % 4 WHEN 0 THEN CAST(x'410042' AS TEXT) || j WHEN 1 THEN CAST(x'00' AS TEXT) WHEN 2 THEN '' "
     "ELSE 'gr' || char(252, 223) || j END"},
    {"c", "VARCHAR(20)", "CASE j % 3 WHEN 0 THEN 'v' || j WHEN 1 THEN j ELSE NULL END"},
    {"u", "GUID",
     "CASE j % 3 WHEN 0 THEN '{6F9619FF-8B86-D011-B42D-00C04FC964FF}' WHEN 1 THEN 'no guid' ELSE NULL END"},
    // Dates and times: with and without a time, fractions of a second, before 1970, not dates.
    {"d", "DATE",
     "CASE WHEN j % 17 = 3 THEN NULL WHEN j % 3001 = 9 THEN '31/01/2024' WHEN j % 4001 = 10 THEN 45000 "
     "ELSE date('2000-01-01', '+' || (j % 9000) || ' days') || CASE WHEN j % 2 THEN ' 10:20:30' ELSE '' END END"},
    {"ts", "DATETIME",
     "CASE j % 6 WHEN 0 THEN '2024-02-29T23:59:59' WHEN 1 THEN '2024-02-29 23:59:59.250' "
     "WHEN 2 THEN '1969-12-31 00:00:00' WHEN 3 THEN '2024-13-01' WHEN 4 THEN NULL ELSE 2.5 END"},
    {"tm", "TIME", "CASE j % 3 WHEN 0 THEN '10:20:30' WHEN 1 THEN '25:00:00' ELSE NULL END"},
    // Booleans, doubles, money and decimals.
    {"b", "BOOLEAN",
     "CASE WHEN j % 19 = 6 THEN NULL WHEN j % 2003 = 11 THEN 2 WHEN j % 2011 = 12 THEN -1 ELSE j % 2 END"},
    {"r", "REAL",
     "CASE WHEN j % 23 = 7 THEN NULL WHEN j % 3 = 0 THEN j / 4.0 WHEN j % 6007 = 13 THEN 'cheap' "
     "WHEN j % 5003 = 14 THEN 1e999 WHEN j % 5009 = 15 THEN -0.0 ELSE j END"},
    {"m", "MONEY", "CASE j % 4 WHEN 0 THEN j / 100.0 WHEN 1 THEN j WHEN 2 THEN '12,50' ELSE NULL END"},
    {"e", "DECIMAL(10,2)", "CASE j % 3 WHEN 0 THEN j / 8.0 WHEN 1 THEN 'x' || j ELSE 9007199254740993 END"},
    // Any value: a column without a declared type, and binary data (empty, with NULs, text).
    {"v", "",
     "CASE j % 7 WHEN 0 THEN j WHEN 1 THEN 'v' || j WHEN 2 THEN j * 0.5 WHEN 3 THEN NULL WHEN 4 THEN x'00ff' "
     "WHEN 5 THEN 9007199254740993 ELSE CAST(x'610062' AS TEXT) END"},
    {"x", "BLOB", "CASE WHEN j % 29 = 8 THEN NULL WHEN j % 2 THEN zeroblob(j % 5) ELSE 'blob text' END"},
};

// A query writes most cells straight into their columns and hands the others to the row writer's
// setters. Over more rows than one block of cells holds, with columns of every kind above and an
// expression (no declared type), it keeps what the setters keep when they are given each cell as
// SQLite holds it (read here with SQLite's own C API).
TEST_F(LenientResults, EveryCellOfManyRowsReadsAsTheSettersWriteIt)
{
    QStringList columns, values;
    for (const ColumnKind& k : kColumnKinds) {
        columns << QStringLiteral("%1 %2").arg(QLatin1String(k.name), QLatin1String(k.declared));
        values << QString::fromLatin1(k.valueOfJ);
    }
    const QString create = QStringLiteral("CREATE TABLE m (%1)").arg(columns.join(QStringLiteral(", ")));
    const QString fill = QStringLiteral("INSERT INTO m WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k "
                                        "WHERE j < 69999) SELECT %1 FROM k")
                             .arg(values.join(QStringLiteral(", ")));
    for (const QString& sql : {create, fill}) ASSERT_TRUE(c->Execute(sql).isOk()) << qPrintable(sql);
    const char* select = "SELECT *, i * 2 AS twice FROM m";
    Result<RecordsetPtr> fetched = c->ExecuteQuery(QString::fromLatin1(select));
    ASSERT_TRUE(fetched.isOk()) << qPrintable(fetched.status().description());
    const RecordsetPtr rs = fetched.value();
    ASSERT_EQ(rs->FieldCount(), int(std::size(kColumnKinds)) + 1);

    RecordsetPtr expected = Recordset::create();
    ASSERT_TRUE(expected->AppendFieldsOf(*rs).isOk());
    ASSERT_TRUE(expected->OpenEmpty(adOpenStatic, adLockReadOnly).isOk());
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(dir.filePath("mixed.db")).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, select, -1, &stmt, nullptr), SQLITE_OK);
    {
        Recordset::RowWriter w(*expected);
        w.setLenient(true);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int col = 0; col < sqlite3_column_count(stmt); ++col) {
                switch (sqlite3_column_type(stmt, col)) {
                case SQLITE_INTEGER: w.setInt(col, sqlite3_column_int64(stmt, col)); break;
                case SQLITE_FLOAT: w.setDouble(col, sqlite3_column_double(stmt, col)); break;
                case SQLITE_TEXT:
                    w.setText(col, reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                              sqlite3_column_bytes(stmt, col));
                    break;
                case SQLITE_BLOB:
                    w.setValue(col, QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, col)),
                                               sqlite3_column_bytes(stmt, col)));
                    break;
                default: break;
                }
            }
            ASSERT_TRUE(w.endRow().isOk());
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    expected->MarkOpen(false);

    ASSERT_EQ(rs->RecordCount(), 70000);
    ASSERT_EQ(expected->RecordCount(), 70000);
    for (int col = 0; col < rs->FieldCount(); ++col)
        EXPECT_EQ(rs->FieldAt(col).type, expected->FieldAt(col).type) << qPrintable(rs->FieldAt(col).name);
    for (long row = 1; row <= 70000; ++row) {
        for (int col = 0; col < rs->FieldCount(); ++col) {
            const QVariant got = rs->ValueAt(row, col).value();
            const QVariant want = expected->ValueAt(row, col).value();
            ASSERT_EQ(got.metaType(), want.metaType()) << "row " << row << " " << qPrintable(rs->FieldAt(col).name);
            ASSERT_EQ(got, want) << "row " << row << " " << qPrintable(rs->FieldAt(col).name) << ": "
                                 << qPrintable(got.toString()) << " against " << qPrintable(want.toString());
        }
    }
    // A few cells by value: widened and kept values are there, not cut to 32 bits, rounded
    // through a double, cut at a NUL or converted.
    const auto at = [&rs](long row, const char* field) {
        for (int col = 0; col < rs->FieldCount(); ++col)
            if (rs->FieldAt(col).name == QLatin1String(field)) return rs->ValueAt(row, col).value();
        return QVariant();
    };
    EXPECT_EQ(at(301, "i"), QVariant(qlonglong(5000000300)));
    EXPECT_EQ(at(40001, "n"), QVariant(qlonglong(6000000000)));
    EXPECT_EQ(at(50002, "n"), QVariant(QStringLiteral("n/a")));
    EXPECT_EQ(at(7, "g"), QVariant(qlonglong(9007199254740999)));
    EXPECT_EQ(at(2, "g"), QVariant(std::numeric_limits<qlonglong>::max()));
    EXPECT_EQ(at(3, "g"), QVariant(std::numeric_limits<qlonglong>::min()));
    EXPECT_EQ(at(6, "v"), QVariant(qlonglong(9007199254740993)));
    EXPECT_EQ(at(5, "z"), QVariant(QString::fromUtf8("A\0B4", 4)));
    EXPECT_EQ(at(2, "z"), QVariant(QString(QChar(0))));
    EXPECT_EQ(at(7, "v"), QVariant(QString::fromUtf8("a\0b", 3)));
    EXPECT_EQ(at(5, "v"), QVariant(QByteArray("\x00\xff", 2)));
    EXPECT_EQ(at(10, "d"), QVariant(QStringLiteral("31/01/2024")));
    EXPECT_EQ(at(2, "d"), QVariant(QDateTime(QDate(2000, 1, 2), QTime(10, 20, 30))));
    EXPECT_EQ(at(2, "x"), QVariant(QByteArray(1, '\0')));
    EXPECT_EQ(at(6, "x").metaType(), QMetaType::fromType<QByteArray>());  // empty, not Null
}

// The same file through the SQLite ODBC driver, registered for this process only.
TEST_F(LenientResults, ThroughTheSqliteOdbcDriver)
{
    QString driver;
    for (const char* candidate :
         {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
          "/usr/lib/odbc/libsqlite3odbc.so", "/usr/lib64/libsqlite3odbc.so"})
        if (QFile::exists(QString::fromLatin1(candidate))) driver = QString::fromLatin1(candidate);
    if (driver.isEmpty()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    QFile ini(dir.filePath("odbcinst.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
    ini.write("[TVL SQLite3]\nDriver=" + QFile::encodeName(driver) + "\n");
    ini.close();
    qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
    qputenv("ODBCINSTINI", "odbcinst.ini");
    (void)c->Close();
    c = Connection::create();
    ASSERT_TRUE(c->Open(QStringLiteral("Driver={TVL SQLite3};Database=%1").arg(dir.filePath("mixed.db"))).isOk());
    // Every cell as the native provider reads it: the driver's text by its storage class, not the
    // driver's conversion to the column's type (which cuts 3.7 in an INTEGER column to 3 and gives
    // Null for 'n/a' there).
    expectCells(select(), "through the SQLite ODBC driver");
}

// The first rows handed over while a query runs hold the values as the query gave them: a number
// in a date column stays a number, bytes in a text column their bytes.
TEST_F(LenientResults, TheFirstRowsKeepTheValuesAsTheyCame)
{
    for (const char* sql : {"CREATE TABLE k (d DATE, t TEXT, b BLOB)", "INSERT INTO k VALUES (2024, x'00ff', 1)"})
        ASSERT_TRUE(c->Execute(QString::fromLatin1(sql)).isOk()) << sql;
    RecordsetPtr rs = Recordset::create();
    rs->SetFirstRowsWanted(1);
    ASSERT_TRUE(rs->Open(QStringLiteral("SELECT d, t, b FROM k"), c).isOk());
    const QVariantList expected{qlonglong(2024), QByteArray("\x00\xff", 2), qlonglong(1)};
    for (const RecordsetPtr& read : {rs, rs->FirstRows()}) {
        ASSERT_TRUE(read);
        for (int column = 0; column < 3; ++column) {
            const QVariant v = read->ValueAt(1, column).value();
            EXPECT_EQ(v.metaType(), expected[column].metaType()) << column;
            EXPECT_EQ(v, expected[column]) << column;
        }
    }
}

TEST(LenientFile, MalformedKeptCellsAreRefused)
{
    QTemporaryDir dir;
    for (const char* cell : {"{\"keptBytes\":\"**\"}", "{\"other\":1}", "{\"kept\":1,\"kept\":2}", "{\"kept\":nul}"}) {
        const QString path = dir.filePath("bad.json");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            QByteArray(
                "{\"format\":\"tvl-recordset\",\"version\":1,\"fields\":[{\"name\":\"N\",\"type\":20}],\"rows\":[[") +
            cell + "]]}");
        f.close();
        RecordsetPtr rs = Recordset::create();
        EXPECT_EQ(rs->OpenFile(path).number(), data_errors::kNotRecordsetFile) << cell;
        EXPECT_EQ(rs->State(), adStateClosed) << cell;
    }
}

}  // namespace
