// The data and pivot reports read back: the sheet, the header row, every cell with its type, the
// pivot table with its cache (fields, items, one record per row); failures leave no file.
#include "platform/data/RecordsetRows.h"
#include "platform/xlsx/WorkbookExport.h"

#include "TestSupport.h"
#include "WorkbookReadBack.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tvl;
using namespace tvl::xlsx;
using tvltest::ReadCell;
using tvltest::readWorkbook;

namespace {

const QString kTricky = QStringLiteral("line\r\nnext\ttab \x01 _x0041_ <&> \"q\"");

// Results of every kind of column, with Null in each.
RecordsetPtr sampleResults()
{
    RecordsetPtr rs = Recordset::create();
    EXPECT_TRUE(rs->AppendField("Id", adInteger));
    EXPECT_TRUE(rs->AppendField("Price", adDouble));
    EXPECT_TRUE(rs->AppendField("Name", adVarChar, 255));
    EXPECT_TRUE(rs->AppendField("Ordered", adDate));
    EXPECT_TRUE(rs->AppendField("Paid", adBoolean));
    EXPECT_TRUE(rs->AppendField("Mixed", adVariant));
    EXPECT_TRUE(rs->Open());
    const QDateTime jan31(QDate(2024, 1, 31), QTime(0, 0));
    const QDateTime withTime(QDate(2024, 2, 1), QTime(18, 0));
    EXPECT_TRUE(rows::appendRow(*rs, {1, 2.5, QStringLiteral("Ann"), jan31, true, 7}));
    EXPECT_TRUE(rows::appendRow(*rs, {2, QVariant(), kTricky, withTime, false, QStringLiteral("seven")}));
    EXPECT_TRUE(rows::appendRow(*rs, {QVariant(), -0.125, QStringLiteral("ann"), QVariant(), QVariant(), QVariant()}));
    EXPECT_TRUE(rows::appendRow(*rs, {4, 2.5, QStringLiteral("  lead"), jan31, true, 7}));
    return rs;
}

struct ExpectedCell {
    const char* type;  // "" for an empty cell
    QString value;
    QString format;
};

const QList<QList<ExpectedCell>> kSampleCells = {
    {{"n", "1"}, {"n", "2.5"}, {"str", "Ann"}, {"n", "45322", "yyyy-mm-dd"}, {"b", "1"}, {"n", "7"}},
    {{"n", "2"}, {""}, {"str", kTricky}, {"n", "45323.75", "yyyy-mm-dd hh:mm:ss"}, {"b", "0"}, {"str", "seven"}},
    {{""}, {"n", "-0.125"}, {"str", "ann"}, {""}, {""}, {""}},
    {{"n", "4"}, {"n", "2.5"}, {"str", "  lead"}, {"n", "45322", "yyyy-mm-dd"}, {"b", "1"}, {"n", "7"}},
};

class WorkbookExportTest : public ::testing::Test {
protected:
    QString target(const QString& name = QStringLiteral("out.xlsx")) const { return dir.filePath(name); }
    // Everything in the folder: files, folders and links, hidden or not.
    QStringList filesInDir() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir;
};

TEST_F(WorkbookExportTest, DataReportHoldsHeaderAndEveryCellWithItsType)
{
    const RecordsetPtr rs = sampleResults();
    ASSERT_TRUE(WriteWorkbook(ReportKind::Data, *rs, target()));
    const tvltest::ReadWorkbook book = readWorkbook(target());
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1);
    const tvltest::ReadSheet& sheet = book.sheets.first();
    EXPECT_EQ(sheet.name, QString::fromLatin1(kDataSheetName));
    EXPECT_FALSE(book.pivot);
    EXPECT_EQ(sheet.rowCount, 5);
    for (int c = 0; c < rs->FieldCount(); ++c) {
        const ReadCell header = sheet.cells.value({0, c});
        EXPECT_EQ(header.type, "str");
        EXPECT_EQ(header.value, rs->FieldAt(c).name);
    }
    for (int r = 0; r < kSampleCells.size(); ++r) {
        for (int c = 0; c < kSampleCells[r].size(); ++c) {
            const ExpectedCell& want = kSampleCells[r][c];
            const auto found = sheet.cells.find({r + 1, c});
            if (QLatin1String(want.type).isEmpty()) {
                EXPECT_EQ(found, sheet.cells.end()) << "row " << r << " column " << c;
                continue;
            }
            ASSERT_NE(found, sheet.cells.end()) << "row " << r << " column " << c;
            EXPECT_EQ(found->type, QLatin1String(want.type)) << "row " << r << " column " << c;
            EXPECT_EQ(found->value, want.value) << "row " << r << " column " << c;
            EXPECT_EQ(found->format, want.format) << "row " << r << " column " << c;
        }
    }
}

