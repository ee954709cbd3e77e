// The SQLite provider over the sample database and its own declared-type mapping.
#include "TestSupport.h"
#include "platform/data/Connection.h"
#include "platform/data/sqlite/SqliteTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

// One declared-type spelling with the data-layer type number and size it should map to. The size
// is the length in parentheses for character types: "VARCHAR(40)" gives 40, while "NUMERIC(12,2)"
// keeps 0.
struct TypeCase {
    const char* declared;
    int type;
    long size;
};

// A value-parameterized suite: each TypeCase in the instantiation below runs the mapping test
// once.
class DeclaredTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(DeclaredTypes, MapToTheDataLayersNumbers)
{
    // The declared text goes through QString::fromUtf8, so the mapping is checked on the same
    // string type the provider reads from the schema.
    const sqlite::DeclaredType d = sqlite::mapDeclaredType(QString::fromUtf8(GetParam().declared));
    // Streaming the declared text names the failing case, since every case shares one test name.
    EXPECT_EQ(d.type, GetParam().type) << GetParam().declared;
    EXPECT_EQ(d.size, GetParam().size) << GetParam().declared;
}

// Cases traced: "INTEGER" maps to adBigInt but "int" to adInteger; "TEXT" gives adVarWChar with
// size 0 while "nvarchar(10)" gives size 10; an empty declaration gives type 0, and an unknown
// name such as "whatever" falls to adNumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, DeclaredTypes,
    ::testing::Values(TypeCase{"INTEGER", adBigInt, 0}, TypeCase{"int", adInteger, 0}, TypeCase{"BIGINT", adBigInt, 0},
                      TypeCase{"smallint", adSmallInt, 0}, TypeCase{"REAL", adDouble, 0},
                      TypeCase{"double precision", adDouble, 0}, TypeCase{"NUMERIC(12,2)", adNumeric, 0},
                      TypeCase{"decimal", adNumeric, 0}, TypeCase{"VARCHAR(40)", adVarChar, 40},
                      TypeCase{"nvarchar(10)", adVarWChar, 10}, TypeCase{"TEXT", adVarWChar, 0},
                      TypeCase{"DATETIME", adDBTimeStamp, 0}, TypeCase{"timestamp", adDBTimeStamp, 0},
                      TypeCase{"DATE", adDBDate, 0}, TypeCase{"TIME", adDBTime, 0}, TypeCase{"BOOLEAN", adBoolean, 0},
                      TypeCase{"bit", adBoolean, 0}, TypeCase{"BLOB", adLongVarBinary, 0},
                      TypeCase{"CURRENCY", adCurrency, 0}, TypeCase{"", 0, 0}, TypeCase{"whatever", adNumeric, 0}));

// Opens the prebuilt sample database once per test, read-only, so no test on this fixture can
// change the file the others read.
class SampleDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP inside SetUp skips the test body as well, so the tests never reach a null
        // connection when the sample is absent.
        if (!QFile::exists(tvltest::sampleDatabasePath())) GTEST_SKIP() << "the sample database has not been built";
        c = Connection::create();
        ASSERT_TRUE(
            c->Open(QStringLiteral("Provider=SQLite;Data Source=%1;Mode=ReadOnly").arg(tvltest::sampleDatabasePath()))
                .isOk());
    }
    // The open connection each SampleDatabase test uses.
    ConnectionPtr c;
};

