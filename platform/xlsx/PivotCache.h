#pragma once
// The pivot cache of a set of rows and the empty pivot table over it, as the XML parts of a
// workbook package (pivotCacheDefinition, pivotCacheRecords, pivotTable).
//
// Each field's distinct values become its shared items, numbered in the order they first occur;
// a record gives, per field, the number of its value. Texts that differ only in letter case are
// one item (the spreadsheet groups them so), numbers, dates and booleans are compared by value,
// and Null is the blank item. The records are appended to a caller's buffer row by row, so the
// caller can stream them into a file; only the items stay in memory.
#include "platform/runtime/Error.h"
#include "platform/xlsx/CellValue.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace tvl::xlsx {

class PivotCacheBuilder {
public:
    // The fields' names, in order. The cache needs distinct, non-empty names: an empty name
    // becomes "Column" and its position, and a name met before gets 2, 3, ... appended.
    explicit PivotCacheBuilder(const QStringList& fieldNames);

    const QStringList& cacheFieldNames() const { return names_; }

    // The start of the records part, for `count` records.
    static std::string recordsHead(qint64 count);
    // Appends one record: cells in field order, one per field.
    void appendRecord(const std::vector<CellValue>& cells, std::string& out);
    static std::string recordsTail();
    qint64 recordCount() const { return records_; }

    // The cache definition, after the last record, appended to out piece by piece: flush runs
    // after each field, so a caller can stream it too, and a failing flush ends it. recordsRelId
    // names the relationship to the records part; sourceSheet and sourceRef are recorded as where
    // the rows came from.
    Status appendDefinition(std::string& out, const std::function<Status()>& flush, const QString& recordsRelId,
                            const QString& sourceSheet, const QString& sourceRef) const;

    // The empty pivot table `name` at A1 over cache cacheId, listing every field.
    std::string pivotTable(const QString& name, int cacheId) const;

private:
    struct Item {
        CellKind kind;
        double number;  // Number, Boolean, Date (serial)
        QString text;   // Text: as first met; Date: ISO date and time
    };
    // Text items by their text without regard to letter case. The set holds item numbers; -1
    // stands for the text being looked up (probe), so a lookup copies no text.
    struct TextKey {
        const std::vector<Item>* items;
        const QString* const* probe;
        const QString& text(int item) const { return item < 0 ? **probe : (*items)[size_t(item)].text; }
    };
    struct TextHash : TextKey {
        size_t operator()(int item) const;
    };
    struct TextEqual : TextKey {
        bool operator()(int a, int b) const;
    };
    struct Field {
        Field();
        Field(const Field&) = delete;
        Field& operator=(const Field&) = delete;
        std::vector<Item> items;
        QHash<quint64, int> numbers, dates, booleans;  // value bits -> item
        const QString* probe = nullptr;
        std::unordered_set<int, TextHash, TextEqual> texts;
        int blank = -1;
        bool integersOnly = true;
        bool longText = false;
        double minNumber = 0, maxNumber = 0;
        double minDate = 0, maxDate = 0;
        QString minDateText, maxDateText;
        int numberCount = 0, dateCount = 0, textCount = 0, booleanCount = 0;
    };
    int itemOf(Field& field, const CellValue& cell);
    static void appendSharedItems(std::string& out, const Field& field);

    QStringList names_;
    std::vector<std::unique_ptr<Field>> fields_;  // not moved: the text set refers to its field
    qint64 records_ = 0;
};

}  // namespace tvl::xlsx