TEST_F(WorkbookExportTest, DataReportFollowsTheViewAndKeepsTheCursor)
{
    const RecordsetPtr rs = sampleResults();
    ASSERT_TRUE(rs->SetSort(QStringLiteral("Id DESC")));
    ASSERT_TRUE(rs->SetAbsolutePosition(2));
    ASSERT_TRUE(WriteWorkbook(ReportKind::Data, *rs, target()));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    const tvltest::ReadSheet sheet = readWorkbook(target()).sheets.value(0);
    EXPECT_EQ(sheet.cells.value({1, 0}).value, "4");
    EXPECT_EQ(sheet.cells.value({2, 0}).value, "2");
}

// The value a record gives a field, read through the field's shared items or held by the record.
QString recordValue(const tvltest::ReadPivot& pivot, int record, int field)
{
    const tvltest::ReadCacheItem item = pivot.recordValues.value(record).value(field);
    return item.kind + QLatin1Char(':') + item.value;
}

TEST_F(WorkbookExportTest, PivotReportHoldsAnEmptyTableOverACacheOfEveryRow)
{
    const RecordsetPtr rs = sampleResults();
    ASSERT_TRUE(WriteWorkbook(ReportKind::Pivot, *rs, target()));
    const tvltest::ReadWorkbook book = readWorkbook(target());
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.sheets.first().name, QString::fromLatin1(kPivotSheetName));
    EXPECT_TRUE(book.sheets.first().cells.isEmpty());
    ASSERT_TRUE(book.pivot);
    const tvltest::ReadPivot& pivot = *book.pivot;
    EXPECT_EQ(pivot.name, QString::fromLatin1(kPivotTableName));
    EXPECT_TRUE(pivot.location.startsWith("A1:")) << pivot.location.toStdString();
    EXPECT_EQ(pivot.pivotFieldCount, rs->FieldCount());
    // The workbook lists the cache under the id the table names.
    EXPECT_TRUE(book.part("xl/workbook.xml").contains("<pivotCache cacheId=\"" + pivot.cacheId.toUtf8() + "\""));
    EXPECT_EQ(pivot.cacheAttributes.value("enableRefresh"), "0");
    EXPECT_EQ(pivot.cacheAttributes.value("recordCount"), "4");
    EXPECT_EQ(pivot.recordsCount, "4");
    EXPECT_EQ(pivot.cacheSourceType, "worksheet");
    for (const char* part : {"/xl/pivotTables/pivotTable1.xml", "/xl/pivotCache/pivotCacheDefinition1.xml",
                             "/xl/pivotCache/pivotCacheRecords1.xml"})
        EXPECT_TRUE(book.contentTypes.value(part).startsWith(
            "application/vnd.openxmlformats-officedocument.spreadsheetml.pivot"))
            << part;

    QStringList names;
    for (const tvltest::ReadCacheField& f : pivot.fields) names << f.name;
    EXPECT_EQ(names, (QStringList{"Id", "Price", "Name", "Ordered", "Paid", "Mixed"}));

    const QList<QStringList> expected = {
        {"n:1", "n:2.5", "s:Ann", "d:2024-01-31T00:00:00", "b:1", "n:7"},
        {"n:2", "m:", "s:" + kTricky, "d:2024-02-01T18:00:00", "b:0", "s:seven"},
        {"m:", "n:-0.125", "s:Ann", "m:", "m:", "m:"},  // "ann" is the item "Ann": letter case does not split items
        {"n:4", "n:2.5", "s:  lead", "d:2024-01-31T00:00:00", "b:1", "n:7"},
    };
    ASSERT_EQ(pivot.records.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r)
        for (int f = 0; f < expected[r].size(); ++f)
            EXPECT_EQ(recordValue(pivot, r, f), expected[r][f]) << "record " << r << " field " << f;

    // Items are distinct, and the flags say what each field holds.
    EXPECT_EQ(pivot.fields[1].items.size(), 3);  // 2.5, blank, -0.125
    const QMap<QString, QString> id = pivot.fields[0].sharedItemsAttributes;
    EXPECT_EQ(id.value("containsNumber"), "1");
    EXPECT_EQ(id.value("containsInteger"), "1");
    EXPECT_EQ(id.value("containsBlank"), "1");
    EXPECT_EQ(id.value("minValue"), "1");
    EXPECT_EQ(id.value("maxValue"), "4");
    EXPECT_EQ(pivot.fields[3].sharedItemsAttributes.value("containsDate"), "1");
    EXPECT_EQ(pivot.fields[3].sharedItemsAttributes.value("containsNonDate"), "0");
    EXPECT_EQ(pivot.fields[5].sharedItemsAttributes.value("containsMixedTypes"), "1");
}