TEST_F(SampleDatabase, ListsTablesAndViewsAndReadsColumnsOfNamesWithBlanks)
{
    // The tables rowset; its row count is reused below as the count of every table.
    Result<RecordsetPtr> tables = c->OpenSchema(adSchemaTables);
    ASSERT_TRUE(tables.isOk());
    RecordsetPtr t = tables.value();
    // The table name holds a blank, so the criterion quotes it in single quotes.
    ASSERT_TRUE(t->Find(QStringLiteral("TABLE_NAME='Order Details'")).isOk());
    // A failed Find leaves the cursor at EOF, so this checks that the row was found.
    ASSERT_FALSE(t->EOF());
    EXPECT_EQ(t->Value(QStringLiteral("TABLE_TYPE")).toString(), QStringLiteral("TABLE"));
    // SQLite has no schemas, so TABLE_SCHEMA is null rather than a name.
    EXPECT_TRUE(t->Value(QStringLiteral("TABLE_SCHEMA")).isNull());

    // Restrictions go by position (catalog, schema, table); a null QVariant leaves that position
    // unrestricted.
    Result<RecordsetPtr> cols =
        c->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("Order Details")});
    ASSERT_TRUE(cols.isOk());
    EXPECT_GT(cols.value()->RecordCount(), 1);
    // Each column row must belong to the restricted table; the move statuses are ignored and EOF
    // ends the loop.
    for ((void)cols.value()->MoveFirst(); !cols.value()->EOF(); (void)cols.value()->MoveNext())
        EXPECT_EQ(cols.value()->Value(QStringLiteral("TABLE_NAME")).toString(), QStringLiteral("Order Details"));

    // An empty schema restriction means "no schema", which is every SQLite table; a schema
    // name matches none.
    Result<RecordsetPtr> none = c->OpenSchema(adSchemaTables, {QVariant(), QStringLiteral("dbo")});
    ASSERT_TRUE(none.isOk());
    EXPECT_EQ(none.value()->RecordCount(), 0);
    // Empty strings for catalog and schema mean "no schema", so the count equals that of the
    // unrestricted tables rowset t.
    Result<RecordsetPtr> noSchema = c->OpenSchema(adSchemaTables, {QStringLiteral(""), QStringLiteral("")});
    ASSERT_TRUE(noSchema.isOk());
    EXPECT_EQ(noSchema.value()->RecordCount(), t->RecordCount());
}

TEST_F(SampleDatabase, ResultsOfJoinsKeepBothSameNamedFields)
{
    // The second argument is 5, and the test expects exactly five records back.
    Result<RecordsetPtr> rs = c->ExecuteQuery(
        QStringLiteral("SELECT Orders.OrderID, [Order Details].OrderID FROM Orders INNER JOIN [Order Details] "
                       "ON Orders.OrderID = [Order Details].OrderID"),
        5);
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
    EXPECT_EQ(rs.value()->RecordCount(), 5);
    ASSERT_EQ(rs.value()->FieldCount(), 2);
    // Both selected columns are named OrderID; the recordset must still give its two fields
    // different names.
    EXPECT_NE(rs.value()->FieldAt(0).name, rs.value()->FieldAt(1).name);
}

TEST_F(SampleDatabase, FirstRowsComeWhileTheStatementStillRuns)
{
    // Rows without end: the copy of the first ones is there while the fetch goes on.
    RecordsetPtr rs = Recordset::create();
    // Asks for a copy of the first 50 rows, made while the statement is still running.
    rs->SetFirstRowsWanted(50);
    // The recursive query has no stopping condition, so its rows never end; adAsyncExecute lets
    // Open return while it runs.
    ASSERT_TRUE(
        rs->Open(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c"), c,
                 adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute)
            .isOk());
    // Polls for the copy for up to 10000 × 2 ms, about 20 seconds.
    for (int i = 0; i < 10000 && !rs->FirstRows(); ++i) QThread::msleep(2);
    ASSERT_TRUE(rs->FirstRows());
    // The statement cannot have finished, so the recordset is still executing.
    EXPECT_EQ(rs->State(), adStateExecuting);
    // The copy holds the rows wanted, or fewer when they came slowly (a loaded machine): either
    // way the rows it holds are the first ones, in order.
    const long copied = rs->FirstRows()->RecordCount();
    EXPECT_GE(copied, 1);
    EXPECT_LE(copied, 50);
    // The query counts up from 1, so the row at position copied holds copied; with 50 rows, row 50
    // holds 50. A gap or a reordering would break the match.
    EXPECT_EQ(rs->FirstRows()->ValueAt(copied, 0).value().toLongLong(), copied);
    // Cancel stops the endless fetch; the loop then waits up to about 20 seconds for the state to
    // leave adStateExecuting.
    ASSERT_TRUE(rs->Cancel().isOk());
    for (int i = 0; i < 10000 && rs->State() == adStateExecuting; ++i) QThread::msleep(2);
    EXPECT_EQ(rs->State(), adStateClosed);
}

