#pragma once
// The distinct values of one pivot cache field, its shared items, numbered in the order they first
// occur. Texts that differ only in letter case are one item (the spreadsheet groups them so) and
// keep the text first met; numbers and booleans are compared by value, dates by their wall-clock
// day and time; Null is the blank item.
//
// A field of a large result may hold as many items as rows, so the items are kept compactly: per
// item its kind and eight bytes (a number's bits, a date's day and time, or where its text lies),
// the texts in blocks of their own (one byte a character where Latin-1 holds them), and a table of
// item numbers with their kinds and 32 bits of their hashes for the look-up (open addressing), so
// that a look-up reads an item only when its hash matches and the table grows without hashing
// texts again: about 25 bytes per item beside its text. Nothing is held per row.
//
// A look-up goes in three steps, so that a record's fields can take each step together and their
// memory reads overlap instead of waiting one after the other: start() finds where the value's
// hash points and asks for that memory, follow() asks for the item found there, finish() compares
// and answers the item, adding it when the value is new.
#include "platform/xlsx/CellValue.h"

#include <QDate>
#include <QLatin1StringView>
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

    // The most items a field holds.
    static constexpr int kMaxItems = (1 << 29) - 1;

    struct Lookup {
        CellKind kind = CellKind::Empty;
        quint64 value = 0;  // bits or day and time; a text is the cell's
        QStringView text;
        quint32 hash = 0;
        size_t at = 0;  // the first slot to look at
    };
    // The item of a cell, added when it is new: start, follow and finish in turn with one Lookup.
    // Fails (-1) only beyond kMaxItems.
    void start(const CellValue& cell, Lookup& lookup);
    void follow(const Lookup& lookup) const;
    int finish(const Lookup& lookup);
    int itemOf(const CellValue& cell)
    {
        Lookup lookup;
        start(cell, lookup);
        return finish(lookup);
    }

    // Room for `items` items at once; only while there are none.
    void reserve(qint64 items);

    int size() const { return int(kinds_.size()); }
    CellKind kind(int item) const { return CellKind(kinds_[size_t(item)]); }
    double number(int item) const;  // Number and Boolean (0 or 1)
    // Text: as first met, held in Latin-1 or in UTF-16.
    struct Text {
        QLatin1StringView latin1;
        QStringView utf16;
        bool wide;
    };
    Text text(int item) const;
    std::pair<QDate, QTime> date(int item) const { return dateOf(values_[size_t(item)]); }

    // What a cell is compared by: a number's or boolean's bits, a date's day and time (0 for text
    // and Null), and the date that value stands for.
    static quint64 valueOf(const CellValue& cell);
    static std::pair<QDate, QTime> dateOf(quint64 value);

    // What the items hold, for the flags of the field's shared items; a field written without
    // shared items notes each of its values the same way.
    struct Summary {
        bool blank = false;
        bool integersOnly = true;  // every number is an integer
        bool longText = false;     // a text is longer than 255 characters
        int numbers = 0, dates = 0, texts = 0, booleans = 0;
        double minNumber = 0, maxNumber = 0;
        quint64 minDate = 0, maxDate = 0;  // valueOf() the first and last date, when dates > 0
        // kind and valueOf() of a value; textLength for a text.
        void note(CellKind kind, quint64 value, qsizetype textLength);
    };
    const Summary& summary() const { return summary_; }

private:
    static quint64 hashOf(CellKind kind, quint64 value, const Text& text);
    bool same(int item, const Lookup& lookup) const;
    quint64 storeText(QStringView text);
    void grow();

    std::vector<quint8> kinds_;
    std::vector<quint64> values_;  // see kind(): bits, day and time, or where the text lies
    std::vector<std::unique_ptr<char[]>> textBlocks_;
    size_t textUsed_ = 0;  // bytes used in the last block
    // hash << 32 | (item + 1) << 3 | kind, 0 when free; a power of two long, at most 2^30, so the
    // hash's 32 bits give the slot.
    std::vector<quint64> slots_;
    Summary summary_;
};

}  // namespace tvl::xlsx