// Fields of numbers or dates that are nearly all distinct hold their values in the records, with
// no shared items; the flags still say what they hold. Texts, and fields of few values, keep their
// items. A value the sample did not meet (a text in a field of numbers) is held inline as well.
TEST_F(WorkbookExportTest, PivotFieldsOfNearlyAllDistinctNumbersOrDatesHoldTheirValuesInTheRecords)
{
    RecordsetPtr rs = Recordset::create();
    for (const auto& [name, type] : std::initializer_list<std::pair<const char*, int>>{{"Id", adInteger},
                                                                                       {"Price", adDouble},
                                                                                       {"Ordered", adDate},
                                                                                       {"City", adVarChar},
                                                                                       {"Code", adVarChar},
                                                                                       {"Mixed", adVariant}})
        ASSERT_TRUE(rs->AppendField(QString::fromLatin1(name), type, 50));
    ASSERT_TRUE(rs->Open());
    constexpr int kRows = 2000;  // the third row lies between two rows of the sample
    const QDateTime first(QDate(2020, 1, 1), QTime(8, 0));
    QList<QStringList> expected;
    for (int i = 0; i < kRows; ++i) {
        const QVariant id = i == 1500 ? QVariant() : QVariant(i + 1);
        const double price = i == 7 ? -0.0 : i * 0.25 - 10;
        const QDateTime ordered = first.addSecs(qint64(i) * 3600);
        const QString city = QStringLiteral("City %1").arg(i % 5);
        const QString code = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
        const QVariant mixed = i == 2 ? QVariant(QStringLiteral("three")) : QVariant(i * 3);
        ASSERT_TRUE(rows::appendRow(*rs, {id, price, ordered, city, code, mixed}));
        expected << QStringList{i == 1500 ? QStringLiteral("m:") : QStringLiteral("n:%1").arg(i + 1),
                                QStringLiteral("n:") + QString::number(price == 0 ? 0.0 : price),
                                QStringLiteral("d:") + ordered.toString(Qt::ISODate),
                                QStringLiteral("s:") + city,
                                QStringLiteral("s:") + code,
                                i == 2 ? QStringLiteral("s:three") : QStringLiteral("n:%1").arg(i * 3)};
    }
    ASSERT_TRUE(WriteWorkbook(ReportKind::Pivot, *rs, target()));
    const tvltest::ReadWorkbook book = readWorkbook(target());
    ASSERT_TRUE(book.pivot);
    const tvltest::ReadPivot& pivot = *book.pivot;
    ASSERT_EQ(pivot.records.size(), kRows);
    for (int r = 0; r < kRows; ++r)
        for (int f = 0; f < expected[r].size(); ++f)
            ASSERT_EQ(recordValue(pivot, r, f), expected[r][f]) << "record " << r << " field " << f;

    QList<int> itemCounts;
    for (const tvltest::ReadCacheField& field : pivot.fields) itemCounts << int(field.items.size());
    EXPECT_EQ(itemCounts, (QList<int>{0, 0, 0, 5, kRows, 0}));
    EXPECT_EQ(pivot.records[0], (QList<int>{-1, -1, -1, 0, 0, -1}));
    const QMap<QString, QString> id = pivot.fields[0].sharedItemsAttributes;
    EXPECT_EQ(id.value("containsNumber"), "1");
    EXPECT_EQ(id.value("containsInteger"), "1");
    EXPECT_EQ(id.value("containsBlank"), "1");
    EXPECT_EQ(id.value("minValue"), "1");
    EXPECT_EQ(id.value("maxValue"), QString::number(kRows));
    EXPECT_FALSE(id.contains("count"));
    const QMap<QString, QString> price = pivot.fields[1].sharedItemsAttributes;
    EXPECT_EQ(price.value("containsInteger"), "");
    EXPECT_EQ(price.value("minValue"), "-10");
    EXPECT_EQ(price.value("maxValue"), QString::number(kRows * 0.25 - 10.25));
    const QMap<QString, QString> ordered = pivot.fields[2].sharedItemsAttributes;
    EXPECT_EQ(ordered.value("containsDate"), "1");
    EXPECT_EQ(ordered.value("containsNonDate"), "0");
    EXPECT_EQ(ordered.value("minDate"), "2020-01-01T08:00:00");
    EXPECT_EQ(ordered.value("maxDate"), first.addSecs(qint64(kRows - 1) * 3600).toString(Qt::ISODate));
    EXPECT_EQ(pivot.fields[5].sharedItemsAttributes.value("containsMixedTypes"), "1");
    EXPECT_EQ(pivot.fields[5].sharedItemsAttributes.value("containsString"), "");
}

