// Both reports opened by a spreadsheet program run headless (soffice): each opens without error,
// the data report converts to the rows written, and the pivot report offers the pivot table "PMW"
// over the result fields with the rows in its cache. Skipped where soffice is not installed
// (scripts/setup.sh installs it, so it runs in CI).
#include "platform/data/RecordsetRows.h"
#include "platform/runtime/CellText.h"
#include "platform/xlsx/WorkbookExport.h"

#include "TestSupport.h"
#include "WorkbookReadBack.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::xlsx;

namespace {

// Comma-separated values as the program writes them: quoted fields with doubled quotes.
QList<QStringList> parseCsv(const QByteArray& bytes)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    const QString text = QString::fromUtf8(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += c, ++i;
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else if (c != u'\r') {
            field += c;
        }
        any = true;
    }
    if (any && (!field.isEmpty() || !row.isEmpty())) rows << (row << field);
    return rows;
}

// A date as the program shows it in either of its forms (ISO, or month/day/year), read back.
QString sameDate(const QString& shown)
{
    static const QRegularExpression us(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d{4})(.*)$"));
    const QRegularExpressionMatch m = us.match(shown);
    return m.hasMatch() ? m.captured(3) + u'-' + m.captured(1) + u'-' + m.captured(2) + m.captured(4) : shown;
}

// Rows whose values the program shows as the grids do (platform/runtime/CellText.h): a sum held
// with binary noise to 15 significant digits, a date's milliseconds, 30 December 1899 as a day of its
// own (the spreadsheet has no such day: its text).
struct RuleRow {
    QVariantList values;
    QStringList shown;
};
const RuleRow kRuleRows[] = {
    {{4, QStringLiteral("Sum"), QDateTime(QDate(2016, 8, 25), QTime(22, 48, 45, 250)), 356299.92999999993, true},
     {"4", "Sum", "2016-08-25 22:48:45.250", "356299.93", "TRUE"}},
    {{5, QStringLiteral("Time"), QDateTime(QDate(1899, 12, 30), QTime(22, 48, 45)), 0.1 + 0.2, false},
     {"5", "Time", "1899-12-30 22:48:45", "0.3", "FALSE"}},
    {{6, QStringLiteral("Noise"), QDateTime(QDate(1999, 12, 31), QTime(0, 0, 0, 5)), 38635.310000000005, false},
     {"6", "Noise", "1999-12-31 00:00:00.005", "38635.31", "FALSE"}},
};

// The results, with the rule's rows after them when asked for.
RecordsetPtr results(bool ruleRows = false)
{
    RecordsetPtr rs = Recordset::create();
    EXPECT_TRUE(rs->AppendField("Id", adInteger));
    EXPECT_TRUE(rs->AppendField("Name", adVarChar, 255));
    EXPECT_TRUE(rs->AppendField("Ordered", adDate));
    EXPECT_TRUE(rs->AppendField("Price", adDouble));
    EXPECT_TRUE(rs->AppendField("Paid", adBoolean));
    EXPECT_TRUE(rs->Open());
    EXPECT_TRUE(
        rows::appendRow(*rs, {1, QStringLiteral("Ann, \"A\""), QDateTime(QDate(2024, 1, 31), QTime(0, 0)), 2.5, true}));
    EXPECT_TRUE(rows::appendRow(
        *rs, {2, QStringLiteral("=1+1"), QDateTime(QDate(2024, 2, 1), QTime(18, 30)), QVariant(), false}));
    EXPECT_TRUE(rows::appendRow(*rs, {3, QStringLiteral("Zoë"), QVariant(), -1.125, QVariant()}));
    if (ruleRows) {
        for (const RuleRow& row : kRuleRows) EXPECT_TRUE(rows::appendRow(*rs, row.values));
    }
    return rs;
}

// The rows as the program shows them; Null is an empty field.
const QList<QStringList> kShownRows = {
    {"Id", "Name", "Ordered", "Price", "Paid"},
    {"1", "Ann, \"A\"", "2024-01-31", "2.5", "TRUE"},
    {"2", "=1+1", "2024-02-01 18:30:00", "", "FALSE"},
    {"3", "Zoë", "", "-1.125", ""},
};

class WorkbookCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (tvltest::sofficePath().isEmpty()) GTEST_SKIP() << "soffice is not installed";
    }
    // The program lays a pivot cache out as a sheet of its own, since it names no sheet of the
    // workbook: its rows, dates in ISO form.
    QList<QStringList> cacheSheet(const QString& book, QString& log)
    {
        (void)tvltest::convertWithSoffice(
            book, dir.path(),
            QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"), &log);
        QList<QStringList> cached;
        const QString stem = QFileInfo(book).completeBaseName() + QLatin1Char('-');
        for (const QString& name : QDir(dir.path()).entryList({stem + QLatin1Char('*')}))
            if (name.endsWith(QLatin1String(".csv")) && !name.contains(QString::fromLatin1(kPivotSheetName)))
                cached = parseCsv(tvltest::readFile(dir.filePath(name)));
        for (QStringList& row : cached)
            for (QString& cell : row) cell = sameDate(cell);
        return cached;
    }
    QTemporaryDir dir;
};

