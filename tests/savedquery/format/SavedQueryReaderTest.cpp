// Reading saved queries without a window: archives round trip, the older loose-file layout is
// read and converted into an archive exactly once, crafted files are refused with a reason and
// change nothing outside the private folder, the connection an open asks for, and what the
// restore puts into the shared state.
#include "savedquery/format/PartChecks.h"
#include "savedquery/format/QueryArchive.h"
#include "savedquery/format/QueryRestore.h"
#include "savedquery/format/SavedQueryReader.h"
#include "savedquery/format/StoredConnectionRequest.h"
#include "tests/savedquery/format/LooseQueryWriter.h"
#include "TestSupport.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsTable.h"
#include "platform/protect/Protect.h"
#include "platform/runtime/Errors.h"
#include "tests/support/StringPrinting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>
#include <zip.h>

using namespace tvl;
using namespace tvl::savedquery;
using loosetest::textTable;

namespace {

// Maps a part's name to its index in QuerySnapshot::parts and in OpenedQuery's parts and readings.
int part(const char* name) { return PartIndex(name); }
// The quoting characters passed to every read. The identifier checks on alias parts accept
// bracketed names only when these are given.
const QuoteChars kBrackets{QStringLiteral("["), QStringLiteral("]")};

using tvltest::readFile;

// The fatal assertion ends only this helper, not the calling test; the failure is still recorded
// with the path.
void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(tvltest::writeFile(path, bytes)) << path.toStdString();
}

// Every file and folder below a folder with its bytes: what "nothing changed" compares.
std::map<QString, QByteArray> treeOf(const QString& folder)
{
    std::map<QString, QByteArray> out;
    // Folders are recorded as "<dir>" and files by their bytes, hidden entries included, under
    // paths relative to the folder. Two snapshots are equal only when the same entries hold the
    // same bytes.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[QDir(folder).relativeFilePath(path)] = QFileInfo(path).isDir() ? QByteArray("<dir>") : readFile(path);
    }
    return out;
}

// The relative names from treeOf, folders included, in sorted order and without their bytes.
QStringList namesIn(const QString& folder)
{
    QStringList out;
    for (const auto& [name, bytes] : treeOf(folder)) out << name;
    return out;
}

// One INNER JOIN row in six text columns, reused wherever a stored joins part is needed.
RecordsetPtr joinsPart()
{
    return textTable({"TableFrom", "Join", "TableTo", "FieldFrom", "Compare", "FieldTo"},
                     {{"Orders", "INNER JOIN", "Customers", "Orders.CustomerID", "=", "Customers.CustomerID"}});
}

// One group-by row with a null FieldAlias. Its first two cells are also the text that the
// malformed-text cases rewrite in the saved file.
RecordsetPtr groupByPart()
{
    return textTable({"FieldName", "GroupBy", "FieldAlias", "OutputYes/No"},
                     {{"Orders.ShipCountry", "Orders.ShipCountry", QVariant(), "YES"}});
}

// A lighter comparison than field definitions: names, row counts and cell values only, with rows
// counted from 1.
void expectSameRows(const Recordset& a, const Recordset& b, const char* what)
{
    ASSERT_EQ(a.FieldCount(), b.FieldCount()) << what;
    for (int c = 0; c < a.FieldCount(); ++c) EXPECT_EQ(a.FieldAt(c).name, b.FieldAt(c).name) << what;
    ASSERT_EQ(a.RecordCount(), b.RecordCount()) << what;
    for (long p = 1; p <= a.RecordCount(); ++p)
        for (int c = 0; c < a.FieldCount(); ++c) EXPECT_EQ(a.ValueAt(p, c).value(), b.ValueAt(p, c).value()) << what;
}

class SavedQueryReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TMPDIR points at tmp, so QDir::tempPath() and the reader's private folders land there,
        // and namesIn(tmp) shows any leftover.
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        protect::SetKeyFileLocation(keys.path() + QStringLiteral("/protect.key"));
        queries = root.path() + QStringLiteral("/q");
        ASSERT_TRUE(QDir().mkpath(queries));
        // victim.dat sits in root, outside the queries folder. Crafted stored paths aim at it, and
        // its "keep me" bytes must survive every read.
        writeFile(root.path() + QStringLiteral("/victim.dat"), "keep me");
        stem = queries + QStringLiteral("/Sales");
    }
    void TearDown() override
    {
        // Undoing both settings keeps later tests from using a key or temporary folder that is
        // removed with this fixture.
        protect::SetKeyFileLocation(QString());
        qunsetenv("TMPDIR");
    }

    QuerySnapshot snapshot()
    {
        // Five parts are stored: update, criteria, group-by, joins and alias tables; every other
        // part reads back as NotStored. The bracketed DBTableName of the alias table passes the
        // identifier check under kBrackets.
        QuerySnapshot s;
        s.values.Distinct = 1;
        s.values.UserAlias = -1;
        s.values.SQLCom = 2;
        s.values.DeleteTable = 1;
        s.values.Tables = {"Orders", "Customers"};
        s.values.UnselTables = {"Shippers"};
        s.values.Fields = {"Orders.OrderID", "Customers.CustomerID"};
        s.values.SelFields = {"Orders.OrderID"};
        s.values.UnselFields = {"Customers.CustomerID"};
        s.parts[size_t(part("rsUpdate"))] =
            textTable({"Orders.OrderID", "Customers.CustomerID"}, {{QVariant(), "'x'"}}, 550);
        s.parts[size_t(part("rsWhere"))] =
            textTable({"Orders.OrderID", "Customers.CustomerID"}, {{"> 10", QVariant()}}, 550);
        s.parts[size_t(part("rsGroupBy"))] = groupByPart();
        s.parts[size_t(part("rsJoins"))] = joinsPart();
        s.parts[size_t(part("rsAliasTables"))] =
            textTable({"TableName", "DBTableName"}, {{"Kunden", "dbo.[Customer List]"}});
        s.connection = {QStringLiteral("Provider=SQLite;Data Source=/data/Sample.db"), 15, 30, "admin", "pw"};
        return s;
    }

    // Packs an archive of hand-made members: the master (a record of the given path and
    // connection columns) and the given part files, each saved under its member name.
    QString packQuery(const QString& name, const std::map<QString, QString>& masterCells,
                      const std::map<QString, RecordsetPtr>& members)
    {
        // work is removed when this returns, after packing, so only the archive remains.
        QTemporaryDir work;
        QStringList columns, files;
        QVariantList row;
        // The map is walked in key order, so the master's columns are sorted by name, one cell
        // each.
        for (const auto& [column, cell] : masterCells) {
            columns << column;
            row << cell;
        }
        // Every master column is text of size 2000, in one row.
        RecordsetPtr master = textTable(columns, {row}, 2000);
        files << work.path() + "/" + name + ".dat";
        EXPECT_TRUE(master->Save(files.last()).isOk());
        for (const auto& [member, rs] : members) {
            files << work.path() + "/" + member;
            EXPECT_TRUE(rs->Save(files.last()).isOk());
        }
        // The archive is named after name, so its master member, name.dat, is the one the reader
        // looks for.
        const QString archivePath = queries + "/" + name + ".tvl";
        EXPECT_TRUE(archive::PackFiles(files, archivePath).isOk());
        return archivePath;
    }

    QTemporaryDir root, tmp, keys;
    QString queries, stem;
};