// Texts that differ only in letter case are one item holding the text first met, in every script:
// accented Latin letters, a small letter whose capital lies outside Latin-1, Greek, and letters
// beyond the first 65,536 characters.
TEST_F(WorkbookExportTest, PivotItemsJoinTextsOfEveryScriptThatDifferOnlyInLetterCase)
{
    const QStringList texts = {QStringLiteral("Émile"),
                               QStringLiteral("éMILE"),
                               QStringLiteral("ÿes"),
                               QStringLiteral("Ÿes"),
                               QStringLiteral("Ωmega"),
                               QStringLiteral("ωMEGA"),
                               QString::fromUcs4(U"\U00010400x"),
                               QString::fromUcs4(U"\U00010428X"),
                               QStringLiteral("other")};
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("Name", adVarChar, 255));
    ASSERT_TRUE(rs->Open());
    for (const QString& text : texts) ASSERT_TRUE(rows::appendRow(*rs, {text}));
    ASSERT_TRUE(WriteWorkbook(ReportKind::Pivot, *rs, target()));
    const tvltest::ReadWorkbook book = readWorkbook(target());
    ASSERT_TRUE(book.pivot);
    QStringList items;
    for (const tvltest::ReadCacheItem& item : book.pivot->fields.value(0).items) items << item.value;
    EXPECT_EQ(items, (QStringList{texts[0], texts[2], texts[4], texts[6], texts[8]}));
    ASSERT_EQ(book.pivot->records.size(), texts.size());
    for (int r = 0; r < texts.size(); ++r) EXPECT_EQ(book.pivot->records[r].value(0), r / 2) << r;
}

