#pragma once
// Row storage of a recordset, shared by a recordset and its clones.
//
// Query results and recordset files can hold millions of cells, so cells are not QVariants:
//  - every cell has an 8-byte slot in its column: integers, doubles, booleans and date/times
//    (milliseconds of the wall-clock time, no time zone) sit in it directly; text and binary
//    cells hold a handle into the byte arena, where the value is stored behind its length
//    (text as UTF-8);
//  - a bitmap per column marks the Null cells;
//  - slots and arena grow in fixed-size chunks, so growth of a large store never copies stored
//    cells and never holds twice the space it needs; the first chunk starts small and doubles
//    (copying) up to the fixed size, because the designer keeps many recordsets of a few rows and
//    hundreds of fields;
//  - a value a query returned that does not fit its field's type (SQLite's declared types are only
//    hints: a DATETIME column may hold "31/01/2024", an INTEGER column "n/a") is kept as it came in
//    a per-column side table; such cells are rare, so typed columns pay one empty-check for them.
// Rows are never moved or removed (Delete sets a flag), so a row id is stable for the life of
// the store and views (filter, sort) are vectors of row ids.
//
// Not thread-safe; see Recordset.h for who may touch a recordset when.
#include "DataTypes.h"
#include "Recordset.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tvl {

namespace detail {

// How a field's cells are stored.
enum class CellKind : quint8 { Int, Double, Bool, Date, Text, Binary, Variant };
CellKind cellKindOf(int type);
bool isTextType(int type);
// Whether an integer fits the range of an integer field type.
bool fitsIntegerType(int type, qint64 v);

// Date/time values as milliseconds of their wall-clock reading (the date and time as written,
// no time zone conversion either way).
qint64 wallMsecs(const QDateTime& dt);
QDateTime fromWallMsecs(qint64 ms);
// ISO 8601 text "yyyy-MM-ddTHH:mm:ss[.zzz]" of a wall-clock time, and its parse (also accepts a
// blank instead of the T and a date alone).
void appendIsoDate(std::string& out, qint64 ms);
bool parseIsoDate(std::string_view text, qint64* ms);

// Converts a value to the form a field of this type holds (QString, qint64/int, double, bool,
// QDateTime, QByteArray); a Null value stays Null. Fails with 3421 when it cannot be converted.
Result<QVariant> toFieldValue(const FieldInfo& field, CellKind kind, const QVariant& value);

// Chunks of 8-byte slots: the first grows from kFirstSize to kChunkSize, the others are kChunkSize.
class SlotArray {
public:
    static constexpr int kChunkBits = 16;
    static constexpr qint64 kChunkSize = qint64(1) << kChunkBits;
    static constexpr qint64 kFirstSize = 16;
    quint64& operator[](qint64 i) { return chunks_[size_t(i >> kChunkBits)][i & (kChunkSize - 1)]; }
    quint64 operator[](qint64 i) const { return chunks_[size_t(i >> kChunkBits)][i & (kChunkSize - 1)]; }
    void ensure(qint64 count);  // makes indexes 0..count-1 addressable
    qint64 memoryBytes() const { return capacity_ * 8; }

private:
    std::vector<std::unique_ptr<quint64[]>> chunks_;
    qint64 capacity_ = 0;  // slots addressable
};

// Byte strings kept behind a varint length in chunks; a handle is chunk << 32 | offset. The first
// chunk grows from kFirstSize to kChunkSize (offsets survive the copy), the others are kChunkSize
// or, for a longer string, its size.
class ByteArena {
public:
    quint64 add(const char* bytes, size_t length);
    std::string_view get(quint64 handle) const;
    qint64 memoryBytes() const { return memory_; }

private:
    static constexpr size_t kChunkSize = size_t(1) << 20;
    static constexpr size_t kFirstSize = 256;
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        size_t used = 0;
        size_t capacity = 0;
    };
    std::vector<Chunk> chunks_;
    qint64 memory_ = 0;
};

}  // namespace detail

class RecordsetStore {
public:
    // ---- fields ----
    int fieldCount() const { return int(fields_.size()); }
    const FieldInfo& field(int c) const { return fields_[size_t(c)]; }
    detail::CellKind kind(int c) const { return columns_[size_t(c)].kind; }
    int fieldIndex(const QString& name) const;  // -1 when absent; without regard to case
    Status appendField(const FieldInfo& field);