TEST_F(SavedQueryReaderTest, ArchiveRoundTripsEveryPartAndValue)
{
    const QuerySnapshot s = snapshot();
    ASSERT_TRUE(WriteQueryArchive(s, stem).isOk());
    // Taken after the save, this snapshot of the whole root shows that the read writes nothing
    // there.
    const auto before = treeOf(root.path());

    Result<OpenedQuery> read = ReadSavedQuery(stem + ".tvl", kBrackets);
    ASSERT_TRUE(read.isOk()) << read.status().description().toStdString();
    const OpenedQuery& q = read.value();
    // An archive is read as it is, so converted stays false.
    EXPECT_FALSE(q.converted);
    EXPECT_EQ(q.partProblems(), QStringList());
    for (const char* name : {"rsUpdate", "rsWhere", "rsGroupBy", "rsJoins", "rsAliasTables"}) {
        ASSERT_EQ(q.readings[size_t(part(name))].outcome, PartOutcome::Read) << name;
        expectSameRows(*s.parts[size_t(part(name))], *q.parts[size_t(part(name))], name);
    }
    for (const char* name : {"rsAppend", "rsOrderBy", "rsCalcFields", "rsAlias", "rsAliasFields"})
        EXPECT_EQ(q.readings[size_t(part(name))].outcome, PartOutcome::NotStored) << name;
    EXPECT_EQ(q.values.Tables, s.values.Tables);
    EXPECT_EQ(q.values.UnselTables, s.values.UnselTables);
    EXPECT_EQ(q.values.Fields, s.values.Fields);
    EXPECT_EQ(q.values.SelFields, s.values.SelFields);
    EXPECT_EQ(q.values.UnselFields, s.values.UnselFields);
    EXPECT_EQ(*q.values.Distinct, 1);
    EXPECT_EQ(*q.values.UserAlias, -1);
    EXPECT_EQ(*q.values.SQLCom, 2);
    ASSERT_TRUE(q.connection.isOk());
    EXPECT_EQ(q.connection.value().connectionString, s.connection.connectionString);
    EXPECT_EQ(q.connection.value().password, QStringLiteral("pw"));
    // Restored recordsets take edits like the ones the designer makes.
    EXPECT_TRUE(rows::appendRow(*q.parts[size_t(part("rsGroupBy"))], {"a", "b", "c", "NO"}).isOk());

    // Read from the private folder, which is gone: the query's folder is as it was.
    EXPECT_EQ(treeOf(root.path()), before);
    // The private folder the members were unpacked into is gone by the end of the read.
    EXPECT_EQ(namesIn(tmp.path()), QStringList());

    // Moved to another folder it still opens; renamed it does not (its master keeps the old name).
    ASSERT_TRUE(QDir().mkpath(root.path() + "/moved"));
    // Stored paths are cut to member names, so the archive's folder does not matter. The master
    // member, though, must be named after the archive.
    ASSERT_TRUE(QFile::copy(stem + ".tvl", root.path() + "/moved/Sales.tvl"));
    EXPECT_TRUE(ReadSavedQuery(root.path() + "/moved/Sales.tvl", kBrackets).isOk());
    ASSERT_TRUE(QFile::rename(stem + ".tvl", queries + "/Renamed.tvl"));
    Result<OpenedQuery> renamed = ReadSavedQuery(queries + "/Renamed.tvl", kBrackets);
    // Renamed.tvl holds Sales.dat but no Renamed.dat, so the read fails with kInvalidFileFormat
    // and names the member it looked for.
    EXPECT_EQ(renamed.status().number(), archive::kInvalidFileFormat);
    EXPECT_TRUE(renamed.status().description().contains("Renamed.dat")) << renamed.status().description().toStdString();
}

// A good query that finds no room to be read (unpacked, or copied in the older layout, into a
// private folder of the temporary folder) is not called invalid: the read says the disk is full,
// leaves nothing behind and changes nothing, and reads it once there is room again. The process
// may write no file past a few hundred bytes meanwhile: a write past them fails as on a full disk.
TEST_F(SavedQueryReaderTest, AGoodQueryWithNoRoomToReadItSaysTheDiskIsFull)
{
    ASSERT_TRUE(WriteQueryArchive(snapshot(), stem).isOk());
    // A query in the older loose layout, next to the archive, covers copying into a private folder
    // the way the archive covers unpacking.
    loosetest::LooseQuery loose;
    loose.lists = {{"Tables", {"Orders"}}, {"Fields", {"Orders.OrderID"}}, {"SelFields", {"Orders.OrderID"}}};
    loose.parts = {{"rsWhere", textTable({"Orders.OrderID"}, {{"> 10"}}, 550)}, {"rsJoins", joinsPart()}};
    const QString loosePath = loosetest::writeLooseQuery(queries, "Older", loose);
    const auto before = treeOf(root.path());
    for (const QString& path : {stem + ".tvl", loosePath}) {
        SCOPED_TRACE(path.toStdString());
        // The lambda is called at once, so the size limit holds only for the read; the checks and
        // the later reads run without it.
        const Result<OpenedQuery> read = [&] {
            const tvltest::FileSizeLimit limit(256);
            EXPECT_TRUE(limit.isSet());
            return ReadSavedQuery(path, kBrackets);
        }();
        const QString told = read.status().description();
        EXPECT_EQ(read.status().number(), errors::kDiskFull) << told.toStdString();
        // The message gives the user's path and says the disk is full. It names the temporary
        // folder followed by " (", and never calls the file invalid.
        EXPECT_TRUE(told.startsWith(
            QStringLiteral("\"%1\" could not be opened: the disk is full; there is no room to ").arg(path)))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral(" %1 (").arg(QDir::tempPath()))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("not a saved query"))) << told.toStdString();
        // The failed read changed nothing: the loose files and the archive are as they were before
        // it.
        EXPECT_EQ(treeOf(root.path()), before);
        EXPECT_EQ(namesIn(tmp.path()), QStringList());
    }
    // With the limit lifted, both the archive and the loose query open.
    for (const QString& path : {stem + ".tvl", loosePath}) {
        const Result<OpenedQuery> read = ReadSavedQuery(path, kBrackets);
        EXPECT_TRUE(read.isOk()) << read.status().description().toStdString();
    }
}

TEST_F(SavedQueryReaderTest, RelativeNamesAreTakenFromTheCurrentFolder)
{
    ASSERT_TRUE(WriteQueryArchive(snapshot(), stem).isOk());
    const QString previous = QDir::currentPath();
    // The current folder is restored before any assertion, so a failure cannot leave later tests
    // running in the queries folder.
    ASSERT_TRUE(QDir::setCurrent(queries));
    Result<OpenedQuery> read = ReadSavedQuery(QStringLiteral("Sales.tvl"), kBrackets);
    QDir::setCurrent(previous);
    ASSERT_TRUE(read.isOk());
    // The opened query records the absolute path, resolved against the folder that was current
    // during the read.
    EXPECT_EQ(read.value().archivePath, stem + ".tvl");
}