TEST_F(WorkbookExportTest, PivotCacheFieldNamesAreDistinctAndNotEmpty)
{
    RecordsetPtr rs = Recordset::create();
    // Results name their fields distinctly, but a field may be unnamed, and "Column" and its
    // number may be taken.
    for (const char* name : {"Column2", "", "column22"})
        ASSERT_TRUE(rs->AppendField(QString::fromLatin1(name), adInteger));
    ASSERT_TRUE(rs->Open());
    ASSERT_TRUE(rows::appendRow(*rs, {1, 2, 3}));
    ASSERT_TRUE(WriteWorkbook(ReportKind::Pivot, *rs, target()));
    const tvltest::ReadWorkbook book = readWorkbook(target());
    ASSERT_TRUE(book.pivot);
    QStringList names;
    for (const tvltest::ReadCacheField& f : book.pivot->fields) names << f.name;
    EXPECT_EQ(names, (QStringList{"Column2", "Column22", "column222"}));
}

TEST_F(WorkbookExportTest, EmptyResultsGiveTheHeaderOrAnEmptyCache)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("A", adInteger));
    ASSERT_TRUE(rs->Open());
    ASSERT_TRUE(WriteWorkbook(ReportKind::Data, *rs, target("data.xlsx")));
    EXPECT_EQ(readWorkbook(target("data.xlsx")).sheets.value(0).rowCount, 1);
    ASSERT_TRUE(WriteWorkbook(ReportKind::Pivot, *rs, target("pivot.xlsx")));
    const tvltest::ReadWorkbook pivot = readWorkbook(target("pivot.xlsx"));
    ASSERT_TRUE(pivot.pivot);
    EXPECT_TRUE(pivot.pivot->records.isEmpty());
    EXPECT_EQ(pivot.pivot->fields.size(), 1);
}

TEST_F(WorkbookExportTest, ProgressReachesTheEndAndCanStopTheWrite)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("N", adInteger));
    ASSERT_TRUE(rs->Open());
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(rows::appendRow(*rs, {i}));

    for (ReportKind kind : {ReportKind::Data, ReportKind::Pivot}) {
        qint64 last = -1, calls = 0;
        ASSERT_TRUE(WriteWorkbook(kind, *rs, target(), [&](qint64 done, qint64 total) {
            EXPECT_EQ(total, 1000);
            EXPECT_GT(done, last);
            last = done;
            ++calls;
            return true;
        }));
        EXPECT_EQ(last, 1000);
        EXPECT_GT(calls, 2);

        // Stopped: an error, and the file written before stays as it was, with nothing beside it.
        const QByteArray before = tvltest::allPartBytes(target());
        const Status stopped = WriteWorkbook(kind, *rs, target(), [](qint64 done, qint64) { return done < 500; });
        EXPECT_EQ(stopped.number(), kExportStopped);
        EXPECT_EQ(tvltest::allPartBytes(target()), before);
        EXPECT_EQ(filesInDir(), QStringList{"out.xlsx"});
    }
}

TEST_F(WorkbookExportTest, AValueACellCannotHoldFailsTheWriteAndLeavesNoFile)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("Memo", adLongVarChar));
    ASSERT_TRUE(rs->Open());
    ASSERT_TRUE(rows::appendRow(*rs, {QStringLiteral("short")}));
    ASSERT_TRUE(rows::appendRow(*rs, {QString(40000, QChar('x'))}));
    for (ReportKind kind : {ReportKind::Data, ReportKind::Pivot}) {
        const Status failed = WriteWorkbook(kind, *rs, target());
        ASSERT_TRUE(failed.failed());
        EXPECT_TRUE(failed.description().contains("Row 2, field \"Memo\"")) << failed.description().toStdString();
        EXPECT_TRUE(filesInDir().isEmpty()) << filesInDir().join(' ').toStdString();
    }

    // The first such row is named, though the pivot report's sample of the rows meets a later one
    // first (of 2,000 rows it reads the fourth, not the third).
    RecordsetPtr many = Recordset::create();
    ASSERT_TRUE(many->AppendField("Memo", adLongVarChar));
    ASSERT_TRUE(many->Open());
    for (int i = 1; i <= 2000; ++i)
        ASSERT_TRUE(rows::appendRow(*many, {i == 3 || i == 4 ? QString(40000, QChar('x')) : QString::number(i)}));
    const Status failed = WriteWorkbook(ReportKind::Pivot, *many, target());
    EXPECT_TRUE(failed.description().contains("Row 3, field \"Memo\"")) << failed.description().toStdString();
}