    // ---- rows ----
    qint64 rowCount() const { return rows_; }
    // Prepares row id rowCount() for writing with every cell Null; commitRow() makes it a row.
    void prepareRow();
    qint64 commitRow() { return rows_++; }
    bool isDeleted(qint64 r) const { return (deleted_[size_t(r >> 6)] >> (r & 63)) & 1; }
    void markDeleted(qint64 r);
    quint64 deleteGeneration() const { return deleteGeneration_; }
    qint64 deletedCount() const { return deletedCount_; }

    // ---- cells ----
    bool isNull(int c, qint64 r) const { return (columns_[size_t(c)].nulls[size_t(r >> 6)] >> (r & 63)) & 1; }
    quint64 slot(int c, qint64 r) const { return columns_[size_t(c)].cells[r]; }
    qint64 intAt(int c, qint64 r) const { return qint64(slot(c, r)); }
    double doubleAt(int c, qint64 r) const;
    qint64 dateAt(int c, qint64 r) const { return qint64(slot(c, r)); }
    bool boolAt(int c, qint64 r) const { return slot(c, r) != 0; }
    std::string_view bytesAt(int c, qint64 r) const { return arena_.get(slot(c, r)); }
    const QVariant& variantAt(int c, qint64 r) const { return columns_[size_t(c)].variants[size_t(r)]; }

    void setNull(int c, qint64 r);
    void setInt(int c, qint64 r, qint64 v) { setSlot(c, r, quint64(v)); }
    void setDouble(int c, qint64 r, double v);
    void setBool(int c, qint64 r, bool v) { setSlot(c, r, v ? 1 : 0); }
    void setDate(int c, qint64 r, qint64 ms) { setSlot(c, r, quint64(ms)); }
    void setBytes(int c, qint64 r, const char* bytes, size_t length) { setSlot(c, r, arena_.add(bytes, length)); }
    void setVariant(int c, qint64 r, const QVariant& v);

    // Cells kept as they came because they do not fit the field's type (see the top); the cell is
    // not Null and its slot is unused. Text and Variant columns hold any value, so they never
    // have such cells. Writing the cell in any other way drops the kept value.
    void setRaw(int c, qint64 r, const QVariant& v);
    bool hasRaw(int c) const { return !columns_[size_t(c)].raw.empty(); }
    const QVariant* rawAt(int c, qint64 r) const
    {
        const Column& col = columns_[size_t(c)];
        if (col.raw.empty()) return nullptr;
        const auto it = col.raw.find(r);
        return it == col.raw.end() ? nullptr : &it->second;
    }

    // A cell as the value its field holds (see toFieldValue); Null as an invalid QVariant.
    QVariant value(int c, qint64 r) const;
    // Stores a value already converted by toFieldValue.
    void setValue(int c, qint64 r, const QVariant& fieldValue);
    // Stores UTF-8 text converted to the column's kind; false when it does not convert.
    bool setFromText(int c, qint64 r, std::string_view utf8);

    // Bytes held by the store (slots, bitmaps, arena, row flags).
    qint64 memoryBytes() const;

private:
    struct Column {
        detail::CellKind kind = detail::CellKind::Text;
        detail::SlotArray cells;
        std::vector<quint64> nulls;    // bit set: Null
        std::vector<QVariant> variants;  // Variant columns only, by row id
        std::unordered_map<qint64, QVariant> raw;  // row id -> value that does not fit the type
    };
    void setSlot(int c, qint64 r, quint64 v)
    {
        Column& col = columns_[size_t(c)];
        col.cells[r] = v;
        col.nulls[size_t(r >> 6)] &= ~(quint64(1) << (r & 63));
        if (!col.raw.empty()) col.raw.erase(r);
    }

    std::vector<FieldInfo> fields_;
    std::vector<Column> columns_;
    QHash<QString, int> byName_;  // case-folded name -> index
    detail::ByteArena arena_;
    qint64 rows_ = 0;
    std::vector<quint64> deleted_;
    qint64 deletedCount_ = 0;
    quint64 deleteGeneration_ = 0;
};

}  // namespace tvl
