// Query results keep values that do not fit their column's declared type: SQLite only takes the
// declared type as a hint, so a DATETIME column may hold "31/01/2024" and an INTEGER column "n/a".
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
TEST_F(LenientResults, WholeNumbersOfNumericColumnsAndBooleanNumbersReadAsTheirFieldsType)
{
    for (const char* sql : {"CREATE TABLE n (amount NUMERIC(12,2), flag BOOLEAN)", "INSERT INTO n VALUES (5.0, -1)",
                            "INSERT INTO n VALUES (2.5, 0)", "INSERT INTO n VALUES (-7, 3)"})
        ASSERT_TRUE(c->Execute(QString::fromLatin1(sql)).isOk()) << sql;
    Result<RecordsetPtr> rs = c->ExecuteQuery(QStringLiteral("SELECT amount, flag FROM n"));
    ASSERT_TRUE(rs.isOk());
    const QVariantList expected[] = {{5.0, true}, {2.5, false}, {-7.0, qlonglong(3)}};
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

TEST_F(LenientResults, SortPutsKeptTextAfterTypedValuesAndKeptNumbersAmongThem)
{
    RecordsetPtr rs = select();
    ASSERT_TRUE(rs);
    const struct {
        const char* sort;
        QList<int> ids;
    } cases[] = {
        {"qty", {5, 3, 1, 4, 2}},                                  // Null, 3.7, 5, 10, 'n/a'
        {"qty DESC", {2, 4, 1, 3, 5}}, {"made", {3, 5, 4, 1, 2}},  // Nulls, 2023-06-01, 2024-01-31, '31/01/2024'
        {"price", {5, 1, 4, 2, 3}},                                // Null, 1.5, 2.25, then kept values by their text
        {"flag", {2, 4, 3, 1, 5}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(rs->SetSort(QString::fromLatin1(c.sort)).isOk()) << c.sort;
        EXPECT_EQ(ids(rs), c.ids) << c.sort;
    }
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
    RecordsetPtr rs = select();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 5);
    // This driver answers Null for a value it cannot convert to the column's type; read again as
    // text, the value arrives. (It renders a blob in a REAL column as text of its own, and cuts 3.7
    // in an INTEGER column to 3 without a warning: neither can be told from the outside.)
    const Cell cells[] = {
        {1, "made", QDateTime(QDate(2024, 1, 31), QTime(10, 0))},
        {2, "made", QStringLiteral("31/01/2024")},
        {2, "qty", QStringLiteral("n/a")},
        {3, "price", QStringLiteral("cheap")},
        {3, "made", QVariant()},
        {5, "small", qlonglong(5000000000)},
        {5, "qty", QVariant()},
    };
    for (const Cell& cell : cells) {
        ASSERT_TRUE(rs->Find(QStringLiteral("id = %1").arg(cell.id)).isOk());
        EXPECT_EQ(rs->Value(QString::fromLatin1(cell.field)), cell.value) << "row " << cell.id << " " << cell.field;
        (void)rs->MoveFirst();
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