// This test writes, so it works on a copy of the sample rather than on the shared file.
TEST(SampleCopy, MakeTableFromTheSampleAddsATableWithItsRows)
{
    if (!QFile::exists(tvltest::sampleDatabasePath())) GTEST_SKIP() << "the sample database has not been built";
    tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    ConnectionPtr c = Connection::create();
    ASSERT_TRUE(c->Open(QStringLiteral("Provider=SQLite;Data Source=%1").arg(copy.path)).isOk());
    // Reading Customers' columns first fills the column cache that the later look-up must see
    // updated.
    ASSERT_TRUE(c->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("Customers")}).isOk());
    // Starting at -1 makes an unchanged out-value fail the check below.
    long affected = -1;
    // SELECT ... INTO with CRLF line breaks must create the new table and report the rows copied.
    ASSERT_TRUE(
        c->Execute(QStringLiteral("SELECT Customers.CustomerID INTO [Some Customers]\r\nFROM Customers\r\n"), &affected)
            .isOk());
    EXPECT_GT(affected, 0);
    Result<RecordsetPtr> tables =
        c->OpenSchema(adSchemaTables, {QVariant(), QVariant(), QStringLiteral("Some Customers")});
    ASSERT_TRUE(tables.isOk());
    EXPECT_EQ(tables.value()->RecordCount(), 1);
    // The column cache follows the schema change.
    Result<RecordsetPtr> cols =
        c->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("Some Customers")});
    ASSERT_TRUE(cols.isOk());
    // Only CustomerID was selected into the new table, so it has one column.
    EXPECT_EQ(cols.value()->RecordCount(), 1);
}

// A statement run on the connection's worker: its rows counted, and one without end stopped, after
// which it has changed nothing and the connection runs the next statement.
TEST(SampleCopy, AnAsynchronousExecuteCountsItsRowsAndCanBeStopped)
{
    if (!QFile::exists(tvltest::sampleDatabasePath())) GTEST_SKIP() << "the sample database has not been built";
    tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    ConnectionPtr c = Connection::create();
    ASSERT_TRUE(c->Open(QStringLiteral("Provider=SQLite;Data Source=%1").arg(copy.path)).isOk());
    // Waits up to 30000 × 2 ms, about 60 seconds, then reports whether the statement ended closed,
    // not merely stopped executing.
    auto ended = [](const RecordsetPtr& progress) {
        for (int i = 0; i < 30000 && progress->State() == adStateExecuting; ++i) QThread::msleep(2);
        return progress->State() == adStateClosed;
    };
    RecordsetPtr progress = Recordset::create();
    // Setting Phone to itself changes no value but still counts each row matched; the sample is
    // expected to hold two shippers past ID 1.
    ASSERT_TRUE(
        c->ExecuteAsync(progress, QStringLiteral("UPDATE Shippers SET Phone = Phone WHERE ShipperID > 1")).isOk());
    ASSERT_TRUE(ended(progress));
    // The worker's status is read through LastAsyncError after the statement ends.
    EXPECT_TRUE(c->LastAsyncError().isOk()) << c->LastAsyncError().description().toStdString();
    EXPECT_EQ(c->LastAsyncRecordsAffected(), 2);

    progress = Recordset::create();
    // The WHERE clause counts an endless recursive query, so this update cannot finish and must be
    // cancelled.
    ASSERT_TRUE(
        c->ExecuteAsync(progress, QStringLiteral("UPDATE Shippers SET Phone = 'gone' WHERE (SELECT count(*) "
                                                 "FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                                 "FROM c) SELECT x FROM c)) > 0"))
            .isOk());
    EXPECT_EQ(progress->State(), adStateExecuting);  // it has no end
    // While the worker is busy, a synchronous Execute is refused with kStillExecuting instead of
    // running.
    EXPECT_EQ(c->Execute(QStringLiteral("SELECT 1")).number(), data_errors::kStillExecuting);
    ASSERT_TRUE(progress->Cancel().isOk());
    ASSERT_TRUE(ended(progress));
    // A cancelled statement is reported as kCancelled, not as success.
    EXPECT_EQ(c->LastAsyncError().number(), provider_errors::kCancelled)
        << c->LastAsyncError().description().toStdString();
    // No row has 'gone', so the cancelled update left the table unchanged, and the connection runs
    // this query afterwards.
    Result<RecordsetPtr> gone = c->ExecuteQuery(QStringLiteral("SELECT count(*) FROM Shippers WHERE Phone = 'gone'"));
    ASSERT_TRUE(gone.isOk()) << gone.status().description().toStdString();
    (void)gone.value()->MoveFirst();
    EXPECT_EQ(gone.value()->Value(0).toInt(), 0);
}