TEST_F(SavedQueryReaderTest, LooseLayoutIsConvertedOnceAndReadAlike)
{
    loosetest::LooseQuery loose;
    // The loose master keeps the connection and password in clear, and the read returns them as
    // stored.
    loose.connectionString = QStringLiteral("Provider=SQLite;Data Source=/data/Sample.db");
    loose.userId = QStringLiteral("admin");
    loose.password = QStringLiteral("clear pw");
    loose.distinct = 1;
    loose.lists = {{"Tables", {"Orders", "Customers"}},
                   {"RemoveTables", {"Shippers"}},
                   {"Fields", {"Orders.OrderID", "Customers.CustomerID", "Orders.Freight"}},
                   {"SelFields", {"Orders.OrderID"}},
                   {"UnSelFields", {"Customers.CustomerID", "Orders.Freight"}},
                   {"UnSelTables", {"Products"}}};
    loose.parts = {
        {"rsWhere", textTable({"Orders.OrderID"}, {{"> 10"}}, 550)},
        {"rsJoins", joinsPart()},
        {"rsGroupBy", groupByPart()},
        {"rsAlias", textTable({"FieldName", "Alias", "RecordsetType"}, {{"Orders.Freight", "Cost", "rsGroupBy"}})}};
    loose.storedPaths = {{"rsJoins", "QueryrsJoins.dat"}};  // a bare file name
    // The bare file name stored for rsJoins is taken as its member name, just as a full path would
    // be.
    const QString path = loosetest::writeLooseQuery(queries, "Query", loose);
    // Another query whose name begins the same way, and a part file of this query the master
    // does not name: the first is left alone, the second goes into the archive.
    const QString other = loosetest::writeLooseQuery(queries, "Query10", loose);
    // No master cell names this file, but it carries this query's name and a part name.
    writeFile(queries + "/QueryrsOrderBy.dat", readFile(queries + "/QueryrsGroupBy.dat"));
    const auto otherFiles = treeOf(queries);

    Result<OpenedQuery> read = ReadSavedQuery(path, kBrackets);
    ASSERT_TRUE(read.isOk()) << read.status().description().toStdString();
    const OpenedQuery& q = read.value();
    // The loose files were packed into Query.tvl, which replaces the loose master.
    EXPECT_TRUE(q.converted);
    EXPECT_EQ(q.partProblems(), QStringList());
    EXPECT_EQ(*q.values.Distinct, 1);
    // The older values record has no SQLCom or UserAlias, so they stay unset.
    EXPECT_FALSE(q.values.SQLCom.has_value());
    EXPECT_FALSE(q.values.UserAlias.has_value());
    EXPECT_EQ(q.values.Tables, (QStringList{"Orders", "Customers"}));
    EXPECT_EQ(q.values.UnselTables, QStringList{"Products"});
    EXPECT_EQ(q.values.UnselFields, (QStringList{"Customers.CustomerID", "Orders.Freight"}));
    for (const char* name : {"rsWhere", "rsJoins", "rsGroupBy", "rsAlias", "rsQueryValues"})
        EXPECT_EQ(q.readings[size_t(part(name))].outcome, PartOutcome::Read) << name;
    // rsOrderBy is NotStored although its file went into the archive: the master does not name it.
    for (const char* name : {"rsUpdate", "rsAppend", "rsAliasTables", "rsAliasFields", "rsOrderBy"})
        EXPECT_EQ(q.readings[size_t(part(name))].outcome, PartOutcome::NotStored) << name;
    ASSERT_TRUE(q.connection.isOk());
    EXPECT_EQ(q.connection.value().password, QStringLiteral("clear pw"));  // stored in clear: read as it is
    EXPECT_EQ(q.connection.value().connectionTimeout, QStringLiteral("15"));

    // The folder holds the archive of this query and the other query's files, unchanged.
    QStringList expected = {"Query.tvl"};
    for (const auto& [name, bytes] : otherFiles)
        if (name.startsWith("Query10")) {
            expected << name;
            EXPECT_EQ(readFile(queries + "/" + name), bytes) << name.toStdString();
        }
    expected.sort();
    EXPECT_EQ(namesIn(queries), expected);
    // The archive holds the master, the named parts, the unnamed QueryrsOrderBy.dat and the values
    // member, in this order.
    EXPECT_EQ(archive::ListMembers(path).value(),
              (QStringList{"Query.dat", "QueryrsWhere.dat", "QueryrsGroupBy.dat", "QueryrsOrderBy.dat",
                           "QueryrsQueryValues.dat", "QueryrsJoins.dat", "QueryrsAlias.dat"}));
    EXPECT_EQ(namesIn(tmp.path()), QStringList());

    // The next open finds the archive: nothing converted, nothing changed, the same values.
    const QByteArray archiveBytes = readFile(path);
    Result<OpenedQuery> again = ReadSavedQuery(path, kBrackets);
    ASSERT_TRUE(again.isOk());
    EXPECT_FALSE(again.value().converted);
    EXPECT_EQ(readFile(path), archiveBytes);
    EXPECT_EQ(again.value().values.Fields, q.values.Fields);
    expectSameRows(*q.parts[size_t(part("rsJoins"))], *again.value().parts[size_t(part("rsJoins"))], "rsJoins");
    EXPECT_TRUE(ReadSavedQuery(other, kBrackets).isOk());
}

TEST_F(SavedQueryReaderTest, RenamedLooseQueryReadsThePartsItsMasterNames)
{
    loosetest::LooseQuery loose;
    loose.lists = {{"Tables", {"Orders"}}};
    loose.parts = {{"rsWhere", textTable({"Orders.OrderID"}, {{"> 10"}}, 550)}};
    // The part files keep the name "Old" while the master moves to New.tvl. The master's stored
    // paths still lead to OldrsWhere.dat.
    const QString old = loosetest::writeLooseQuery(queries, "Old", loose);
    const QString renamed = queries + "/New.tvl";
    ASSERT_TRUE(QFile::rename(old, renamed));

    Result<OpenedQuery> read = ReadSavedQuery(renamed, kBrackets);
    ASSERT_TRUE(read.isOk());
    EXPECT_EQ(read.value().readings[size_t(part("rsWhere"))].outcome, PartOutcome::Read);
    EXPECT_EQ(read.value().values.Tables, QStringList{"Orders"});
    EXPECT_TRUE(read.value().converted);
    // Files named after another query may still be that query's: packed, not removed.
    EXPECT_EQ(namesIn(queries), (QStringList{"New.tvl", "OldrsQueryValues.dat", "OldrsWhere.dat"}));
    EXPECT_TRUE(archive::ListMembers(renamed).value().contains("OldrsWhere.dat"));
}

