#pragma once
// The distinct values of one pivot cache field, its shared items, numbered in the order they first
// occur. Texts that differ only in letter case are one item (the spreadsheet groups them so) and
// keep the text first met; numbers and booleans are compared by value, dates by their wall-clock
// day and time; Null is the blank item.
//
// A field of a large result may hold as many items as rows, so the items are kept compactly: per
// item its kind and eight bytes (a number's bits, a date's day and time, or where its text lies),
// the texts in blocks of their own, and a table of item numbers for the look-up (open addressing),
// about 15 bytes per item beside its text. Nothing is held per row.
#include "platform/xlsx/CellValue.h"

#include <QDate>
#include <QStringView>
#include <QTime>
#include <cstdint>
#include <memory>
#include <vector>

namespace tvl::xlsx {

class PivotItems {
public:
    PivotItems();
    ~PivotItems();
    PivotItems(const PivotItems&) = delete;
    PivotItems& operator=(const PivotItems&) = delete;

    // The item of a cell, added when it is new.
    int itemOf(const CellValue& cell);

    int size() const { return int(kinds_.size()); }
    CellKind kind(int item) const { return CellKind(kinds_[size_t(item)]); }
    double number(int item) const;                   // Number and Boolean (0 or 1)
    QStringView text(int item) const;                // Text: as first met
    std::pair<QDate, QTime> date(int item) const;  // Date: the wall-clock day and time

    // What the items hold, for the flags of the field's shared items.
    struct Summary {
        bool blank = false;
        bool integersOnly = true;  // every number is an integer
        bool longText = false;     // a text is longer than 255 characters
        int numbers = 0, dates = 0, texts = 0, booleans = 0;
        double minNumber = 0, maxNumber = 0;
        int minDate = -1, maxDate = -1;  // items
    };
    const Summary& summary() const { return summary_; }

private:
    quint64 hashOf(CellKind kind, quint64 value, QStringView text) const;
    bool same(int item, CellKind kind, quint64 value, QStringView text) const;
    int add(CellKind kind, quint64 value);
    quint64 storeText(QStringView text);
    void grow();

    std::vector<quint8> kinds_;
    std::vector<quint64> values_;  // see kind(): bits, day and time, or text block, offset and length
    std::vector<std::unique_ptr<char16_t[]>> textBlocks_;
    size_t textUsed_ = 0;          // characters used in the last block
    std::vector<quint32> slots_;   // item + 1, 0 when free; a power of two long
    Summary summary_;
};

}  // namespace tvl::xlsx