// Columns are read from the file at each look-up: tables another connection makes, drops or
// remakes afterwards are described as they are now, under their stored spelling.
TEST(SqliteColumns, FollowChangesMadeThroughAnotherConnection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // ReadWriteCreate makes t.db in the temporary folder; the reader and the writer share this
    // string.
    const QString cs = QStringLiteral("Provider=SQLite;Data Source=%1/t.db;Mode=ReadWriteCreate").arg(dir.path());
    ConnectionPtr reader = Connection::create();
    ConnectionPtr writer = Connection::create();
    ASSERT_TRUE(writer->Open(cs).isOk());
    ASSERT_TRUE(writer->Execute(QStringLiteral("CREATE TABLE Orders (ID integer, Amount real)")).isOk());
    // The reader opens after Orders exists, and every later change reaches it only through the
    // file.
    ASSERT_TRUE(reader->Open(cs).isOk());
    // Collects "table.column" for one table through the visitor; its status is ignored, so a
    // failure shows as a missing row.
    auto columns = [&reader](const char* table) {
        QStringList out;
        (void)reader->ForEachSchemaColumn(
            {QVariant(), QVariant(), QString::fromUtf8(table)},
            [&out](const schema::ColumnRow& row) { out << row.table + '.' + row.column; });
        return out;
    };
    // The look-up matches "orders" to the stored spelling "Orders" and returns it in that
    // spelling.
    EXPECT_EQ(columns("orders"), (QStringList{"Orders.ID", "Orders.Amount"}));
    EXPECT_EQ(columns("Later"), QStringList());
    ASSERT_TRUE(writer->Execute(QStringLiteral("CREATE TABLE Later (Note text)")).isOk());
    EXPECT_EQ(columns("LATER"), (QStringList{"Later.Note"}));
    ASSERT_TRUE(writer->Execute(QStringLiteral("DROP TABLE Orders")).isOk());
    // Once the table is dropped its columns are gone, and the remade table below reports only its
    // new column.
    EXPECT_EQ(columns("Orders"), QStringList());
    ASSERT_TRUE(writer->Execute(QStringLiteral("CREATE TABLE Orders (Code text)")).isOk());
    EXPECT_EQ(columns("Orders"), (QStringList{"Orders.Code"}));
    // The rowset holds the same rows.
    Result<RecordsetPtr> rowset =
        reader->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("later")});
    ASSERT_TRUE(rowset.isOk());
    ASSERT_EQ(rowset.value()->RecordCount(), 1);
    // The restriction "later" comes back under the stored spelling, and a text column as
    // adVarWChar.
    EXPECT_EQ(rowset.value()->Value(QStringLiteral("TABLE_NAME")).toString(), QStringLiteral("Later"));
    EXPECT_EQ(rowset.value()->Value(QStringLiteral("DATA_TYPE")).toInt(), int(adVarWChar));
}