// The path of every file below folder that holds one of the sample's rows.
QStringList filesWithRows(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains("Ann")) out << path;
    }
    return out;
}

// Ends a child process in the middle of writing the rows, as a kill does.
void killedWhileWritingRows(ReportKind kind, const Recordset& rows, const QString& path)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        (void)WriteWorkbook(kind, rows, path, [](qint64 done, qint64) {
            if (done > 0) ::raise(SIGKILL);
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// A workbook is the user's document: a new one follows the umask, one written over a file keeps
// that file's mode. An export killed halfway leaves nothing the next export does not remove, and
// while rows are written no folder holds them under a name.
TEST_F(WorkbookExportTest, WorkbooksFollowTheUmaskAndAKilledExportLeavesNothingBehind)
{
    QTemporaryDir tmp;
    const tvltest::ScopedVariable tmpdir("TMPDIR", tmp.path());
    const mode_t savedMask = ::umask(022);
    RecordsetPtr rs = sampleResults();
    for (const ReportKind kind : {ReportKind::Data, ReportKind::Pivot}) {
        QFile::remove(target());
        killedWhileWritingRows(kind, *rs, target());
        EXPECT_NE(filesInDir(), QStringList());               // its partial workbook
        EXPECT_EQ(filesWithRows(tmp.path()), QStringList());  // but no rows in a named file

        QStringList namedWhileWriting;
        ASSERT_TRUE(WriteWorkbook(kind, *rs, target(), [&](qint64, qint64) {
                        namedWhileWriting << filesWithRows(tmp.path());
                        return true;
                    }).isOk());
        EXPECT_EQ(namedWhileWriting, QStringList());
        EXPECT_EQ(filesInDir(), QStringList{"out.xlsx"});
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(modeOf(target()), 0644u);
        ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), 0604), 0);
        ASSERT_TRUE(WriteWorkbook(kind, *rs, target()).isOk());
        EXPECT_EQ(modeOf(target()), 0604u);
    }
    ::umask(savedMask);
}

// The names created directly in a folder while `write` runs (inotify: the workbook library's
// temporary files are removed again at once, so a listing afterwards would not show them).
QStringList createdIn(const QString& folder, const std::function<void()>& write)
{
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_GE(::inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_CREATE), 0);
    write();
    QStringList names;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->len > 0) names << QFile::decodeName(e->name);
            p += sizeof(inotify_event) + e->len;
        }
    ::close(fd);
    return names;
}

