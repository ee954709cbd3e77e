#include "platform/xlsx/WorkbookExport.h"

#include "platform/data/DataErrors.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/WorkFiles.h"
#include "platform/xlsx/CellValue.h"
#include "platform/xlsx/PackageParts.h"
#include "platform/xlsx/PartFile.h"
#include "platform/xlsx/PivotCache.h"
#include "platform/xlsx/SheetData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <xlsxwriter.h>

namespace tvl::xlsx {

namespace {

constexpr qint64 kProgressRows = 256;      // rows between two progress calls
constexpr qint64 kMaxSheetRows = 1048576;  // rows of a sheet, the header included
constexpr int kMaxSheetColumns = 16384;

const QString kSource = QStringLiteral("Export");

Status writeError(const QString& path, const QString& why)
{
    return errors::pathFileAccess(kSource, QStringLiteral("The workbook %1 could not be written: %2").arg(path, why));
}

Status stopped() { return {kExportStopped, kSource, QStringLiteral("The export was stopped.")}; }

Status tooLarge(const QString& what) { return errors::invalidCall(kSource, what); }

// A value that cannot become a cell, named by its row and field.
Status cellError(const Status& error, qint64 row, const QString& field)
{
    return errors::invalidCall(kSource,
                               QStringLiteral("Row %1, field \"%2\": %3").arg(row).arg(field, error.description()));
}

QStringList fieldNames(const Recordset& rows)
{
    QStringList names;
    for (int c = 0; c < rows.FieldCount(); ++c) names << rows.FieldAt(c).name;
    return names;
}

// The row at a 1-based position as the recordset shows it, read as cells.
Status readCells(const Recordset& rows, qint64 position, std::vector<CellValue>& cells)
{
    for (int c = 0; c < int(cells.size()); ++c) {
        const Result<QVariant> value = rows.ValueAt(long(position), c);
        if (!value) return value.status();
        Result<CellValue> cell = cellValueOf(value.value(), rows.Spelling());
        if (!cell) return cellError(cell.status(), position, rows.FieldAt(c).name);
        cells[size_t(c)] = std::move(cell.value());
    }
    return {};
}

// Walks the rows, each read as cells, calling progress now and then.
Status walkRows(const Recordset& rows, qint64 total, const Progress& progress,
                const std::function<Status(qint64 position, const std::vector<CellValue>&)>& onRow)
{
    std::vector<CellValue> cells(size_t(rows.FieldCount()));
    for (qint64 position = 1; position <= total; ++position) {
        if (Status s = readCells(rows, position, cells); s.failed()) return s;
        if (Status s = onRow(position, cells); s.failed()) return s;
        if (progress && position % kProgressRows == 0 && !progress(position, total)) return stopped();
    }
    if (progress && !progress(total, total)) return stopped();
    return {};
}

// The sheet's rows streamed into a part file: the header row, then one row per record.
Status writeSheetRows(const Recordset& rows, qint64 total, const DateStyleIndexes& dateStyles, PartFile& part,
                      const Progress& progress)
{
    const SheetDataWriter sheet(rows.FieldCount(), dateStyles);
    part.text() = sheet.head(total + 1);
    sheet.appendTextRow(1, fieldNames(rows), part.text());
    const Status walked = walkRows(rows, total, progress, [&](qint64 position, const std::vector<CellValue>& cells) {
        sheet.appendRow(position + 1, cells, part.text());
        return part.flushIfFull();
    });
    if (walked.failed()) return walked;
    part.text() += SheetDataWriter::tail();
    return part.finish();
}

// The pivot cache streamed into two part files, its records and then its definition, and the
// table that refers to it.
Status writePivotCache(const Recordset& rows, qint64 total, PartFile& records, PartFile& definition,
                       const Progress& progress, PivotParts& parts)
{
    PivotCacheBuilder cache(fieldNames(rows));
    // A sample spread evenly over the rows tells the fields written without shared items. A row
    // that cannot be read is left out of it: the walk below names the first such row.
    const qint64 sampled = std::min<qint64>(total, PivotCacheBuilder::kSampleRecords);
    std::vector<CellValue> cells(size_t(rows.FieldCount()));
    for (qint64 i = 0; i < sampled; ++i)
        if (readCells(rows, 1 + i * total / sampled, cells).isOk()) cache.sample(cells);
    records.text() = cache.recordsHead(total);
    const Status walked = walkRows(rows, total, progress, [&](qint64, const std::vector<CellValue>& cells) {
        if (Status s = cache.appendRecord(cells, records.text()); s.failed()) return s;
        return records.flushIfFull();
    });
    if (walked.failed()) return walked;
    records.text() += PivotCacheBuilder::recordsTail();
    if (Status s = records.finish(); s.failed()) return s;

    // Where the rows would stand as a sheet of their own, with the field names above them.
    char ref[64];
    lxw_rowcol_to_range(ref, 0, 0, lxw_row_t(std::min(total, kMaxSheetRows - 1)), lxw_col_t(rows.FieldCount() - 1));
    const Status defined = cache.appendDefinition(
        definition.text(), [&definition] { return definition.flushIfFull(); }, QString::fromLatin1(kRecordsRelId),
        QString::fromLatin1(kDataSheetName), QString::fromLatin1(ref));
    if (defined.failed()) return defined;
    if (Status s = definition.finish(); s.failed()) return s;
    parts.records = &records;
    parts.definition = &definition;
    parts.pivotTable = cache.pivotTable(QString::fromLatin1(kPivotTableName), parts.cacheId);
    return {};
}

// The package around the sheet, written by libxlsxwriter: workbook, the one sheet, the styles
// with the date formats, theme and document properties. The library's own temporary files go into
// the export's work folder, which the clean-up of killed exports removes, not loose into the
// temporary folder.
Status writePackage(const QString& path, const char* sheetName, DateStyleIndexes& dateStyles, const QString& workFolder)
{
    QByteArray tmpdir = QFile::encodeName(workFolder);
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book) return writeError(path, QStringLiteral("the workbook could not be created"));
    const bool added = workbook_add_worksheet(book, sheetName) != nullptr;
    // The date formats, by DateStyle; asking for their style index puts them into the styles.
    for (size_t i = 0; i < dateStyles.size(); ++i) {
        lxw_format* format = workbook_add_format(book);
        format_set_num_format(format, kDateStyleFormats[i]);
        dateStyles[i] = lxw_format_get_xf_index(format);
    }
    const lxw_error closed = workbook_close(book);
    if (!added) return writeError(path, QStringLiteral("the sheet could not be added"));
    return closed == LXW_NO_ERROR ? Status() : writeError(path, QString::fromUtf8(lxw_strerror(closed)));
}

}  // namespace