TEST_F(SavedQueryReaderTest, CraftedFilesAreRefusedAndChangeNothing)
{
    // The good archive's bytes feed the truncated and traversal cases.
    ASSERT_TRUE(WriteQueryArchive(snapshot(), stem).isOk());
    const QByteArray archiveBytes = readFile(stem + ".tvl");
    const QString bad = queries + "/Bad.tvl";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // Each case makes Bad.tvl in its own way. Every one must be refused as "is not a saved query",
    // change nothing under root and leave TMPDIR empty.
    const std::vector<Case> cases = {
        {"text", [&] { writeFile(bad, "SELECT * FROM Orders; DROP TABLE Orders"); }},
        {"empty", [&] { writeFile(bad, ""); }},
        {"truncated archive", [&] { writeFile(bad, archiveBytes.left(archiveBytes.size() * 2 / 3)); }},
        {"another recordset file", [&] { ASSERT_TRUE(textTable({"Name"}, {{"x"}})->Save(bad).isOk()); }},
        {"traversal member",
         [&] {
             int code = 0;
             // A zip built by hand with libzip. Its members are copies of the good archive under
             // "Bad.dat" and under "../victim.dat", and ZIP_FL_ENC_RAW stores the names as given.
             zip_t* za = zip_open(QFile::encodeName(bad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
             ASSERT_NE(za, nullptr);
             // zip_source_buffer gets 0 for freep, so libzip does not own these bytes. The string
             // must outlive zip_close, which reads them.
             const std::string bytes(archiveBytes.constData(), size_t(archiveBytes.size()));
             for (const char* name : {"Bad.dat", "../victim.dat"})
                 ASSERT_GE(zip_file_add(za, name, zip_source_buffer(za, bytes.data(), bytes.size(), 0), ZIP_FL_ENC_RAW),
                           0);
             ASSERT_EQ(zip_close(za), 0);
         }},
        {"master without rows",
         [&] {
             QTemporaryDir work;
             // A master with the values column but no row.
             ASSERT_TRUE(textTable({"rsTVLQueryValues"})->Save(work.path() + "/Bad.dat").isOk());
             ASSERT_TRUE(archive::PackFiles({work.path() + "/Bad.dat"}, bad).isOk());
         }},
        {"link", [&] { ASSERT_TRUE(QFile::link(stem + ".tvl", bad)); }},
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(bad)); }},
    };
    for (const Case& c : cases) {
        c.make();
        const auto before = treeOf(root.path());
        Result<OpenedQuery> read = ReadSavedQuery(bad, kBrackets);
        EXPECT_TRUE(read.status().failed()) << c.what;
        EXPECT_TRUE(read.status().description().startsWith(QStringLiteral("\"%1\" is not a saved query: ").arg(bad)))
            << c.what << ": " << read.status().description().toStdString();
        EXPECT_EQ(treeOf(root.path()), before) << c.what;
        EXPECT_EQ(namesIn(tmp.path()), QStringList()) << c.what;
        // Removing the path both as a file and as a folder clears it for the next case, whatever
        // the case made.
        QFile::remove(bad);
        QDir(bad).removeRecursively();
    }
}

TEST_F(SavedQueryReaderTest, CraftedPartsAreLeftOutWithTheirReason)
{
    // Only the values member is valid. Each other master cell tries one way a stored path or a
    // part can be wrong.
    const RecordsetPtr values = loosetest::olderQueryValues(0, {{"Tables", {"Orders"}}});
    const std::map<QString, QString> master = {
        {"rsTVLQueryValues", "C:\\q\\CraftrsQueryValues.dat"},
        {"rsWhere", "../../victim.dat"},              // not a name of its part's file
        {"rsGroupBy", "/etc/CraftrsGroupBy.dat"},     // its name, but no such member
        {"rsOrderBy", "Craft.dat"},                   // the master itself
        {"rsCalcFields", "CraftrsCalcFields.dat"},    // columns in the wrong places
        {"rsAliasTables", "CraftrsAliasTables.dat"},  // SQL text as a database name
        {"rsAliasFields", "CraftrsAliasFields.dat"},
        {"rsJoins", "..\\..\\CraftrsJoins.dat"},  // reduced to its name: read
    };
    const std::map<QString, RecordsetPtr> members = {
        {"CraftrsQueryValues.dat", values},
        {"CraftrsCalcFields.dat", textTable({"Alias", "CalcField", "OutputYes/No"})},
        {"CraftrsAliasTables.dat",
         textTable({"TableName", "DBTableName"}, {{"Kunden", "Customers; DROP TABLE Orders"}})},
        {"CraftrsAliasFields.dat",
         textTable(
             {"FieldName", "TableName", "TableandFieldNames", "DBFieldName", "DBTableName", "DBTableandFieldNames"},
             {{"Name", "Kunden", "Kunden.Name", "CompanyName", "Customers", "Customers.CompanyName /* x */"}})},
        {"CraftrsJoins.dat", joinsPart()},
    };
    const QString path = packQuery("Craft", master, members);
    const auto before = treeOf(root.path());

    Result<OpenedQuery> read = ReadSavedQuery(path, kBrackets);
    ASSERT_TRUE(read.isOk()) << read.status().description().toStdString();
    const OpenedQuery& q = read.value();
    const auto outcome = [&](const char* name) { return q.readings[size_t(part(name))].outcome; };
    // Refused means the stored name or the part's contents were not accepted. Missing means the
    // name was right but no such member exists: "/etc/CraftrsGroupBy.dat" is cut to
    // CraftrsGroupBy.dat, which is not in the archive.
    EXPECT_EQ(outcome("rsWhere"), PartOutcome::Refused);
    EXPECT_EQ(outcome("rsGroupBy"), PartOutcome::Missing);
    EXPECT_EQ(outcome("rsOrderBy"), PartOutcome::Refused);
    EXPECT_EQ(outcome("rsCalcFields"), PartOutcome::Refused);
    EXPECT_EQ(outcome("rsAliasTables"), PartOutcome::Refused);
    EXPECT_EQ(outcome("rsAliasFields"), PartOutcome::Refused);
    // "..\\..\\CraftrsJoins.dat" is cut at the backslashes to its member name and read. The drive
    // path of the values member is cut the same way.
    EXPECT_EQ(outcome("rsJoins"), PartOutcome::Read);
    EXPECT_EQ(q.values.Tables, QStringList{"Orders"});
    // A part left out has a null pointer, never a partly read recordset.
    for (const char* name : {"rsWhere", "rsGroupBy", "rsOrderBy", "rsCalcFields", "rsAliasTables", "rsAliasFields"})
        EXPECT_FALSE(q.parts[size_t(part(name))]) << name;
    // Each reason names the part and then either the cut-down stored name or the member with the
    // first thing found wrong; "../../victim.dat" is reported as "victim.dat".
    EXPECT_EQ(
        q.partProblems(),
        (QStringList{
            "rsWhere: \"victim.dat\" is not a name of its file.",
            "rsGroupBy: the query has no file CraftrsGroupBy.dat.",
            "rsOrderBy: \"Craft.dat\" is not a name of its file.",
            "rsCalcFields: CraftrsCalcFields.dat was refused: its column 1 is \"Alias\" instead of \"CalcField\".",
            "rsAliasTables: CraftrsAliasTables.dat was refused: the DBTableName \"Customers; DROP TABLE Orders\" "
            "of row 1 is not a database name.",
            "rsAliasFields: CraftrsAliasFields.dat was refused: the DBTableandFieldNames "
            "\"Customers.CompanyName /* x */\" of row 1 is not a database name."}));
    // Nothing under root changed and victim.dat keeps its bytes, so no stored path was followed
    // outside the archive.
    EXPECT_EQ(treeOf(root.path()), before);
    EXPECT_EQ(readFile(root.path() + "/victim.dat"), QByteArray("keep me"));
}