// libxlsxwriter writes temporary files of its own while it writes the package. They go into the
// export's work folder, which the next export removes when a kill left it, never loose into the
// temporary folder, where nothing would remove them.
TEST_F(WorkbookExportTest, TheWorkbookLibrarysTemporaryFilesGoIntoTheExportsWorkFolder)
{
    QTemporaryDir tmp;
    const tvltest::ScopedVariable tmpdir("TMPDIR", tmp.path());
    RecordsetPtr rs = sampleResults();
    for (const ReportKind kind : {ReportKind::Data, ReportKind::Pivot}) {
        const QStringList created =
            createdIn(tmp.path(), [&] { ASSERT_TRUE(WriteWorkbook(kind, *rs, target()).isOk()); });
        ASSERT_FALSE(created.isEmpty());
        for (const QString& name : created)
            EXPECT_TRUE(name.startsWith(QLatin1String("tvl-rows-"))) << name.toStdString();
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// The workbooks of exports are kept in folders of the temporary folder: what a killed export left
// in one goes at the next export, whichever folder that writes to.
TEST_F(WorkbookExportTest, AKilledExportsPartialWorkbookGoesAtTheNextExportAnywhere)
{
    QTemporaryDir tmp;
    const tvltest::ScopedVariable tmpdir("TMPDIR", tmp.path());
    const QString kept = tmp.filePath(QStringLiteral("tvl-export-Qw12Er"));
    ASSERT_TRUE(QDir().mkpath(kept));
    RecordsetPtr rs = sampleResults();
    killedWhileWritingRows(ReportKind::Data, *rs, kept + "/Raw Data.xlsx");
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    EXPECT_EQ(QDir(kept).entryList(all).size(), 1);        // the partial workbook
    EXPECT_EQ(QDir(tmp.path()).entryList(all).size(), 2);  // and the rows' folder

    ASSERT_TRUE(WriteWorkbook(ReportKind::Data, *rs, target()).isOk());
    EXPECT_EQ(QDir(kept).entryList(all), QStringList());
    EXPECT_EQ(QDir(tmp.path()).entryList(all), QStringList{"tvl-export-Qw12Er"});
    EXPECT_EQ(filesInDir(), QStringList{"out.xlsx"});
}

// A killed export leaves its hidden work folder beside its workbook; the next export goes to
// another folder and removes it all the same, whatever folder the user picks next.
TEST_F(WorkbookExportTest, AKilledExportsWorkBesideItsWorkbookGoesAtTheNextExportElsewhere)
{
    QTemporaryDir tmp, elsewhere;
    const tvltest::ScopedVariable tmpdir("TMPDIR", tmp.path());
    RecordsetPtr rs = sampleResults();
    killedWhileWritingRows(ReportKind::Data, *rs, target());
    const QStringList left = filesInDir();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith(QStringLiteral(".tvl-"))) << left[0].toStdString();

    ASSERT_TRUE(WriteWorkbook(ReportKind::Data, *rs, elsewhere.filePath(QStringLiteral("other.xlsx"))).isOk());
    EXPECT_EQ(filesInDir(), QStringList());
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"other.xlsx"});
}

// A workbook written over a file keeps its permissions but not its set-user-ID or set-group-ID
// bits; written to a link, it replaces the workbook the link leads to and keeps the link.
TEST_F(WorkbookExportTest, AWorkbookOverAFileDropsTheSetIdBitsAndALinkIsWrittenThrough)
{
    const RecordsetPtr rs = sampleResults();
    for (const unsigned mode : {04755u, 02775u, 06644u}) {
        tvltest::writeFile(target(), "old");
        ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), mode_t(mode)), 0);
        ASSERT_TRUE(WriteWorkbook(ReportKind::Data, *rs, target()).isOk());
        EXPECT_EQ(modeOf(target()), mode & 0777u) << std::oct << mode;
    }
    ASSERT_TRUE(QDir().mkpath(dir.filePath("books")));
    tvltest::writeFile(dir.filePath("books/sales.xlsx"), "old");
    ASSERT_EQ(::symlink("books/sales.xlsx", QFile::encodeName(target("link.xlsx")).constData()), 0);
    ASSERT_TRUE(WriteWorkbook(ReportKind::Data, *rs, target("link.xlsx")).isOk());
    EXPECT_TRUE(QFileInfo(target("link.xlsx")).isSymLink());
    const tvltest::ReadWorkbook book = readWorkbook(dir.filePath("books/sales.xlsx"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    EXPECT_EQ(book.sheets.first().name, QString::fromLatin1(kDataSheetName));
    EXPECT_EQ(QDir(dir.filePath("books")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"sales.xlsx"});
}

TEST_F(WorkbookExportTest, ClosedResultsOrAMissingFolderFail)
{
    RecordsetPtr closed = Recordset::create();
    ASSERT_TRUE(closed->AppendField("A", adInteger));
    EXPECT_TRUE(WriteWorkbook(ReportKind::Data, *closed, target()).failed());
    const RecordsetPtr rs = sampleResults();
    EXPECT_TRUE(WriteWorkbook(ReportKind::Data, *rs, dir.filePath("missing/out.xlsx")).failed());
    EXPECT_TRUE(filesInDir().isEmpty());
}

}  // namespace