Status WriteWorkbook(ReportKind kind, const Recordset& rows, const QString& path, const Progress& progress)
{
    if (rows.State() != adStateOpen)
        return rows.State() == adStateExecuting ? errors::stillExecuting("Export") : errors::notAllowedClosed("Export");
    const long total = rows.RecordCount();
    if (total < 0) return rows.LastError().failed() ? rows.LastError() : errors::notAllowedClosed("Export");
    const int fields = rows.FieldCount();
    if (fields == 0) return tooLarge(QStringLiteral("The results have no fields."));
    if (fields > kMaxSheetColumns)
        return tooLarge(QStringLiteral("The results have %1 fields, more than a sheet holds (%2).")
                            .arg(fields)
                            .arg(kMaxSheetColumns));
    if (kind == ReportKind::Data && total + 1 > kMaxSheetRows)
        return tooLarge(QStringLiteral("The results have %1 rows, more than a sheet holds (%2 below its header row).")
                            .arg(total)
                            .arg(kMaxSheetRows - 1));

    // Written in a work folder beside the target (platform/runtime/WorkFiles.h), renamed over it
    // when complete with the target's mode, or for a new file the umask's; a link is written
    // through. The parts streamed beforehand are files without a name (PartFile.h) in a work folder
    // of the temporary folder, where libxlsxwriter writes its own temporary files too. What killed exports, saves or opens left goes first.
    workfiles::RemoveStaleWork();
    const workfiles::BesideFile temp = workfiles::CreateBeside(QFileInfo(path).absoluteFilePath(),
                                                               QStringLiteral(".tvl-export-"), QStringLiteral(".xlsx"));
    if (temp.path.isEmpty()) return writeError(path, temp.error);
    const workfiles::WorkFolder work(QDir::tempPath(), QStringLiteral("tvl-rows-"));
    if (!work.isValid()) return writeError(path, work.errorString());

    DateStyleIndexes dateStyles{};
    if (Status s = writePackage(temp.path, kind == ReportKind::Data ? kDataSheetName : kPivotSheetName, dateStyles,
                                work.path());
        s.failed())
        return s;
    PackageParts parts;
    std::optional<PartFile> sheet, records, definition;
    if (kind == ReportKind::Data) {
        sheet.emplace(work.filePath(QStringLiteral("sheet.xml")));
        if (Status s = writeSheetRows(rows, total, dateStyles, *sheet, progress); s.failed()) return s;
        parts.sheet = &*sheet;
    } else {
        records.emplace(work.filePath(QStringLiteral("records.xml")));
        definition.emplace(work.filePath(QStringLiteral("definition.xml")));
        parts.pivot.emplace();
        if (Status s = writePivotCache(rows, total, *records, *definition, progress, *parts.pivot); s.failed())
            return s;
    }
    if (Status s = CompletePackage(temp.path, parts); s.failed()) return s;

    if (const workfiles::WriteOutcome replaced = workfiles::ReplaceWith(temp); !replaced.ok())
        return writeError(path, replaced.error);
    return {};
}

}  // namespace tvl::xlsx