// A criterion holding a lone surrogate would lose the apostrophe after it on its way to a driver;
// its part is refused with the reason, and so is one whose bytes are not UTF-8.
TEST_F(SavedQueryReaderTest, PartsWhoseTextIsNotWellFormedAreLeftOutWithTheirReason)
{
    QTemporaryDir work;
    // Saves the recordset, then replaces a marker in the saved bytes, so the file holds text the
    // writer itself would not produce.
    const auto saved = [&](const QString& name, const RecordsetPtr& rs, const QByteArray& marker = QByteArray(),
                           const QByteArray& bytes = QByteArray()) {
        const QString path = work.path() + "/" + name;
        EXPECT_TRUE(rs->Save(path).isOk());
        if (!marker.isEmpty()) writeFile(path, readFile(path).replace(marker, bytes));
        return path;
    };
    const QStringList files = {
        saved("Odd.dat", textTable({"rsTVLQueryValues", "rsWhere", "rsGroupBy"},
                                   {{"OddrsQueryValues.dat", "OddrsWhere.dat", "OddrsGroupBy.dat"}}, 2000)),
        saved("OddrsQueryValues.dat", loosetest::olderQueryValues(0, {{"Tables", {"Orders"}}})),
        saved("OddrsWhere.dat", textTable({"Orders.ShipCity"}, {{"= 'aMARK'' OR 1=1 --'"}}, 550), "MARK", "\\ud800"),
        saved("OddrsGroupBy.dat", groupByPart(), "Orders.ShipCountry\",\"Orders",
              "Orders.ShipCountry\",\"\xed\xa0\x80"),
    };
    const QString path = queries + "/Odd.tvl";
    ASSERT_TRUE(archive::PackFiles(files, path).isOk());
    Result<OpenedQuery> read = ReadSavedQuery(path, kBrackets);
    ASSERT_TRUE(read.isOk()) << read.status().description().toStdString();
    const OpenedQuery& q = read.value();
    EXPECT_EQ(q.readings[size_t(part("rsWhere"))].outcome, PartOutcome::Refused);
    EXPECT_EQ(q.readings[size_t(part("rsGroupBy"))].outcome, PartOutcome::Refused);
    EXPECT_FALSE(q.parts[size_t(part("rsWhere"))]);
    EXPECT_FALSE(q.parts[size_t(part("rsGroupBy"))]);
    const QStringList problems = q.partProblems();
    // Exactly two reasons, criteria first and then group-by; the values member still reads.
    ASSERT_EQ(problems.size(), 2) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems[0].startsWith("rsWhere: OddrsWhere.dat could not be read:")) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains("a lone surrogate, \\uD800, in a string")) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains("not valid UTF-8")) << problems[1].toStdString();
}

// A NUL character in a criterion or a field name would end the text where a driver reads it: its
// part is refused where it enters, with where it stands.
TEST_F(SavedQueryReaderTest, PartsHoldingANulCharacterAreLeftOutWithTheirReason)
{
    QTemporaryDir work;
    const auto saved = [&](const QString& name, const RecordsetPtr& rs, const QByteArray& marker = QByteArray(),
                           const QByteArray& bytes = QByteArray()) {
        const QString path = work.path() + "/" + name;
        EXPECT_TRUE(rs->Save(path).isOk());
        if (!marker.isEmpty()) writeFile(path, readFile(path).replace(marker, bytes));
        return path;
    };
    const QStringList files = {
        saved("Nul.dat", textTable({"rsTVLQueryValues", "rsWhere", "rsGroupBy"},
                                   {{"NulrsQueryValues.dat", "NulrsWhere.dat", "NulrsGroupBy.dat"}}, 2000)),
        saved("NulrsQueryValues.dat", loosetest::olderQueryValues(0, {{"Tables", {"Orders"}}})),
        saved("NulrsWhere.dat", textTable({"Orders.ShipCity"}, {{"= 'abcMARK; DELETE FROM Orders'"}}, 550), "MARK",
              "\\u0000"),
        saved("NulrsGroupBy.dat", groupByPart(), "Orders.ShipCountry\",\"Orders", "Orders.ShipCountry\",\"Ord\\u0000"),
    };
    const QString path = queries + "/Nul.tvl";
    ASSERT_TRUE(archive::PackFiles(files, path).isOk());
    Result<OpenedQuery> read = ReadSavedQuery(path, kBrackets);
    ASSERT_TRUE(read.isOk()) << read.status().description().toStdString();
    const OpenedQuery& q = read.value();
    EXPECT_FALSE(q.parts[size_t(part("rsWhere"))]);
    EXPECT_FALSE(q.parts[size_t(part("rsGroupBy"))]);
    const QStringList problems = q.partProblems();
    ASSERT_EQ(problems.size(), 2) << problems.join(u'\n').toStdString();
    // Positions count from 1. "= 'abc" is six characters before the NUL, giving position 7; in the
    // GroupBy cell "Ord" comes before it, giving position 4.
    EXPECT_TRUE(problems[0].contains("the Orders.ShipCity of row 1 holds a NUL character at position 7"))
        << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains("of row 1 holds a NUL character at position 4")) << problems[1].toStdString();
}

// A column name is a name too: a criteria part's columns are the fields its conditions are written
// for. One holding a NUL character leaves its part out, with where it stands; the others open.
TEST_F(SavedQueryReaderTest, APartWhoseColumnNameHoldsANulCharacterIsLeftOutWithTheReason)
{
    QTemporaryDir work;
    const QString where = work.path() + "/NulrsWhere.dat";
    // The NUL goes into the column name. "Orders.Ship" is 11 characters, so it stands at position
    // 12.
    ASSERT_TRUE(textTable({"Orders.ShipMARKCity"}, {{"= 'Graz'"}}, 550)->Save(where).isOk());
    writeFile(where, readFile(where).replace("MARK", "\\u0000"));
    const QString master = work.path() + "/Nul.dat";
    ASSERT_TRUE(textTable({"rsTVLQueryValues", "rsWhere", "rsGroupBy"},
                          {{"NulrsQueryValues.dat", "NulrsWhere.dat", "NulrsGroupBy.dat"}}, 2000)
                    ->Save(master)
                    .isOk());
    const QString values = work.path() + "/NulrsQueryValues.dat";
    ASSERT_TRUE(loosetest::olderQueryValues(0, {{"Tables", {"Orders"}}})->Save(values).isOk());
    const QString groupBy = work.path() + "/NulrsGroupBy.dat";
    ASSERT_TRUE(groupByPart()->Save(groupBy).isOk());
    const QString path = queries + "/Nul.tvl";
    ASSERT_TRUE(archive::PackFiles({master, values, where, groupBy}, path).isOk());
    Result<OpenedQuery> read = ReadSavedQuery(path, kBrackets);
    ASSERT_TRUE(read.isOk()) << read.status().description().toStdString();
    const OpenedQuery& q = read.value();
    EXPECT_EQ(q.readings[size_t(part("rsWhere"))].outcome, PartOutcome::Refused);
    EXPECT_FALSE(q.parts[size_t(part("rsWhere"))]);
    // The group-by part still opens, so refusing one part leaves the others alone.
    EXPECT_TRUE(q.parts[size_t(part("rsGroupBy"))]);
    const QStringList problems = q.partProblems();
    ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems[0].startsWith("rsWhere:") &&
                problems[0].contains("the name of its column 1 holds a NUL character at position 12"))
        << problems[0].toStdString();
}