// Every column of a database in one read, the rowset and the visitor alike: each table's and view's
// columns with their types, lengths, defaults and nullability; past a view that no longer compiles
// (it describes none) every table's columns are still there, a name with quotes in it too; a restriction to a column name picks
// it from every table, whatever its case.
TEST(SqliteColumns, AllColumnsInOneReadAlsoPastAViewThatNoLongerCompiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ConnectionPtr c = Connection::create();
    ASSERT_TRUE(
        c->Open(QStringLiteral("Provider=SQLite;Data Source=%1/t.db;Mode=ReadWriteCreate").arg(dir.path())).isOk());
    // The view Broken reads from Gone, so dropping Gone later leaves a view that no longer
    // compiles.
    for (const char* sql : {"CREATE TABLE Orders (ID integer NOT NULL, Amount real DEFAULT 0, Note varchar(40))",
                            "CREATE TABLE Gone (X integer)", "CREATE VIEW Broken AS SELECT X AS Y FROM Gone",
                            "CREATE TABLE \"Last Table\" (Id integer, \"N\u00e4me\" text DEFAULT 'caf\u00e9')",
                            "CREATE TABLE \"It's \"\"quoted\"\"\" (Q integer)"})
        ASSERT_TRUE(c->Execute(QString::fromUtf8(sql)).isOk()) << sql;
    // A row as "table.column type length nullable default".
    const auto describe = [](const QString& table, const QString& column, int type, qint64 length, bool nullable,
                             const QVariant& dflt) {
        // For example, Orders.Note comes out as "Orders.Note <adVarChar> 40 null -", with '-'
        // standing for a null default.
        return QStringLiteral("%1.%2 %3 %4 %5 %6")
            .arg(table, column)
            .arg(type)
            .arg(length)
            .arg(nullable ? "null" : "not-null", dflt.isNull() ? QStringLiteral("-") : dflt.toString());
    };
    // Reads the columns rowset; on failure it records the failed expectation and returns an empty
    // list.
    const auto rowset = [&](const QVariantList& restrictions) {
        QStringList out;
        Result<RecordsetPtr> rs = c->OpenSchema(adSchemaColumns, restrictions);
        EXPECT_TRUE(rs.isOk());
        if (!rs) return out;
        RecordsetPtr r = rs.value();
        for (Status st = r->MoveFirst(); st.isOk() && !r->EOF(); st = r->MoveNext()) {
            // COLUMN_HASDEFAULT must agree with whether COLUMN_DEFAULT holds a value.
            EXPECT_EQ(r->Value(QStringLiteral("COLUMN_HASDEFAULT")).toBool(),
                      !r->Value(QStringLiteral("COLUMN_DEFAULT")).isNull());
            out << describe(
                r->Value(QStringLiteral("TABLE_NAME")).toString(), r->Value(QStringLiteral("COLUMN_NAME")).toString(),
                r->Value(QStringLiteral("DATA_TYPE")).toInt(),
                r->Value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toLongLong(),
                r->Value(QStringLiteral("IS_NULLABLE")).toBool(), r->Value(QStringLiteral("COLUMN_DEFAULT")));
        }
        // Sorted so the comparison ignores the order in which tables and columns are returned.
        out.sort();
        return out;
    };
    // The same rows through the visitor, so the two paths can be compared with one expected list.
    const auto visited = [&](const QVariantList& restrictions) {
        QStringList out;
        EXPECT_TRUE(c->ForEachSchemaColumn(restrictions, [&](const schema::ColumnRow& row) {
                         out << describe(row.table, row.column, row.dataType, row.maxLength, row.nullable,
                                         row.defaultValue);
                     }).isOk());
        out.sort();
        return out;
    };
    // A column declared integer maps to adBigInt, and real to adDouble, matching the declared-type
    // table.
    const QString integer = QString::number(adBigInt);
    const QString real = QString::number(adDouble);
    // Defaults are kept as their SQL text, the quotes of 'café' included; only ID is not-null, and
    // only Note has a length, 40.
    const QStringList tables = {
        "It's \"quoted\".Q " + integer + " 0 null -",
        "Last Table.Id " + integer + " 0 null -",
        QString::fromUtf8("Last Table.N\u00e4me ") + QString::number(adVarWChar) +
            QString::fromUtf8(" 0 null 'caf\u00e9'"),
        "Orders.Amount " + real + " 0 null 0",
        "Orders.ID " + integer + " 0 not-null -",
        "Orders.Note " + QString::number(adVarChar) + " 40 null -",
    };
    QStringList all = tables;
    // Before Gone is dropped, the view adds Broken.Y, whose type is taken from Gone.X.
    all << "Broken.Y " + integer + " 0 null -"
        << "Gone.X " + integer + " 0 null -";
    all.sort();
    EXPECT_EQ(rowset({}), all);
    EXPECT_EQ(visited({}), all);
    // With Gone dropped, Broken describes no columns, yet every table's columns, the quoted name
    // included, are still listed.
    ASSERT_TRUE(c->Execute(QStringLiteral("DROP TABLE Gone")).isOk());
    EXPECT_EQ(rowset({}), tables);
    EXPECT_EQ(visited({}), tables);
    // tables[1] and tables[4] are Last Table.Id and Orders.ID; a fourth restriction on the column
    // name matches both, whatever its case.
    const QStringList ids = {tables[1], tables[4]};
    EXPECT_EQ(rowset({QVariant(), QVariant(), QVariant(), QStringLiteral("id")}), ids);
    EXPECT_EQ(visited({QVariant(), QVariant(), QVariant(), QStringLiteral("iD")}), ids);
    // The name is matched as stored, with its quotes undoubled and its case ignored; tables.mid(0,
    // 1) is its single row.
    EXPECT_EQ(visited({QVariant(), QVariant(), QStringLiteral("it's \"QUOTED\"")}), tables.mid(0, 1));
}

}  // namespace