// The rows as the program shows them, numbers and dates as the grids show them.
TEST_F(WorkbookCalcTest, DataReportOpensWithTheRowsWritten)
{
    const QString book = dir.filePath(QStringLiteral("data.xlsx"));
    ASSERT_TRUE(WriteWorkbook(ReportKind::Data, *results(true), book));
    QString log;
    const QString csv = tvltest::convertWithSoffice(book, dir.path(),
                                                    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), &log);
    ASSERT_FALSE(csv.isEmpty()) << log.toStdString();
    QList<QStringList> expected = kShownRows;
    for (const RuleRow& row : kRuleRows) {
        expected << row.shown;
        for (const int c : {2, 3}) {
            EXPECT_EQ(row.shown[c], CellShown(row.values[c]).toString());
        }
    }
    EXPECT_EQ(parseCsv(tvltest::readFile(csv)), expected);
}

TEST_F(WorkbookCalcTest, PivotReportOpensWithTheTableAndTheRowsInItsCache)
{
    const QString book = dir.filePath(QStringLiteral("pivot.xlsx"));
    ASSERT_TRUE(WriteWorkbook(ReportKind::Pivot, *results(), book));

    // The pivot table as the program read it: its name and the fields it offers.
    QString log;
    const QString ods = tvltest::convertWithSoffice(book, dir.path(), QStringLiteral("ods"), &log);
    ASSERT_FALSE(ods.isEmpty()) << log.toStdString();
    const QByteArray content = tvltest::packagePart(ods, QStringLiteral("content.xml"));
    ASSERT_FALSE(content.isEmpty()) << "no content.xml in " << ods.toStdString();
    EXPECT_TRUE(content.contains("<table:data-pilot-table table:name=\"PMW\"")) << content.left(2000).toStdString();
    for (const char* field : {"Id", "Name", "Ordered", "Price", "Paid"})
        EXPECT_TRUE(content.contains(QByteArray("table:source-field-name=\"") + field + '"')) << field;

    // The rows are all in the cache. (The program's sheet of it leaves boolean items out, so the
    // field "Paid", offered above, is compared by the read-back tests only.)
    const QList<QStringList> cached = cacheSheet(book, log);
    ASSERT_EQ(cached.size(), kShownRows.size()) << log.toStdString();
    for (int r = 0; r < kShownRows.size(); ++r) EXPECT_EQ(cached[r].mid(0, 4), kShownRows[r].mid(0, 4)) << "row " << r;
}

// Fields of nearly all distinct numbers and dates hold their values in the cache's records, not
// as shared items: the program reads them alike, beside a field of shared texts.
TEST_F(WorkbookCalcTest, PivotReportOfDistinctNumbersAndDatesOpensWithEveryRowInItsCache)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("Id", adInteger));
    ASSERT_TRUE(rs->AppendField("Amount", adDouble));
    ASSERT_TRUE(rs->AppendField("Ordered", adDate));
    ASSERT_TRUE(rs->AppendField("City", adVarChar, 20));
    ASSERT_TRUE(rs->Open());
    QList<QStringList> shown = {{"Id", "Amount", "Ordered", "City"}};
    for (int i = 0; i < 1200; ++i) {
        const QDate day = QDate(2020, 1, 1).addDays(i);
        const QString city = QStringLiteral("City %1").arg(i % 7);
        ASSERT_TRUE(rows::appendRow(*rs, {i + 1, i * 1.5 - 3, QDateTime(day, QTime(0, 0)), city}));
        shown << QStringList{QString::number(i + 1), QString::number(i * 1.5 - 3), day.toString(Qt::ISODate), city};
    }
    const QString book = dir.filePath(QStringLiteral("distinct.xlsx"));
    ASSERT_TRUE(WriteWorkbook(ReportKind::Pivot, *rs, book));
    ASSERT_EQ(tvltest::readWorkbook(book).pivot->records.value(0), (QList<int>{-1, -1, -1, 0}));

    QString log;
    const QList<QStringList> cached = cacheSheet(book, log);
    ASSERT_EQ(cached.size(), shown.size()) << log.toStdString();
    for (int r = 0; r < shown.size(); ++r) ASSERT_EQ(cached[r], shown[r]) << "row " << r;
}

}  // namespace
