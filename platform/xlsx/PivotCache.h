#pragma once
// The pivot cache of a set of rows and the empty pivot table over it, as the XML parts of a
// workbook package (pivotCacheDefinition, pivotCacheRecords, pivotTable).
//
// Each field's distinct values become its shared items (PivotItems.h: texts that differ only in
// letter case are one item, Null is the blank item); a record gives, per field, the number of its
// value. The records are appended to a caller's buffer row by row, so the caller can stream them
// into a file; only the items stay in memory.
#include "platform/runtime/Error.h"
#include "platform/xlsx/CellValue.h"
#include "platform/xlsx/PivotItems.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvl::xlsx {

class PivotCacheBuilder {
public:
    // The fields' names, in order. The cache needs distinct, non-empty names: an empty name
    // becomes "Column" and its position, and a name met before gets 2, 3, ... appended.
    explicit PivotCacheBuilder(const QStringList& fieldNames);
    ~PivotCacheBuilder();

    const QStringList& cacheFieldNames() const { return names_; }

    // The start of the records part, for `count` records.
    static std::string recordsHead(qint64 count);
    // Appends one record: cells in field order, one per field. Fails only for a field of more
    // distinct values than the cache can number.
    Status appendRecord(const std::vector<CellValue>& cells, std::string& out);
    static std::string recordsTail();
    qint64 recordCount() const { return records_; }

    // The cache definition, after the last record, appended to out piece by piece: flush runs
    // after every few thousand items, so a caller can stream it too, and a failing flush ends it.
    // recordsRelId names the relationship to the records part; sourceSheet and sourceRef are
    // recorded as where the rows came from.
    Status appendDefinition(std::string& out, const std::function<Status()>& flush, const QString& recordsRelId,
                            const QString& sourceSheet, const QString& sourceRef) const;

    // The empty pivot table `name` at A1 over cache cacheId, listing every field.
    std::string pivotTable(const QString& name, int cacheId) const;

private:
    static Status appendSharedItems(std::string& out, const PivotItems& items, const std::function<Status()>& flush);

    QStringList names_;
    std::vector<std::unique_ptr<PivotItems>> fields_;
    std::vector<PivotItems::Lookup> lookups_;  // one per field, reused by every record
    qint64 records_ = 0;
};

}  // namespace tvl::xlsx