namespace {

// The rows of table t through a connection to dataSource, or why it did not open.
QString rowsOf(const QString& dataSource)
{
    ConnectionPtr c = Connection::create();
    // On a failed open the status description is returned, which lets the caller test for "does
    // not exist".
    if (Status st = c->Open(QStringLiteral("Provider=SQLite;Data Source=") + dataSource); st.failed())
        return st.description();
    Result<RecordsetPtr> rs = c->ExecuteQuery(QStringLiteral("SELECT count(*) FROM t"));
    // Returns an empty string when the count query or the move fails.
    QString rows = rs.isOk() && rs.value()->MoveFirst().isOk() ? rs.value()->Value(0).toString() : QString();
    (void)c->Close();
    return rows;
}

}  // namespace

// A Data Source is a plain path, also one that begins with "file:", although this SQLite reads
// such names as URIs: the file of that name opens (never the file the URI names), a name with
// parameters is a file that does not exist, and one made with ReadWriteCreate is a new file of
// that name; the file the URI names is never touched.
TEST(SqliteDataSource, ANameOfTheFormFileIsAPlainPath)
{
    QTemporaryDir dir;
    // The current folder is switched to the temporary one so that relative names like "a.db"
    // resolve inside it.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The two files hold different row counts, 1 and 2, so a count shows which file a name opened.
    for (const auto& [name, rows] : {std::pair{"file:a.db", 1}, std::pair{"a.db", 2}}) {
        ConnectionPtr c = Connection::create();
        // dir.filePath keeps the name as it stands, so the first file is literally
        // "<dir>/file:a.db".
        ASSERT_TRUE(c->Open(QStringLiteral("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate")
                                .arg(dir.filePath(QString::fromUtf8(name))))
                        .isOk());
        ASSERT_TRUE(c->Execute(QStringLiteral("CREATE TABLE t (x integer)")).isOk());
        for (int i = 0; i < rows; ++i) ASSERT_TRUE(c->Execute(QStringLiteral("INSERT INTO t VALUES (1)")).isOk());
        (void)c->Close();
    }
    // A count of 1 rather than 2 shows that "file:a.db" opened the file of that name, not a.db.
    EXPECT_EQ(rowsOf(QStringLiteral("file:a.db")), QStringLiteral("1"));
    const QStringList uris = {QStringLiteral("file:a.db?nolock=1"), QStringLiteral("file:a.db?mode=rwc"),
                              QStringLiteral("file:a.db?vfs=unix-none"), QStringLiteral("file:a.db?modeof=a.db")};
    for (const QString& uri : uris) {
        // Without ReadWriteCreate, a name with parameters is a missing file and the open fails.
        EXPECT_TRUE(rowsOf(uri).contains(QStringLiteral("does not exist"))) << uri.toStdString();
        ConnectionPtr made = Connection::create();
        // With ReadWriteCreate, the whole text, parameters included, becomes the name of a new
        // file.
        EXPECT_TRUE(made->Open(QStringLiteral("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate").arg(uri)).isOk());
        EXPECT_TRUE(made->Execute(QStringLiteral("CREATE TABLE t (x integer)")).isOk()) << uri.toStdString();
        (void)made->Close();
        // The file exists under the full literal name, "?" and parameters included.
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(uri))) << uri.toStdString();
    }
    // a.db still holds 2 rows, so none of the URIs wrote to it.
    EXPECT_EQ(rowsOf(QStringLiteral("a.db")), QStringLiteral("2"));
    // Restores the folder that was current before the test.
    QDir::setCurrent(previous);
}
