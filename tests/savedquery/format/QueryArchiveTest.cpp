// The saved-query archive without a window: members round trip whole, the master and query
// values records follow their layout, secrets are sealed, and a failed save keeps the previous
// archive and leaves nothing behind.
#include "savedquery/format/QueryArchive.h"
#include "TestSupport.h"

#include "platform/data/RecordsetRows.h"
#include "platform/data/DataTypes.h"
#include "platform/protect/Protect.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

using namespace tvl;
using namespace tvl::savedquery;

namespace {

// Maps a part's name to its index in QuerySnapshot::parts; every lookup below goes through
// size_t(part(...)).
int part(const char* name) { return PartIndex(name); }

// A name alone gives a text column 550 wide that is updatable and may be null; the join, alias and
// master-like tables set type, size and attributes themselves.
struct Col {
    QString name;
    int type = adVarChar;
    long size = 550;
    int attributes = adFldUpdatable | adFldMayBeNull;
};

// Builds an open recordset in three steps: every field is appended, then it is opened, then each
// row is appended in order. EXPECT is used rather than ASSERT because gtest's fatal assertions
// work only in functions returning void, so a failure is recorded and the recordset is still
// returned.
RecordsetPtr table(const std::vector<Col>& cols, const std::vector<QVariantList>& rowsIn)
{
    RecordsetPtr rs = Recordset::create();
    for (const Col& c : cols) EXPECT_TRUE(rs->AppendField(c.name, c.type, c.size, c.attributes).isOk());
    EXPECT_TRUE(rs->Open().isOk());
    for (const QVariantList& r : rowsIn) EXPECT_TRUE(rows::appendRow(*rs, r).isOk());
    return rs;
}

// Lists every file below the folder, hidden ones and those in subfolders included, as sorted paths
// relative to it, so a leftover member or work file anywhere below shows up in the comparison.
QStringList filesBelow(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

using tvltest::readFile;

// Compares the field definitions (name, type, defined size, attributes), then every cell, with
// rows addressed from 1 to RecordCount. The counts are asserted first so the loops never index
// past the shorter recordset. Nullness is compared apart from the value, so a null read back as a
// non-null value, or the reverse, is reported on its own.
void expectSameRecordset(const Recordset& a, const Recordset& b, const QString& what)
{
    ASSERT_EQ(a.FieldCount(), b.FieldCount()) << what.toStdString();
    for (int c = 0; c < a.FieldCount(); ++c) {
        EXPECT_EQ(a.FieldAt(c).name, b.FieldAt(c).name) << what.toStdString();
        EXPECT_EQ(a.FieldAt(c).type, b.FieldAt(c).type) << what.toStdString();
        EXPECT_EQ(a.FieldAt(c).definedSize, b.FieldAt(c).definedSize) << what.toStdString();
        EXPECT_EQ(a.FieldAt(c).attributes, b.FieldAt(c).attributes) << what.toStdString();
    }
    ASSERT_EQ(a.RecordCount(), b.RecordCount()) << what.toStdString();
    for (long p = 1; p <= a.RecordCount(); ++p)
        for (int c = 0; c < a.FieldCount(); ++c) {
            const QVariant x = a.ValueAt(p, c).value(), y = b.ValueAt(p, c).value();
            EXPECT_EQ(x.isNull(), y.isNull()) << what.toStdString() << " row " << p << " col " << c;
            EXPECT_EQ(x, y) << what.toStdString() << " row " << p << " col " << c;
        }
}

class QueryArchiveTest : public ::testing::Test {
protected:
    // Each test seals with a key file in its own keys folder; stem is the archive's path without
    // ".tvl", so saves produce folder/Sales.tvl.
    void SetUp() override
    {
        protect::SetKeyFileLocation(keys.path() + QStringLiteral("/protect.key"));
        stem = folder.path() + QStringLiteral("/Sales");
    }
    // Clears the key location so nothing later seals with a key in a folder that is removed with
    // this fixture.
    void TearDown() override { protect::SetKeyFileLocation(QString()); }

    // A query with one selected table and nothing but the UPDATE and criteria grids.
    QuerySnapshot minimal()
    {
        // Saved as is, this gives four members: the UPDATE grid, the criteria grid, the query
        // values and the master. The never-opened append part and the open group-by part without
        // rows are both left out, while the criteria part is stored although it has no rows
        // either.
        QuerySnapshot s;
        s.values.Tables = {QStringLiteral("Orders")};
        s.parts[size_t(part("rsUpdate"))] = table({{"Orders.OrderID"}}, {{QVariant()}});
        s.parts[size_t(part("rsWhere"))] = table({{"Orders.OrderID"}}, {});
        s.parts[size_t(part("rsAppend"))] = Recordset::create();                           // never built: closed
        s.parts[size_t(part("rsGroupBy"))] = table({{"FieldName", adVarChar, 8000}}, {});  // no rows
        return s;
    }

    // Declared before tmpdir: members are built in declaration order and destroyed in reverse, so
    // tmp exists when TMPDIR is pointed at it, and TMPDIR is restored before tmp is removed.
    QTemporaryDir folder, tmp, keys;
    const tvltest::ScopedVariable tmpdir{"TMPDIR", tmp.path()};  // the work folders of this test alone
    QString stem;
};

TEST_F(QueryArchiveTest, EveryMemberRoundTripsWhole)
{
    QuerySnapshot s = minimal();
    // The join columns carry only this attribute, not the default updatable and nullable pair, and
    // the round trip must keep it as written.
    const int joinAttrs = adFldIsNullable;
    // The criteria rows mix nulls, an empty string and a doubled quote; each must come back
    // exactly as stored.
    s.parts[size_t(part("rsWhere"))] =
        table({{"Orders.OrderID"}, {"[Order Details].Quantity"}, {"Total"}},
              {{QStringLiteral("> 10"), QVariant(), QString()},
               {QVariant(), QStringLiteral("LIKE 'A%'"), QStringLiteral("= 'O''Brien'")}});
    s.parts[size_t(part("rsAppend"))] = table({{"Orders.OrderID"}}, {{QStringLiteral("ArchID")}});
    s.parts[size_t(part("rsJoins"))] =
        table({{"TableFrom", adVarChar, 8000, joinAttrs},
               {"Join", adVarChar, 8000, joinAttrs},
               {"TableTo", adVarChar, 8000, joinAttrs},
               {"FieldFrom", adVarChar, 8000, joinAttrs},
               {"Compare", adVarChar, 2, joinAttrs},
               {"FieldTo", adVarChar, 8000, joinAttrs}},
              {{"Orders", "INNER JOIN", "Customers", "Orders.CustomerID", "=", "Customers.CustomerID"}});
    // A null boolean cell and a non-ASCII table name must also survive the round trip.
    s.parts[size_t(part("rsJoinTable"))] =
        table({{"TableName", adVarChar, 8000, adFldUnspecified}, {"Visable", adBoolean, 0, adFldUnspecified}},
              {{"Orders", false}, {"Customers", true}, {QString::fromUtf8("M\xC3\xBCller"), QVariant()}});
    s.parts[size_t(part("rsAliasTables"))] =
        table({{"TableName", adVarChar, 255}, {"DBTableName", adVarChar, 255}}, {{"Kunden", "Customers"}});
    // In order: connection string, connection and command timeouts in seconds, user id and
    // password, as ReadMasterConnection reports them further down.
    s.connection = {QStringLiteral("Provider=SQLite;Data Source=/data/Sample.db"), 15, 30, QStringLiteral("admin"),
                    QStringLiteral("pw")};

    Result<WrittenQueryArchive> written = WriteQueryArchive(s, stem);
    ASSERT_TRUE(written.isOk()) << written.status().description().toStdString();
    // The members come in this fixed order: the stored parts, the query values, and last the
    // master named after the stem.
    EXPECT_EQ(written.value().members,
              (QStringList{"SalesrsUpdate.dat", "SalesrsAppend.dat", "SalesrsWhere.dat", "SalesrsQueryValues.dat",
                           "SalesrsJoins.dat", "SalesrsJoinTable.dat", "SalesrsAliasTables.dat", "Sales.dat"}));
    // The members exist only inside Sales.tvl; none may stay as loose files next to it or in
    // TMPDIR.
    EXPECT_EQ(filesBelow(folder.path()), QStringList{"Sales.tvl"});  // no member left beside it
    EXPECT_EQ(filesBelow(tmp.path()), QStringList());                // nor in the private folder

    // The unpacked folder gives each member a path. The master is read first because it names
    // every other member.
    Result<archive::UnpackedFolderPtr> unpacked = UnpackQueryArchive(stem + ".tvl");
    ASSERT_TRUE(unpacked.isOk());
    const archive::UnpackedFolder& f = *unpacked.value();
    RecordsetPtr master = OpenMemberRecordset(f.memberPath("Sales.dat")).value();
    ASSERT_TRUE(master);
    for (const char* name : {"rsUpdate", "rsAppend", "rsWhere", "rsJoins", "rsJoinTable", "rsAliasTables"}) {
        // The master stores each part as a full path beside the archive, folder/Sales<part>.dat.
        // MemberNameOfStoredPath cuts it back to the member name, for example
        // ".../SalesrsWhere.dat" to "SalesrsWhere.dat".
        const QString stored = MasterText(*master, QLatin1String(name));
        EXPECT_EQ(stored, folder.path() + "/Sales" + name + ".dat");
        Result<RecordsetPtr> back = OpenMemberRecordset(f.memberPath(MemberNameOfStoredPath(stored)));
        ASSERT_TRUE(back.isOk()) << name;
        expectSameRecordset(*s.parts[size_t(part(name))], *back.value(), QLatin1String(name));
    }
    // The query values member is SalesrsQueryValues.dat, but its master column is
    // rsTVLQueryValues.
    RecordsetPtr values =
        OpenMemberRecordset(f.memberPath(MemberNameOfStoredPath(MasterText(*master, "rsTVLQueryValues")))).value();
    ASSERT_TRUE(values);
    expectSameRecordset(*written.value().queryValues, *values, "rsQueryValues");

    // The master: eighteen text columns in order, one row.
    ASSERT_EQ(master->FieldCount(), kMasterColumnCount);
    // Each column's name and defined size come from kMasterColumns in order. All of them are text
    // without attributes, whatever the parts' own fields are.
    for (int c = 0; c < kMasterColumnCount; ++c) {
        EXPECT_EQ(master->FieldAt(c).name, QLatin1String(kMasterColumns[size_t(c)].name));
        EXPECT_EQ(master->FieldAt(c).type, adVarChar);
        EXPECT_EQ(master->FieldAt(c).definedSize, kMasterColumns[size_t(c)].definedSize);
        EXPECT_EQ(master->FieldAt(c).attributes, adFldUnspecified);
    }
    EXPECT_EQ(master->RecordCount(), 1);
    // A part left out of the snapshot leaves its master cell empty rather than naming a file.
    for (const char* empty : {"rsGroupBy", "rsOrderBy", "rsCalcFields", "rsJoinTablesUsed", "rsAlias", "rsAliasFields"})
        EXPECT_EQ(MasterText(*master, QLatin1String(empty)), QString()) << empty;
    // The connection columns are sealed in the master. Reading them unseals with the current key,
    // and the timeouts come back as the text written, "15" and "30".
    Result<StoredConnection> cn = ReadMasterConnection(*master);
    ASSERT_TRUE(cn.isOk());
    EXPECT_EQ(cn.value().connectionString, s.connection.connectionString);
    EXPECT_EQ(cn.value().password, QStringLiteral("pw"));
    EXPECT_EQ(cn.value().userId, QStringLiteral("admin"));
    EXPECT_EQ(cn.value().connectionTimeout, QStringLiteral("15"));
    EXPECT_EQ(cn.value().commandTimeout, QStringLiteral("30"));
}

TEST_F(QueryArchiveTest, MinimalQueryHoldsOnlyItsThreeParts)
{
    Result<WrittenQueryArchive> written = WriteQueryArchive(minimal(), stem);
    ASSERT_TRUE(written.isOk()) << written.status().description().toStdString();
    EXPECT_EQ(archive::ListMembers(stem + ".tvl").value(),
              (QStringList{"SalesrsUpdate.dat", "SalesrsWhere.dat", "SalesrsQueryValues.dat", "Sales.dat"}));
    const Recordset& master = *written.value().master;
    for (int c = 0; c < kMasterColumnCount; ++c) {
        const QString name = QLatin1String(kMasterColumns[size_t(c)].name);
        // Only the path columns of the three stored members and the two timeout columns may hold
        // text; every other master cell stays empty.
        const bool path = name == "rsWhere" || name == "rsTVLQueryValues" || name == "rsUpdate";
        const bool timeout = name.endsWith("Timeout");
        EXPECT_EQ(MasterText(master, name).isEmpty(), !path && !timeout) << name.toStdString();
    }
    EXPECT_EQ(MasterText(master, "ConnectionString"), QString());  // no connection: empty, not sealed
    EXPECT_EQ(MasterText(master, "PassWord"), QString());
}

TEST_F(QueryArchiveTest, QueryValuesFollowTheRowScheme)
{
    QueryValues v;
    v.Distinct = 1;
    v.UserAlias = -1;
    v.DeleteTable = 2;
    v.SQLCom = 3;
    v.MakeTable = QStringLiteral("Big Orders");
    v.AppendTable = 1;
    v.Tables = {"Orders", "Customers"};
    v.RemoveTables = {"Shippers"};
    v.Fields = {"Orders.A", "Orders.B", "Orders.C", "Customers.D", "Customers.E"};
    v.SelFields = {"Orders.A", "Orders.B", "Customers.D"};
    v.UnselFields = {"Orders.C", "Customers.E"};
    RecordsetPtr rs = BuildQueryValuesRecord(v).value();
    ASSERT_TRUE(rs);
    // Each list item takes its own row after the scalar row. That gives 1 + Tables 2 +
    // RemoveTables 1 + Fields 5 + SelFields 3 + UnselFields 2 = 14 rows: Tables on rows 2–3,
    // RemoveTables on 4, Fields on 5–9, SelFields on 10–12 and UnselFields on 13–14.
    ASSERT_EQ(rs->RecordCount(), 14);
    // Cells are looked up by column name, so the checks do not depend on column order.
    auto cell = [&](long row, const char* column) {
        return rs->ValueAt(row, rs->FieldIndex(QLatin1String(column))).value();
    };
    EXPECT_EQ(cell(1, "Distinct").toInt(), 1);
    EXPECT_EQ(cell(1, "UserAlias").toInt(), -1);
    EXPECT_EQ(cell(1, "SQLCom").toInt(), 3);
    // Row 1 holds only the scalars: its list columns and the unset Topx and Percent are null.
    EXPECT_TRUE(cell(1, "Tables").isNull());
    EXPECT_TRUE(cell(1, "Topx").isNull());
    EXPECT_TRUE(cell(1, "Percent").isNull());
    EXPECT_EQ(cell(2, "Tables").toString(), "Orders");
    EXPECT_EQ(cell(3, "Tables").toString(), "Customers");
    EXPECT_EQ(cell(4, "RemoveTables").toString(), "Shippers");
    EXPECT_EQ(cell(5, "Fields").toString(), "Orders.A");
    EXPECT_EQ(cell(9, "Fields").toString(), "Customers.E");
    EXPECT_EQ(cell(10, "SelFields").toString(), "Orders.A");
    EXPECT_EQ(cell(14, "UnselFields").toString(), "Customers.E");
    // A list row fills only its own column; every other column, the scalars included, is null
    // there.
    for (const char* other : {"Tables", "Fields", "SelFields", "Distinct", "SQLCom"})
        EXPECT_TRUE(cell(4, other).isNull()) << other;
    // In the ADO type set, adInteger is a 4-byte integer and adSmallInt a 2-byte one; DeleteTable
    // and Distinct must keep these widths.
    EXPECT_EQ(rs->FieldAt(rs->FieldIndex("DeleteTable")).type, adInteger);
    EXPECT_EQ(rs->FieldAt(rs->FieldIndex("Distinct")).type, adSmallInt);

    // Reading turns the item rows back into lists. An unset list comes back empty, and MakeTable
    // and AppendTable come back as set optionals.
    Result<StoredQueryValues> back = ReadQueryValuesRecord(*rs);
    ASSERT_TRUE(back.isOk());
    EXPECT_EQ(back.value().Fields, v.Fields);
    EXPECT_EQ(back.value().RemoveTables, v.RemoveTables);
    EXPECT_EQ(back.value().UnselTables, QStringList());
    EXPECT_EQ(*back.value().MakeTable, v.MakeTable);
    EXPECT_EQ(*back.value().AppendTable, 1);
}

TEST_F(QueryArchiveTest, OlderQueryValuesLackTheNewerScalars)
{
    // An older record has fewer columns, some names in another letter case ("tables",
    // "UnSelFields"), and no SQLCom or MakeTable column. The reader still finds the columns it has
    // and leaves the missing scalars unset.
    RecordsetPtr old =
        table({{"Distinct", adSmallInt, 0}, {"tables", adVarChar, 255}, {"UnSelFields", adVarChar, 255}},
              {{1, "Orders", QVariant()}, {QVariant(), QString(), "Orders.A"}, {QVariant(), "Customers", QVariant()}});
    Result<StoredQueryValues> back = ReadQueryValuesRecord(*old);
    ASSERT_TRUE(back.isOk());
    EXPECT_EQ(*back.value().Distinct, 1);
    EXPECT_FALSE(back.value().SQLCom.has_value());
    EXPECT_FALSE(back.value().MakeTable.has_value());
    EXPECT_EQ(back.value().Tables, (QStringList{"Orders", "Customers"}));  // first record counts, "" adds nothing
    EXPECT_EQ(back.value().UnselFields, QStringList{"Orders.A"});
}

TEST_F(QueryArchiveTest, TimeoutsStayWithinTheirColumn)
{
    // The stored text never goes past four characters. 10000 becomes "9999" and -5000 becomes
    // "-999", while values inside the range are written as they are.
    const std::vector<std::pair<int, QString>> cases = {
        {15, "15"}, {0, "0"}, {9999, "9999"}, {10000, "9999"}, {-5000, "-999"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeoutCellText(seconds), text) << seconds;
    QuerySnapshot s = minimal();
    // An out-of-range connection timeout is clamped in the master, while the command timeout is
    // written as given.
    s.connection.connectionTimeout = 10000;
    s.connection.commandTimeout = 30;
    Result<WrittenQueryArchive> written = WriteQueryArchive(s, stem);
    ASSERT_TRUE(written.isOk());
    EXPECT_EQ(MasterText(*written.value().master, "ConnectionTimeout"), "9999");
    EXPECT_EQ(MasterText(*written.value().master, "CommandTimeout"), "30");
}

TEST_F(QueryArchiveTest, NoSavedFileHoldsThePasswordInAnyForm)
{
    const QString password = QStringLiteral("Pa55-w0rd!x");
    QuerySnapshot s = minimal();
    // The password appears twice: as the Pwd pair inside the connection string and as the password
    // field.
    s.connection = {QStringLiteral("Provider=SQLite;Data Source=/data/Secret.db;Pwd=") + password, 15, 30, "admin",
                    password};
    Result<WrittenQueryArchive> written = WriteQueryArchive(s, stem);
    ASSERT_TRUE(written.isOk());
    // Each form is searched for in the raw bytes: the UTF-8 text, its UTF-16 code units, the first
    // 12 base64 characters of the UTF-8 text, and the database name. Twelve base64 characters
    // encode exactly the first 9 bytes, so they appear in any base64 text that starts with the
    // password. Finding "Secret.db" would mean the connection string was stored unsealed.
    const QByteArray forms[] = {password.toUtf8(),
                                QByteArray(reinterpret_cast<const char*>(password.utf16()), password.size() * 2),
                                password.toUtf8().toBase64().left(12), QByteArray("Secret.db")};
    // Both the packed archive and every unpacked member are searched, since compression inside the
    // archive could keep a clear member's bytes from showing in the archive file.
    QStringList files = {stem + ".tvl"};
    Result<archive::UnpackedFolderPtr> unpacked = UnpackQueryArchive(stem + ".tvl");
    ASSERT_TRUE(unpacked.isOk());
    for (const QString& m : unpacked.value()->members()) files << unpacked.value()->memberPath(m);
    for (const QString& file : files) {
        const QByteArray bytes = readFile(file);
        for (const QByteArray& form : forms)
            EXPECT_FALSE(bytes.contains(form)) << file.toStdString() << " holds " << form.toStdString();
    }
    // The stored connection string lost its password pair; the password is sealed on its own.
    Result<StoredConnection> cn = ReadMasterConnection(*written.value().master);
    ASSERT_TRUE(cn.isOk());
    EXPECT_FALSE(cn.value().connectionString.contains(password));
    EXPECT_EQ(cn.value().password, password);
}

TEST_F(QueryArchiveTest, SecretsSealedUnderAnotherKeyAreNotUsed)
{
    QuerySnapshot s = minimal();
    s.connection = {QStringLiteral("Provider=SQLite;Data Source=a.db"), 15, 30, "admin", "pw"};
    RecordsetPtr master = WriteQueryArchive(s, stem).value().master;
    ASSERT_TRUE(master);
    // Under another key file the sealed cells cannot be opened. The read fails with kCannotUnseal
    // rather than returning text.
    protect::SetKeyFileLocation(keys.path() + QStringLiteral("/another.key"));
    EXPECT_EQ(ReadMasterConnection(*master).status().number(), protect::kCannotUnseal);

    // A master written in clear by an older writer reads as it is.
    RecordsetPtr clear =
        table({{"ConnectionString", adVarChar, 2000}, {"PassWord", adVarChar, 255}, {"UserId", adVarChar, 255}},
              {{"Provider=SQLite;Data Source=a.db", "pw", "admin"}});
    // A master without sealed cells is read as it is, even without the timeout columns.
    Result<StoredConnection> old = ReadMasterConnection(*clear);
    ASSERT_TRUE(old.isOk());
    EXPECT_EQ(old.value().connectionString, "Provider=SQLite;Data Source=a.db");
    EXPECT_EQ(old.value().password, "pw");
}

TEST_F(QueryArchiveTest, FailedSaveKeepsThePreviousArchive)
{
    // This first save gives the archive that each failing save below must leave byte for byte as
    // it was.
    ASSERT_TRUE(WriteQueryArchive(minimal(), stem).isOk());
    const QByteArray previous = readFile(stem + ".tvl");
    struct Case {
        const char* what;
        std::function<void(QuerySnapshot&)> spoil;
    };
    // Each case spoils one thing in an otherwise valid snapshot: a list item of 2001 characters, a
    // make-table name of 2001 characters, or a key file that can't be used for sealing while a
    // password must be sealed.
    const std::vector<Case> cases = {
        {"list item too long", [](QuerySnapshot& s) { s.values.Tables << QString(2001, QLatin1Char('t')); }},
        {"make-table name too long", [](QuerySnapshot& s) { s.values.MakeTable = QString(2001, QLatin1Char('m')); }},
        {"secret cannot be sealed",
         [this](QuerySnapshot& s) {
             // A 32-byte key file that others may read. Sealing the password with it is expected
             // to fail, and with it the whole save.
             const QString bad = keys.path() + "/open.key";
             QFile f(bad);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(32, 'k'));
             f.close();
             QFile::setPermissions(bad, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
             protect::SetKeyFileLocation(bad);
             s.connection.password = "pw";
         }},
    };
    // After each failed save, the previous bytes, the lone Sales.tvl and an empty TMPDIR must all
    // remain.
    for (const Case& c : cases) {
        QuerySnapshot s = minimal();
        c.spoil(s);
        EXPECT_TRUE(WriteQueryArchive(s, stem).status().failed()) << c.what;
        EXPECT_EQ(readFile(stem + ".tvl"), previous) << c.what;
        EXPECT_EQ(filesBelow(folder.path()), QStringList{"Sales.tvl"}) << c.what;
        EXPECT_EQ(filesBelow(tmp.path()), QStringList()) << c.what;
    }
    // Three bad targets each make the save fail: a folder already named Dir.tvl, a parent folder
    // that does not exist, and a stem with no file name.
    ASSERT_TRUE(QDir().mkpath(folder.path() + "/Dir.tvl"));
    EXPECT_TRUE(WriteQueryArchive(minimal(), folder.path() + "/Dir").status().failed());
    EXPECT_TRUE(WriteQueryArchive(minimal(), folder.path() + "/missing/Sales").status().failed());
    EXPECT_TRUE(WriteQueryArchive(minimal(), folder.path() + "/").status().failed());
}

TEST_F(QueryArchiveTest, SavingAgainReplacesTheArchive)
{
    // A second save to the same stem replaces the archive. The master still has one row, and the
    // values hold only the new table list.
    ASSERT_TRUE(WriteQueryArchive(minimal(), stem).isOk());
    QuerySnapshot s = minimal();
    s.values.Tables = {QStringLiteral("Customers")};
    Result<WrittenQueryArchive> second = WriteQueryArchive(s, stem);
    ASSERT_TRUE(second.isOk());
    Result<archive::UnpackedFolderPtr> unpacked = UnpackQueryArchive(stem + ".tvl");
    ASSERT_TRUE(unpacked.isOk());
    RecordsetPtr master = OpenMemberRecordset(unpacked.value()->memberPath("Sales.dat")).value();
    EXPECT_EQ(master->RecordCount(), 1);
    RecordsetPtr values = OpenMemberRecordset(unpacked.value()->memberPath("SalesrsQueryValues.dat")).value();
    EXPECT_EQ(ReadQueryValuesRecord(*values).value().Tables, QStringList{"Customers"});
}

TEST(QueryArchiveNames, OnlyAFinalLowerCaseTvlIsTheExtension)
{
    // Only a final lowercase ".tvl" is removed, and only once. ".TVL" stays, a ".tvl" folder in
    // the path stays, "Sales.tvl.tvl" loses just the last one, and ".tvl" alone leaves an empty
    // stem.
    const std::vector<std::pair<QString, QString>> cases = {
        {"/q/Sales.tvl", "/q/Sales"},
        {"/q/Sales", "/q/Sales"},
        {"/q/Sales.TVL", "/q/Sales.TVL"},
        {"/q/old.tvl/Sales.tvl", "/q/old.tvl/Sales"},
        {".tvl", ""},
        {"/q/Sales.tvl.tvl", "/q/Sales.tvl"},
    };
    for (const auto& [name, stem] : cases) EXPECT_EQ(QueryStem(name), stem) << name.toStdString();
    // The file name is the last path component of the stem.
    EXPECT_EQ(QueryFileNameOf("/q/Sales"), "Sales");
    // Stored paths are cut at either separator, so a Windows path gives the same member name as a
    // Unix path or a bare name.
    EXPECT_EQ(MemberNameOfStoredPath("C:\\Q\\SalesrsWhere.dat"), "SalesrsWhere.dat");
    EXPECT_EQ(MemberNameOfStoredPath("/q/SalesrsWhere.dat"), "SalesrsWhere.dat");
    EXPECT_EQ(MemberNameOfStoredPath("SalesrsWhere.dat"), "SalesrsWhere.dat");
}

TEST_F(QueryArchiveTest, RecognisesSavedQueryFilesOnly)
{
    ASSERT_TRUE(WriteQueryArchive(minimal(), stem).isOk());
    // A single master recordset with the rsTVLQueryValues column, sitting where an archive would
    // be, counts as a saved query.
    const QString older = folder.path() + "/Old.tvl";
    ASSERT_TRUE(table({{"ConnectionString", adVarChar, 2000}, {"rsTVLQueryValues", adVarChar, 2000}},
                      {{"", "/q/OldrsQueryValues.dat"}})
                    ->Save(older)
                    .isOk());
    const QString otherRecordset = folder.path() + "/Other.tvl";
    // Refused: a recordset without that column, a text file, a zip holding other files, a symbolic
    // link even to a real archive, a folder, and a missing path.
    ASSERT_TRUE(table({{"Name"}}, {{"x"}})->Save(otherRecordset).isOk());
    const QString text = folder.path() + "/Text.tvl";
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("SELECT 1");
    t.close();
    const QString otherZip = folder.path() + "/Other.zip";
    ASSERT_TRUE(archive::PackFiles({text}, otherZip).isOk());
    const QString link = folder.path() + "/Link.tvl";
    ASSERT_TRUE(QFile::link(stem + ".tvl", link));

    EXPECT_TRUE(IsSavedQueryFile(stem + ".tvl"));
    EXPECT_TRUE(IsSavedQueryFile(older));
    for (const QString& no : {otherRecordset, text, otherZip, link, folder.path(), folder.path() + "/Missing.tvl"})
        EXPECT_FALSE(IsSavedQueryFile(no)) << no.toStdString();
}

TEST_F(QueryArchiveTest, PartsThatAreNotOpenAreNotNamed)
{
    QuerySnapshot s = minimal();
    s.parts[size_t(part("rsWhere"))] = Recordset::create();  // not open: nothing to save
    // A null part pointer is treated like a never-opened recordset: no member is written and the
    // master cell stays empty.
    s.parts[size_t(part("rsUpdate"))].reset();
    Result<WrittenQueryArchive> written = WriteQueryArchive(s, stem);
    ASSERT_TRUE(written.isOk());
    EXPECT_EQ(written.value().members, (QStringList{"SalesrsQueryValues.dat", "Sales.dat"}));
    EXPECT_EQ(MasterText(*written.value().master, "rsWhere"), QString());
    EXPECT_EQ(MasterText(*written.value().master, "rsUpdate"), QString());
}

}  // namespace
