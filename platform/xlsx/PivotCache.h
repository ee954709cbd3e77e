#pragma once
// The pivot cache of a set of rows and the empty pivot table over it, as the XML parts of a
// workbook package (pivotCacheDefinition, pivotCacheRecords, pivotTable).
//
// Each field's distinct values become its shared items (PivotItems.h: texts that differ only in
// letter case are one item, Null is the blank item); a record gives, per field, the number of its
// value. The records are appended to a caller's buffer row by row, so the caller can stream them
// into a file; only the items stay in memory.
//
// A field of numbers or dates that are nearly all distinct (a key, an amount, a time stamp) has no
// shared items: its records hold the values themselves, as spreadsheets write such fields. Its
// items would be as many as the records and cost a look-up per record, memory for each and their
// text twice in the package. Which fields those are is told by a sample of records spread over
// the rows, shown to the builder before the first record.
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

    // The most records a sample holds, and the fewest that tell a field apart: below that every
    // field has shared items.
    static constexpr int kSampleRecords = 1024;
    static constexpr int kFewestSampled = 256;
    // Shows one record of the sample (cells in field order), before recordsHead.
    void sample(const std::vector<CellValue>& cells);

    // The start of the records part, for `count` records. Settles which fields are written
    // without shared items.
    std::string recordsHead(qint64 count);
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
                            const QString& sourceSheet, const QString& sourceRef);

    // The empty pivot table `name` at A1 over cache cacheId, listing every field.
    std::string pivotTable(const QString& name, int cacheId) const;

private:
    struct Field {
        std::unique_ptr<PivotItems> items;  // the shared items, or the sample's while sampling
        bool writtenInline = false;
        PivotItems::Summary inlineSummary;  // of a field written inline
    };
    // records: how many will come, or -1 when unknown.
    void settle(qint64 records);
    static void appendInlineValue(std::string& out, const CellValue& cell, PivotItems::Summary& summary);
    static Status appendSharedItems(std::string& out, const Field& field, const std::function<Status()>& flush);

    QStringList names_;
    std::vector<Field> fields_;
    std::vector<PivotItems::Lookup> lookups_;  // one per field, reused by every record
    int sampled_ = 0;
    bool settled_ = false;
    qint64 records_ = 0;
};

}  // namespace tvl::xlsx
