#pragma once
// How a row writer writes whole rows (RowWriter::writeRow): the common cells of a
// query (a whole number in a numeric or Boolean field, a double in a double field, a text in a text
// field, bytes in a binary field, an ISO date text in a date field) go straight into their columns' slots and Null bits
// (RecordsetStore::cellPlace), without a setter, a look-up of the column or a test of the slot's
// width. The places are kept from row to row for the row ids [first, end) they all hold. A field
// without a place, and a cell its place does not take, goes through the setters; the field's place
// is then looked up again (the setter may have made its column or widened its slots).
//
// For the providers that read their rows cell by cell: writeRow is a template, so that reading a
// cell from the engine and writing it make one loop without an array of cells in between.
#include "Recordset.h"
#include "RecordsetStore.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace tvl {

namespace detail {
// Lenient rows keep a Boolean field's numbers other than 0 and 1 (or -1, which stored recordsets
// use for True) as they came.
inline bool isBoolNumber(double v) { return v == 0 || v == 1 || v == -1; }
}  // namespace detail

struct Recordset::RowWriter::Places {
    // What a field's place takes.
    enum class Fast : quint8 { None, Int32, Int64, Double, Bool, Text, Binary, Date, Decimal };
    struct Field {
        RecordsetStore::CellPlace place;
        Fast fast = Fast::None;
        bool anyInteger = false;        // Int32, Int64: the field takes every whole number its slots take
        int type = 0;                   // Int32, Int64: the field's type, whose range is checked otherwise
        Cell::Type bytes = Cell::Text;  // Text, Binary: the cells it takes (a text field texts, a binary field blobs)
    };
    std::vector<Field> fields;
    qint64 first = 0;
    qint64 end = 0;
    size_t columns = 0;  // the store's columns when the places were looked up

    static Fast fastOf(const RecordsetStore& store, int c, quint8 width);
    // Looks the place of field c up again for the row.
    void refreshField(RecordsetStore& store, int c, qint64 row);
    // Looks every place up for the row.
    void refresh(RecordsetStore& store, qint64 row);

    template <class T>
    static void put(const Field& f, qint64 row, T v)
    {
        std::memcpy(f.place.cells + size_t(row - f.place.first) * sizeof(T), &v, sizeof(T));
    }
    // The row being written: its id, and its Null bit (cleared in word `word` by `keep`).
    struct Row {
        qint64 id;
        size_t word;
        quint64 keep;
        bool lenient;
        explicit Row(qint64 r, bool lenientRow)
            : id(r), word(size_t(r >> 6)), keep(~(quint64(1) << (r & 63))), lenient(lenientRow)
        {}
    };
    // Bytes into the arena, their handle into the cell's slot (widened where it does not fit).
    Q_ALWAYS_INLINE bool putBytes(RecordsetStore& store, int c, const Field& f, const Row& row, const char* bytes,
                                  size_t length)
    {
        const quint64 handle = store.addBytes(bytes, length);
        if (f.place.width == 8) {
            put(f, row.id, handle);
        } else if (detail::SlotArray::handleFits(handle)) {
            put(f, row.id, detail::SlotArray::narrowHandle(handle));
        } else {  // beyond the handles that fit 4 bytes: the slots are widened
            store.setHandle(c, row.id, handle);
            refreshField(store, c, row.id);
            return true;
        }
        f.place.nulls[row.word] &= row.keep;
        return true;
    }
    // Writes cell c of the row in place; false when its place does not take it. Inlined into the
    // row's loop: a call per cell costs as much as the write.
    Q_ALWAYS_INLINE bool write(RecordsetStore& store, int c, const Row& row, const Cell& cell)
    {
        const Field& f = fields[size_t(c)];
        switch (f.fast) {
        case Fast::None: return false;
        case Fast::Int32:
            if (cell.type != Cell::Int || qint64(qint32(cell.i)) != cell.i ||
                !(f.anyInteger || detail::fitsIntegerType(f.type, cell.i)))
                return false;
            put(f, row.id, qint32(cell.i));
            break;
        case Fast::Int64:
            if (cell.type != Cell::Int || !(f.anyInteger || detail::fitsIntegerType(f.type, cell.i))) return false;
            put(f, row.id, cell.i);
            break;
        case Fast::Double:
            if (cell.type == Cell::Double)
                put(f, row.id, cell.d);
            else if (cell.type == Cell::Int)
                put(f, row.id, double(cell.i));
            else
                return false;
            break;
        case Fast::Bool:
            if (cell.type != Cell::Int || (row.lenient && !detail::isBoolNumber(double(cell.i)))) return false;
            put(f, row.id, quint8(cell.i != 0));
            break;
        case Fast::Decimal: {
            // A whole number or a double in its own form (the tag and its 8 bytes); a text through
            // the setters, which keep an exact decimal's digits.
            char tagged[9];
            if (cell.type == Cell::Int)
                tagged[0] = RecordsetStore::kDecimalInt;
            else if (cell.type == Cell::Double)
                tagged[0] = RecordsetStore::kDecimalDouble;
            else
                return false;
            std::memcpy(tagged + 1, &cell.i, 8);  // the union's 8 bytes: the integer or the double
            return putBytes(store, c, f, row, tagged, sizeof tagged);
        }
        case Fast::Text:
        case Fast::Binary: {
            if (cell.type != f.bytes) return false;
            return putBytes(store, c, f, row, cell.bytes, size_t(std::max(cell.length, 0)));
        }
        case Fast::Date: {
            qint64 ms = 0;
            if (cell.type != Cell::Text ||
                !detail::parseIsoDate(std::string_view(cell.bytes, size_t(std::max(cell.length, 0))), &ms))
                return false;
            put(f, row.id, ms);
            break;
        }
        }
        f.place.nulls[row.word] &= row.keep;
        return true;
    }
};

inline void Recordset::RowWriter::prepare()
{
    if (prepared_) return;
    store_->prepareRow();
    row_ = store_->rowCount();
    prepared_ = true;
}

template <class CellOf>
Status Recordset::RowWriter::writeRow(int count, const CellOf& cellOf)
{
    prepare();  // every cell Null until written
    // The writer's members are read once: the compiler cannot tell they are not among the bytes
    // written in place.
    RecordsetStore& store = *store_;
    Places& places = places_ ? *places_ : newPlaces(row_);
    if (row_ < places.first || row_ >= places.end) places.refresh(store, row_);
    const Places::Row row(row_, lenient_);
    const int n = std::min(count, store.fieldCount());
    for (int c = 0; c < n; ++c) {
        const Cell cell = cellOf(c);
        if (cell.type == Cell::Null || places.write(store, c, row, cell)) continue;
        const Cell slow = cell;  // a copy for the setters, so that `cell` can stay in registers
        writeCell(c, slow);
        // A column made moves the others' (a Null word of a few rows is kept in the column).
        if (store.columnCount() != places.columns)
            places.refresh(store, row.id);
        else
            places.refreshField(store, c, row.id);
    }
    return endRow();
}

}  // namespace tvl