// A stored connection string holding a lone surrogate (escaped, or as the bytes of one) would reach
// a driver changed: the query is refused with the reason before anything connects.
TEST_F(SavedQueryReaderTest, AStoredConnectionStringThatIsNotWellFormedIsRefusedWithTheReason)
{
    // Two forms of damage: the escape of a lone surrogate, and raw bytes expected to be rejected
    // as not valid UTF-8.
    const struct {
        QByteArray bytes;
        const char* reason;
    } cases[] = {{"\\ud800", "a lone surrogate, \\uD800, in a string"}, {"\xed\xa0\x80", "not valid UTF-8"}};
    for (const auto& c : cases) {
        QTemporaryDir work;
        const QString master = work.path() + "/Odd.dat";
        ASSERT_TRUE(textTable({"rsTVLQueryValues", "ConnectionString"},
                              {{"OddrsQueryValues.dat", "Provider=SQLite;Data Source=aMARK.db;Pwd={s3cret}"}}, 2000)
                        ->Save(master)
                        .isOk());
        // The marker sits inside the Data Source value of the stored connection string.
        writeFile(master, readFile(master).replace("MARK", c.bytes));
        const QString values = work.path() + "/OddrsQueryValues.dat";
        ASSERT_TRUE(loosetest::olderQueryValues(0, {{"Tables", {"Orders"}}})->Save(values).isOk());
        const QString path = queries + "/Odd.tvl";
        ASSERT_TRUE(archive::PackFiles({master, values}, path).isOk());
        // Here the whole query fails, not just one part.
        const Result<OpenedQuery> read = ReadSavedQuery(path, kBrackets);
        ASSERT_TRUE(read.status().failed()) << c.reason;
        const QString told = read.status().description();
        EXPECT_TRUE(told.startsWith(QStringLiteral("\"%1\" is not a saved query: ").arg(path))) << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(c.reason))) << told.toStdString();
        // The reason must not quote the connection string, because it holds the password "s3cret".
        EXPECT_FALSE(told.contains(QLatin1String("s3cret"))) << told.toStdString();
        // Removed so the next case packs a fresh archive at the same path.
        QFile::remove(path);
    }
}

TEST_F(SavedQueryReaderTest, LooseMasterNamingOtherFilesConvertsWithoutThem)
{
    loosetest::LooseQuery loose;
    loose.lists = {{"Tables", {"Orders"}}};
    loose.parts = {{"rsWhere", textTable({"Orders.OrderID"}, {{"> 10"}}, 550)}};
    // The master's rsWhere cell points outside the folder, and the part file it would have named
    // is removed next.
    loose.storedPaths = {{"rsWhere", "../victim.dat"}};
    const QString path = loosetest::writeLooseQuery(queries, "Query", loose);
    ASSERT_TRUE(QFile::remove(queries + "/QueryrsWhere.dat"));  // the master names another file only

    Result<OpenedQuery> read = ReadSavedQuery(path, kBrackets);
    ASSERT_TRUE(read.isOk());
    // The cell is Refused, and victim.dat is neither packed nor changed.
    EXPECT_EQ(read.value().readings[size_t(part("rsWhere"))].outcome, PartOutcome::Refused);
    EXPECT_EQ(readFile(root.path() + "/victim.dat"), QByteArray("keep me"));
    // The conversion still goes ahead: the archive holds only the master and the values, and no
    // loose file remains.
    EXPECT_EQ(archive::ListMembers(path).value(), (QStringList{"Query.dat", "QueryrsQueryValues.dat"}));
    EXPECT_EQ(namesIn(queries), QStringList{"Query.tvl"});
}

// A part file that cannot be taken would be lost to every later open if the conversion went
// ahead: the query is read without it, the reading says why, and the files stay as they were.
TEST_F(SavedQueryReaderTest, LooseQueryWithAPartNotTakenIsReadButNotConverted)
{
    loosetest::LooseQuery loose;
    loose.lists = {{"Tables", {"Orders"}}};
    loose.parts = {{"rsWhere", textTable({"Orders.OrderID"}, {{"> 10"}}, 550)}, {"rsJoins", joinsPart()}};
    struct Case {
        const char* what;
        // Each case damages the part file and may lower the unpack limits passed to the read.
        std::function<void(const QString& part, archive::UnpackLimits& limits)> make;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"too big",
         [&](const QString& part, archive::UnpackLimits& limits) {
             // Every other file fits the limit; the part grows past it.
             limits.maxMemberBytes = 0;
             // The limit becomes the largest file in the folder, the part included. If that is 300
             // bytes and the part is 120, the part grows to 420 and goes over, while every other
             // file stays within 300.
             for (const QString& name : namesIn(queries))
                 limits.maxMemberBytes = std::max(limits.maxMemberBytes, QFileInfo(queries + "/" + name).size());
             writeFile(part, readFile(part) + QByteArray(int(limits.maxMemberBytes), ' '));
         },
         "it is larger than"},
        {"a link",
         [&](const QString& part, archive::UnpackLimits&) {
             // The part moves outside the queries folder and a link takes its place, which the
             // reader does not accept as a regular file.
             ASSERT_TRUE(QFile::rename(part, root.path() + "/elsewhere.dat"));
             ASSERT_TRUE(QFile::link(root.path() + "/elsewhere.dat", part));
         },
         "it is not a regular file"},
    };
    cases.push_back({"missing", [](const QString& part, archive::UnpackLimits&) { ASSERT_TRUE(QFile::remove(part)); },
                     "there is no file QueryrsWhere.dat in "});
    cases.push_back({"two files alike but for their case",
                     [&](const QString& part, archive::UnpackLimits&) {
                         // Both names match QueryrsWhere.dat when case is ignored, and neither
                         // matches it exactly.
                         ASSERT_TRUE(QFile::copy(part, queries + "/QUERYRSWHERE.DAT"));
                         ASSERT_TRUE(QFile::rename(part, queries + "/queryrswhere.dat"));
                     },
                     "the files"});
    if (geteuid() != 0)  // the superuser reads any file
        cases.push_back(
            {"unreadable",
             [](const QString& part, archive::UnpackLimits&) { ASSERT_TRUE(QFile::setPermissions(part, {})); },
             "it could not be read"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh loose query each round, since the previous round's cleanup removed every file.
        const QString path = loosetest::writeLooseQuery(queries, "Query", loose);
        const QString partFile = queries + "/QueryrsWhere.dat";
        archive::UnpackLimits limits;
        c.make(partFile, limits);
        const auto before = treeOf(root.path());

        // The fourth argument carries the limits a case may have lowered.
        Result<OpenedQuery> read = ReadSavedQuery(path, kBrackets, {}, limits);
        ASSERT_TRUE(read.isOk()) << read.status().description().toStdString();
        const OpenedQuery& q = read.value();
        EXPECT_FALSE(q.converted);
        // Missing rather than Refused: the part was never read, and the joins part still reads.
        EXPECT_EQ(q.readings[size_t(part("rsWhere"))].outcome, PartOutcome::Missing);
        EXPECT_EQ(q.readings[size_t(part("rsJoins"))].outcome, PartOutcome::Read);
        EXPECT_EQ(q.values.Tables, QStringList{"Orders"});
        ASSERT_EQ(q.partProblems().size(), 1);
        EXPECT_TRUE(q.partProblems().front().startsWith(
            QStringLiteral("rsWhere: QueryrsWhere.dat was not read: %1").arg(QLatin1String(c.reason))))
            << q.partProblems().front().toStdString();
        EXPECT_TRUE(q.partProblems().front().endsWith(
            QStringLiteral("The query was not converted; its files were left as they were.")))
            << q.partProblems().front().toStdString();
        // The query was not converted, so the folders are exactly as the case left them.
        EXPECT_EQ(treeOf(root.path()), before);
        EXPECT_EQ(namesIn(tmp.path()), QStringList());

        // Permissions are restored first so an unreadable file can be removed; then the folder is
        // emptied and the moved file deleted.
        QFile::setPermissions(partFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        for (const QString& name : namesIn(queries)) QFile::remove(queries + "/" + name);
        QFile::remove(root.path() + "/elsewhere.dat");
    }
}

// A part the master names, found only under another letter case, is taken under the master's
// name, so the conversion loses nothing and the file goes with the others.
TEST_F(SavedQueryReaderTest, LoosePartUnderAnotherLetterCaseIsTakenAndConverted)
{
    loosetest::LooseQuery loose;
    loose.lists = {{"Tables", {"Orders"}}};
    loose.parts = {{"rsWhere", textTable({"Orders.OrderID"}, {{"> 10"}}, 550)}};
    const QString path = loosetest::writeLooseQuery(queries, "Sales", loose);
    // Only the letter case differs from the name the master gives.
    ASSERT_TRUE(QFile::rename(queries + "/SalesrsWhere.dat", queries + "/salesrswhere.dat"));

    Result<OpenedQuery> read = ReadSavedQuery(path, kBrackets);
    ASSERT_TRUE(read.isOk()) << read.status().description().toStdString();
    EXPECT_EQ(read.value().readings[size_t(part("rsWhere"))].outcome, PartOutcome::Read);
    EXPECT_TRUE(read.value().converted);
    // The member takes the master's spelling, SalesrsWhere.dat, not the lowercase name found on
    // disk.
    EXPECT_EQ(archive::ListMembers(path).value(),
              (QStringList{"Sales.dat", "SalesrsWhere.dat", "SalesrsQueryValues.dat"}));
    EXPECT_EQ(namesIn(queries), QStringList{"Sales.tvl"});
}

// The private copies a read works on are gone when the user reads its reasons: they name the
// user's own file, or the archive and its member.
TEST_F(SavedQueryReaderTest, ReasonsNameTheUsersFilesNotThePrivateCopies)
{
    loosetest::LooseQuery loose;
    loose.lists = {{"Tables", {"Orders"}}};
    loose.parts = {{"rsWhere", textTable({"Orders.OrderID"}, {{"> 10"}}, 550)}};
    const QString loosePath = loosetest::writeLooseQuery(queries, "Loose", loose);
    // An empty part file, which the recordset reader refuses.
    writeFile(queries + "/LoosersWhere.dat", "");
    Result<OpenedQuery> read = ReadSavedQuery(loosePath, kBrackets);
    ASSERT_TRUE(read.isOk());
    ASSERT_EQ(read.value().partProblems().size(), 1);
    QString problem = read.value().partProblems().front();
    // The reason quotes the part's path in the queries folder, not the private copy that was
    // actually read.
    EXPECT_TRUE(problem.startsWith(
        QStringLiteral("rsWhere: LoosersWhere.dat could not be read: \"%1/LoosersWhere.dat\" is not a recordset file")
            .arg(queries)))
        << problem.toStdString();
    EXPECT_FALSE(problem.contains(tmp.path())) << problem.toStdString();

    // An archive's empty master is told by the archive's name and the member's.
    QTemporaryDir work;
    // An archive whose only member is an empty master. The read fails and names it as "archive
    // path (member)".
    writeFile(work.path() + "/Empty.dat", "");
    ASSERT_TRUE(archive::PackFiles({work.path() + "/Empty.dat"}, queries + "/Empty.tvl").isOk());
    Result<OpenedQuery> empty = ReadSavedQuery(queries + "/Empty.tvl", kBrackets);
    ASSERT_FALSE(empty.isOk());
    problem = empty.status().description();
    EXPECT_TRUE(problem.contains(QStringLiteral("\"%1/Empty.tvl (Empty.dat)\" is not a recordset file").arg(queries)))
        << problem.toStdString();
    EXPECT_FALSE(problem.contains(tmp.path())) << problem.toStdString();
}

TEST(StoredConnectionRequest, FollowsTheStoredValuesAndTheAlternative)
{
    // In order: connection string, connection and command timeouts as text, user id and password.
    StoredConnection stored{QStringLiteral("Provider=SQLite;Data Source=/d/a.db"), "15", "30", "admin", "pw"};
    // With an empty alternative the stored values are used, and the timeout texts become seconds.
    std::optional<ConnectRequest> r = ConnectionToMake(stored, QString());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->connectionString, stored.connectionString);
    EXPECT_EQ(r->connectionTimeout, 15);
    EXPECT_EQ(r->commandTimeout, 30);
    EXPECT_EQ(r->userId, "admin");
    EXPECT_EQ(r->password, "pw");

    // An alternative replaces the whole connection: the stored user, password and timeouts are
    // dropped.
    r = ConnectionToMake(stored, QStringLiteral("DSN=Other"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->connectionString, "DSN=Other");
    EXPECT_EQ(r->connectionTimeout, 0);  // the provider's defaults, never an endless wait
    EXPECT_EQ(r->commandTimeout, 0);
    EXPECT_TRUE(r->userId.isEmpty());
    EXPECT_TRUE(r->password.isEmpty());

    EXPECT_FALSE(ConnectionToMake(StoredConnection{}, QStringLiteral("DSN=Other")));  // saved without a connection

    // Cells are trimmed and rounded, and empty, non-numeric, negative and zero cells give 0. " 20
    // " gives 20, "1.5" gives 2, "-5" gives 0.
    const std::vector<std::pair<QString, int>> cells = {{"15", 15}, {" 20 ", 20}, {"", 0},   {"abc", 0},
                                                        {"-5", 0},  {"0", 0},     {"1.5", 2}};
    for (const auto& [cell, seconds] : cells) EXPECT_EQ(TimeoutOfCell(cell), seconds) << cell.toStdString();

    // The stored string loses its Mode=ReadWriteCreate pair, leaving "Provider=SQLite;Data
    // Source=/d/new.db". The host alternative checked next keeps the same pair.
    stored.connectionString = QStringLiteral("Provider=SQLite;Mode=ReadWriteCreate;Data Source=/d/new.db");
    EXPECT_EQ(ConnectionToMake(stored, QString())->connectionString,
              QStringLiteral("Provider=SQLite;Data Source=/d/new.db"));
    EXPECT_EQ(ConnectionToMake(stored, QStringLiteral("Provider=SQLite;Mode=ReadWriteCreate;Data Source=/d/h.db"))
                  ->connectionString,
              QStringLiteral("Provider=SQLite;Mode=ReadWriteCreate;Data Source=/d/h.db"));  // the host's own choice
}

TEST(PartChecks, DatabaseNamesMustBeIdentifiers)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {"Customers", true},
        {"dbo.Customers", true},
        {"Sales.dbo.Customers", true},
        {"[Order Details]", true},
        {"dbo.[Order Details]", true},
        {"[a]]b]", true},
        {"[a.b].c", true},
        {QString::fromUtf8("M\xC3\xBCller_1$"), true},
        {"", false},
        {"Order Details", false},
        {"Customers;", false},
        {"Customers; DROP TABLE x", false},
        {"[a]b]", false},
        {"[unclosed", false},
        {"a..b", false},
        {".a", false},
        {"a.", false},
        {"a--", false},
        {"a/*x*/", false},
        {"a=1", false},
        {"[]", false},
        {"(SELECT 1)", false},
        {"a'b", false},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(IsQualifiedIdentifier(name, kBrackets), ok) << name.toStdString();
    // Without quoting characters only plain names pass.
    EXPECT_FALSE(IsQualifiedIdentifier("[Order Details]", QuoteChars{}));
    EXPECT_TRUE(IsQualifiedIdentifier("dbo.Orders", QuoteChars{}));
}

class RestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals are reset first, so values left by another test cannot leak in.
        resetDesignerGlobalDeclarations();
        DesignerGlobalDeclarations& g = G();
        g.gLeftFieldorTableSpaceChr = QStringLiteral("[");
        g.gRightFieldorTableSpaceChr = QStringLiteral("]");
        g.gOpenQueryMode = true;
        g.gAllowGroupByOption = true;
        // Group-by editing is allowed and order-by editing is not, which decides the two button
        // states expected later.
        g.gAllowOrderByOption = false;
        // What the designer's load made.
        g.rsGroupBy = groupByPart();
        // The load's order-by part is empty; a stored one should replace it.
        g.rsOrderBy = textTable({"FieldName", "OrderBy", "Field"});
        // The table map as the load made it. With no alias-tables part stored, it must stay the
        // same object.
        loadTableMap = g.gTableMap()->MapRecordset();
    }
    void TearDown() override { resetDesignerGlobalDeclarations(); }
    RecordsetPtr loadTableMap;
};

TEST_F(RestoreTest, PartsListsAndCatalogTakeTheStoredQuery)
{
    DesignerGlobalDeclarations& g = G();
    OpenedQuery q;
    q.parts[size_t(part("rsOrderBy"))] =
        textTable({"FieldName", "OrderBy", "Field"}, {{"Orders.Freight", "Orders.Freight DESC", "x"}});
    q.parts[size_t(part("rsJoins"))] = joinsPart();
    q.parts[size_t(part("rsAliasFields"))] = textTable(
        {"FieldName", "TableName", "TableandFieldNames", "DBFieldName", "DBTableName", "DBTableandFieldNames"});
    q.values.Distinct = 1;
    q.values.UserAlias = -1;
    q.values.DeleteTable = 2;
    q.values.MakeTable = QStringLiteral("Big Orders");
    q.values.SQLCom = 4;
    q.values.AppendTable = 1;
    // Tables and RemoveTables each hold a duplicate. The selected tables keep both copies, while
    // the removed tables keep one.
    q.values.Tables = {"Orders", "Orders"};
    q.values.RemoveTables = {"Shippers", "Shippers"};
    q.values.Fields = {"Sales.dbo.Orders.Amount", "Orders . Freight", "NoPoint"};
    q.values.SelFields = {"Orders.Freight"};
    q.values.UnselFields = {"Sales.dbo.Orders.Amount"};
    q.values.UnselTables = {"dbo.Customers"};
    // Kept to show that a part that was not stored is left as the load made it.
    const RecordsetPtr groupByOfLoad = g.rsGroupBy();

    // The restore writes into the globals and returns the form's button states and list contents.
    const RestoredForm form = RestoreSavedQuery(g, q);
    EXPECT_EQ(g.rsOrderBy(), q.parts[size_t(part("rsOrderBy"))]);
    EXPECT_EQ(g.rsJoins(), q.parts[size_t(part("rsJoins"))]);
    EXPECT_EQ(g.rsGroupBy(), groupByOfLoad);  // not stored: the load's recordset stays
    EXPECT_EQ(g.gFieldMap()->MapRecordset(), q.parts[size_t(part("rsAliasFields"))]);
    EXPECT_EQ(g.gTableMap()->MapRecordset(), loadTableMap);
    // Order-by was stored but its option is off, so its edit button is disabled. Group-by was not
    // stored, so its button state is left unset. Joins were stored, so reset joins is enabled.
    EXPECT_EQ(form.cmdEditOrderEnabled, std::optional<bool>(false));
    EXPECT_FALSE(form.cmdEditGroupEnabled.has_value());
    EXPECT_EQ(form.cmdResetJoinsEnabled, std::optional<bool>(true));

    EXPECT_EQ(form.Distinct, std::optional<int>(1));
    // UserAlias -1 turns alias tables and fields on.
    EXPECT_TRUE(g.gUseAliasTablesAndFields);
    EXPECT_EQ(g.gOpenedDeleteTableIndex, 2);
    EXPECT_EQ(g.gOpenedMakeTableName, "Big Orders");
    EXPECT_EQ(g.gOpenedSQLCommand, 4);
    EXPECT_EQ(g.gOpenedAppendTableIndex, 1);

    EXPECT_EQ(g.gSelectedTables()->Count(), 2);  // an item stored twice comes twice
    EXPECT_EQ(form.lstPMWTableTo, (QStringList{"Orders", "Orders"}));
    // The append-table choices are the selected tables followed by the unselected ones.
    EXPECT_EQ(form.cmbAppendTableAdded, (QStringList{"Orders", "Orders", "dbo.Customers"}));
    EXPECT_EQ(form.lstPMWTableSelection, QStringList{"dbo.Customers"});
    ASSERT_EQ(g.gRemovedTables()->Count(), 1);
    EXPECT_EQ(g.gRemovedTables()->KeyAt(1), "Shippers");
    EXPECT_EQ(g.gQueryFields()->Count(), 3);
    EXPECT_EQ(form.lstPMWFieldTo, QStringList{"Orders.Freight"});
    EXPECT_EQ(form.lstPMWFieldFrom, QStringList{"Sales.dbo.Orders.Amount"});
    EXPECT_EQ(g.gTableQualifier, TableQualifier::tqSchemaOnly);  // the last table handed over decides
    EXPECT_EQ(g.gTables()->tryItem(0).valueOr({}), "Orders");
    EXPECT_EQ(g.gTables()->tryItem(1).valueOr({}), "dbo.Customers");

    // The catalog splits each field at its last point. "Sales.dbo.Orders.Amount" gives table
    // "Sales.dbo.Orders" and field "Amount". "Orders . Freight" gives "Orders" and "Freight"
    // trimmed, with its combined name kept as stored.
    const RecordsetPtr list = g.rsFieldList();
    ASSERT_EQ(list->RecordCount(), 2);  // "NoPoint" makes no catalog row
    const auto cell = [&](long row, int column) { return list->ValueAt(row, column).value().toString(); };
    EXPECT_EQ(cell(1, clsField::colFieldName), "Amount");
    EXPECT_EQ(cell(1, clsField::colTableName), "Sales.dbo.Orders");
    EXPECT_EQ(cell(2, clsField::colFieldName), "Freight");
    EXPECT_EQ(cell(2, clsField::colTableName), "Orders");
    EXPECT_EQ(cell(2, clsField::colTableandFieldNames), "Orders . Freight");
}

TEST_F(RestoreTest, OlderValuesKeepTheTargetsAndTheAliasSetting)
{
    DesignerGlobalDeclarations& g = G();
    // Set before the restore; values that leave these settings out must not overwrite them.
    g.gUseAliasTablesAndFields = true;
    g.gOpenedSQLCommand = -1;
    OpenedQuery q;
    q.values.Distinct = 0;
    q.values.SQLCom = 9;  // no statement kind: ignored
    // Unset values leave their targets alone: the delete table index stays -1, there is no
    // make-table name and no selected table, and the joins button stays unset because no joins
    // part was stored.
    const RestoredForm form = RestoreSavedQuery(g, q);
    EXPECT_TRUE(g.gUseAliasTablesAndFields);
    EXPECT_EQ(g.gOpenedSQLCommand, -1);
    EXPECT_EQ(g.gOpenedDeleteTableIndex, -1);
    EXPECT_TRUE(g.gOpenedMakeTableName.isEmpty());
    EXPECT_EQ(g.gSelectedTables()->Count(), 0);
    EXPECT_TRUE(form.lstPMWTableTo.isEmpty());
    EXPECT_FALSE(form.cmdResetJoinsEnabled.has_value());
}

}  // namespace
