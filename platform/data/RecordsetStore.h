#pragma once
// Row storage of a recordset, shared by a recordset and its clones.
//
// Query results and recordset files can hold millions of cells, so cells are not QVariants:
//  - every cell has an 8-byte slot in its column: integers, doubles, booleans and date/times
//    (microseconds of the wall-clock time, no time zone) sit in it directly; text, binary and
//    exact-number cells hold a handle into the byte arena, where the value is stored behind its
//    length (text as UTF-8, an exact number in the form the engine gave it);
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
#include "StoreBlocks.h"
#include "VariantCells.h"
#include "platform/runtime/FoldedIndex.h"
#include "platform/runtime/Moment.h"
#include "platform/runtime/SharedData.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tvl {

namespace detail {

// How a field's cells are stored.
// Decimal: the exact number types (NUMERIC, DECIMAL, money), whose cells keep the engine's form (see
// RecordsetStore::setDecimal).
enum class CellKind : quint8 { Int, Double, Bool, Date, Text, Binary, Variant, Decimal };
CellKind cellKindOf(int type);
bool isTextType(int type);
// Whether an integer fits the range of an integer field type.
bool fitsIntegerType(int type, qint64 v);

// Date/time values as milliseconds of their wall-clock reading (the date and time as written,
// no time zone conversion either way). A date column's cells hold microseconds of that reading.
qint64 wallMsecs(const QDateTime& dt);
qint64 wallMsecs(const QDate& date, const QTime& time);  // needs no time zone look-up
// The same from the parts of a date (years 1 to 9999) and a time, without making a QDate or a
// QTime; false when the parts are not such a date and time.
bool wallMsecs(int year, int month, int day, int hour, int minute, int second, int msec, qint64* ms);
QDateTime fromWallMsecs(qint64 ms);
// ISO 8601 text "yyyy-MM-ddTHH:mm:ss[.zzz|.zzzzzz]" of a wall-clock time in microseconds (a year
// outside 0 to 9999 in the expanded form: "-0043-03-15T12:00:00", "+10000-01-01T00:00:00", year 0
// being 1 BC), and its parse (also accepts a blank instead of the T and a date alone). The parse of
// a four-digit year is the one of a value that enters; the expanded form is read where this
// program wrote it (parseExpandedIsoDate: recordset files).
void appendIsoDate(std::string& out, qint64 us);
bool parseIsoDate(std::string_view text, qint64* us);
bool parseExpandedIsoDate(std::string_view text, qint64* us);
// Microseconds of a QDateTime's or a Moment's wall-clock reading (MomentOfMicros, Moment.h, is the
// reverse).
qint64 wallMicros(const QVariant& value);
// A time alone as SQLite writes one ("HH:MM", "HH:MM:SS", "HH:MM:SS.SSS") on the day of a time
// alone (1899-12-30), which a time field reads back as a time (dateValue).
bool parseTimeOfDay(std::string_view text, qint64* us);
// Whether a date field keeps a date's value whole rather than as a cell of microseconds: a Moment
// with an offset, infinity or 24:00:00, and a day more than 200,000 years from now.
bool keptWithItsValue(const QVariant& date);
// A date field's cell (microseconds) as its value: a QDateTime, or a QTime for a time field's time
// alone; a Moment where it has microseconds.
QVariant dateValue(int type, qint64 us);

// Converts a value to the form a field of this type holds (QString, qint64/int, double, bool,
// QDateTime, QByteArray); a Null value stays Null. Fails with 3421 when it cannot be converted.
Result<QVariant> toFieldValue(const FieldInfo& field, CellKind kind, const QVariant& value);

// A column's cells in chunks of kChunkSize slots; the first chunk grows from kFirstSize,
// doubling (copying), up to kChunkSize, the others are kChunkSize. A slot holds a 64-bit value
// (an integer, a double's bits, milliseconds, a byte-arena handle, 0 or 1) in as few bytes as its
// column allows: 1 for Booleans and for Variant columns (whose slot only says "a value"), 8 for
// doubles and dates, and 4 for integers and arena handles while every value of that chunk fits
// in 4 bytes (integers of 32 bits, handles of the arena's first 4,096 chunks); a value that does
// not fit widens its chunk to 8 bytes, once. Slots of new chunks read 0. An array of one slot keeps
// it inline, so a recordset of a hundred thousand fields and one row (the designer's criteria of
// thousands of tables) allocates nothing per field for it.
class SlotArray {
public:
    enum class Narrow : quint8 { Wide, Byte, Int32, Handle32 };
    static constexpr int kChunkBits = 16;
    static constexpr qint64 kChunkSize = qint64(1) << kChunkBits;
    static constexpr qint64 kFirstSize = 16;

    explicit SlotArray(Narrow narrow = Narrow::Wide) : narrow_(narrow) {}
    SlotArray(SlotArray&& other) noexcept : narrow_(other.narrow_) { take(other); }
    SlotArray& operator=(SlotArray&& other) noexcept
    {
        if (this != &other) {
            release();
            narrow_ = other.narrow_;
            take(other);
        }
        return *this;
    }
    ~SlotArray() { release(); }

    quint64 get(qint64 i) const
    {
        if (capacity_ <= 1) return u_.one;
        const Chunk& c = u_.chunks[size_t(i >> kChunkBits)];
        const size_t k = size_t(i & (kChunkSize - 1));
        switch (c.width) {
        case 8: {
            quint64 v;
            std::memcpy(&v, c.data.get() + k * 8, 8);
            return v;
        }
        case 4: {
            quint32 x;
            std::memcpy(&x, c.data.get() + k * 4, 4);
            return widened(x);
        }
        default: return c.data[k];
        }
    }
    void set(qint64 i, quint64 v)
    {
        if (capacity_ <= 1) {
            u_.one = v;
            return;
        }
        Chunk& c = u_.chunks[size_t(i >> kChunkBits)];
        const size_t k = size_t(i & (kChunkSize - 1));
        if (c.width == 4) {
            if (fitsNarrow(v)) {
                const quint32 x = narrowed(v);
                std::memcpy(c.data.get() + k * 4, &x, 4);
                return;
            }
            widen(c);
        }
        if (c.width == 8)
            std::memcpy(c.data.get() + k * 8, &v, 8);
        else
            c.data[k] = static_cast<unsigned char>(v);
    }
    // The chunk that holds slot i, for a fill that writes its slots in place: its bytes (`width`
    // bytes a slot, slot i at (i - first) * width) and the slots [first, end) it holds. False for an
    // array of one slot, which is kept inline. The place holds until the array grows or a value
    // that does not fit widens the chunk.
    struct Place {
        unsigned char* data = nullptr;
        qint64 first = 0;
        qint64 end = 0;
        quint8 width = 0;
    };
    bool placeOf(qint64 i, Place* place) const
    {
        if (capacity_ <= 1) return false;
        const size_t chunk = size_t(i >> kChunkBits);
        place->data = u_.chunks[chunk].data.get();
        place->width = u_.chunks[chunk].width;
        place->first = qint64(chunk) << kChunkBits;
        place->end = place->first + chunkSlots(chunk);
        return true;
    }
    // A byte-arena handle in the 4 bytes of a Handle32 slot (handles of the arena's first 4,096
    // chunks and offsets below 1 MB).
    static bool handleFits(quint64 v) { return (v >> 32) < 4096 && (v & 0xffffffffu) < (1u << 20); }
    static quint32 narrowHandle(quint64 v) { return quint32(((v >> 32) << 20) | (v & 0xfffffu)); }
    // Makes indexes 0..count-1 addressable.
    void ensure(qint64 count);
    // The capacity ensure(count) leaves an array of this capacity with (ensure(capacity) leaves a
    // new array with the same).
    static qint64 grownCapacity(qint64 capacity, qint64 count);
    qint64 capacity() const { return capacity_; }
    qint64 memoryBytes() const;

private:
    // Blocks come zeroed from the stores' blocks (StoreBlocks), whose deleter gives them back.
    struct FreeBlock : BlockRelease {
        void operator()(unsigned char* p) const { BlockRelease::operator()(p); }
    };
    struct Chunk {
        std::unique_ptr<unsigned char[], FreeBlock> data;
        quint8 width = 8;
    };
    static std::unique_ptr<unsigned char[], FreeBlock> zeroedBlock(size_t bytes);
    int startWidth() const { return narrow_ == Narrow::Wide ? 8 : narrow_ == Narrow::Byte ? 1 : 4; }
    bool fitsNarrow(quint64 v) const
    {
        if (narrow_ == Narrow::Int32) return qint64(qint32(qint64(v))) == qint64(v);
        return handleFits(v);  // a handle: chunk << 32 | offset
    }
    quint32 narrowed(quint64 v) const
    {
        if (narrow_ == Narrow::Int32) return quint32(v);
        return narrowHandle(v);
    }
    quint64 widened(quint32 x) const
    {
        if (narrow_ == Narrow::Int32) return quint64(qint64(qint32(x)));
        return (quint64(x >> 20) << 32) | (x & 0xfffffu);
    }
    void widen(Chunk& c);
    qint64 chunkSlots(size_t chunk) const { return chunk == 0 ? std::min(capacity_, kChunkSize) : kChunkSize; }
    size_t chunkCount() const
    {
        return capacity_ <= 1 ? 0 : capacity_ <= kChunkSize ? 1 : size_t(capacity_ / kChunkSize);
    }
    void take(SlotArray& other);
    void release();

    union {
        quint64 one;    // capacity_ 0 or 1: the slot itself
        Chunk* chunks;  // otherwise: chunkCount() chunks
    } u_{};
    qint64 capacity_ = 0;  // slots addressable
    Narrow narrow_;
};

// One bit per row, in words that grow as asked; new words hold the fill asked for. The first word is
// inline; more come from the stores' blocks.
class BitArray {
public:
    BitArray() = default;
    BitArray(BitArray&& other) noexcept { take(other); }
    BitArray& operator=(BitArray&& other) noexcept
    {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~BitArray() { release(); }
    bool test(qint64 r) const { return (word(r) >> (r & 63)) & 1; }
    void set(qint64 r) { word(r) |= quint64(1) << (r & 63); }
    void reset(qint64 r) { word(r) &= ~(quint64(1) << (r & 63)); }
    // The words, for a fill that clears bits in place (bit r of word r / 64); null while there
    // are none. They hold until the array grows or, while the one word is kept inline, moves.
    quint64* words() { return capacity_ > 1 ? u_.words : capacity_ == 1 ? &u_.one : nullptr; }
    // Makes `words` words addressable; new words hold `fill`.
    void resize(size_t words, quint64 fill = 0);
    qint64 memoryBytes() const { return capacity_ > 1 ? qint64(capacity_) * 8 : 0; }

private:
    quint64& word(qint64 r) { return capacity_ <= 1 ? u_.one : u_.words[size_t(r >> 6)]; }
    quint64 word(qint64 r) const { return capacity_ <= 1 ? u_.one : u_.words[size_t(r >> 6)]; }
    void take(BitArray& other);
    void release();
    union {
        quint64 one;     // capacity_ 0 or 1: the word itself
        quint64* words;  // otherwise
    } u_{};
    qint32 size_ = 0;      // words addressable
    qint32 capacity_ = 0;  // words allocated: grows by half again (to a whole block), so a growing store copies little
};

// Byte strings kept behind a varint length in chunks; a handle is chunk << 32 | offset. The first
// chunk grows from kFirstSize to kChunkSize (offsets survive the copy), the others are kChunkSize
// or, for a longer string, its size.
class ByteArena {
public:
    quint64 add(const char* bytes, size_t length)
    {
        // Most values are short and fit the current chunk: one length byte, then the bytes.
        if (length < 0x80 && !chunks_.empty()) {
            Chunk& c = chunks_.back();
            if (c.capacity - c.used > length) {
                const quint64 handle = (quint64(chunks_.size() - 1) << 32) | c.used;
                char* at = c.bytes.get() + c.used;
                at[0] = char(length);
                copySmall(at + 1, bytes, length);
                c.used += length + 1;
                return handle;
            }
        }
        return addSlow(bytes, length);
    }
    std::string_view get(quint64 handle) const;
    qint64 memoryBytes() const { return memory_; }

private:
    static constexpr size_t kChunkSize = size_t(1) << 20;
    static constexpr size_t kFirstSize = 256;
    quint64 addSlow(const char* bytes, size_t length);
    // Copies fewer than 128 bytes with plain moves: a library call for each short value costs
    // more than the copy (the library's wide-register copy also slows the code around it).
    // The tail is one more word (or half word...) ending at the last byte, overlapping what was
    // copied: never a byte read or written outside the value.
    static void copySmall(char* to, const char* from, size_t length)
    {
        if (length >= 8) {
            size_t i = 0;
            for (; i + 8 < length; i += 8) copyWord<8>(to + i, from + i);
            copyWord<8>(to + length - 8, from + length - 8);
        } else if (length >= 4) {
            copyWord<4>(to, from);
            copyWord<4>(to + length - 4, from + length - 4);
        } else if (length > 0) {
            to[0] = from[0];
            to[length / 2] = from[length / 2];
            to[length - 1] = from[length - 1];
        }
    }
    template <size_t N>
    static void copyWord(char* to, const char* from)
    {
        unsigned char w[N];
        std::memcpy(w, from, N);
        std::memcpy(to, w, N);
    }
    struct FreeBytes : BlockRelease {
        void operator()(char* p) const { BlockRelease::operator()(p); }
    };
    struct Chunk {
        std::unique_ptr<char[], FreeBytes> bytes;
        size_t used = 0;
        size_t capacity = 0;
    };
    static std::unique_ptr<char[], FreeBytes> block(size_t bytes);
    std::vector<Chunk> chunks_;
    qint64 memory_ = 0;
};

// The fields of a store. A store made with the first fields of another shares that store's list
// (the designer's UPDATE values take the first hundred thousand fields of its criteria) and
// copies what it uses of it before it adds a field of its own. A list is changed in place only
// by a store that holds it alone and has seen the last reads of every store that held it
// (SharedData.h), so stores that share it may belong to different threads.
//
// Threads: the const members (size, the fields by position, data) may be called on one list from
// several threads at once; they change nothing. A change (reserve, emplace_back, appendMany...)
// needs the list to itself: no other thread reads that list meanwhile. Copies are separate values,
// each usable on its own thread.
class FieldList {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    size_t capacity() const { return list_ ? list_->capacity() : 0; }
    const FieldInfo& operator[](size_t i) const { return (*list_)[i]; }
    const FieldInfo* data() const { return list_ ? list_->data() : nullptr; }
    void reserve(size_t n)
    {
        own();
        list_->reserve(n);
    }
    template <class... Args>
    void emplace_back(Args&&... args)
    {
        if (shared()) {  // the new list is made before the old one may go: a field may come from it
            auto mine = List::make(list_->begin(), list_->begin() + qsizetype(count_));
            mine->emplace_back(std::forward<Args>(args)...);
            list_ = std::move(mine);
        } else {
            if (!list_) list_ = List::make();
            list_->emplace_back(std::forward<Args>(args)...);
        }
        ++count_;
    }
    // Many fields at once: `add(list)` appends them to this store's own list.
    template <class Add>
    void appendMany(const Add& add)
    {
        own();
        add(*list_);
        count_ = list_->size();
    }
    // The first `count` fields of another list, shared.
    void share(const FieldList& other, size_t count)
    {
        list_ = other.list_;
        count_ = std::min(count, other.count_);
    }

private:
    // Whether the list is another store's too, or holds more than this store's fields.
    bool shared() const { return list_ && (!list_.alone() || list_->size() != count_); }
    void own()
    {
        if (!list_)
            list_ = List::make();
        else if (shared())
            list_ = List::make(list_->begin(), list_->begin() + qsizetype(count_));
    }
    using List = SharedData<std::vector<FieldInfo>>;
    List list_;
    size_t count_ = 0;
};

}  // namespace detail

class RecordsetStore {
public:
    RecordsetStore()
    {
        touch();  // the first value of its own
    }
    RecordsetStore(const RecordsetStore&) = delete;
    RecordsetStore& operator=(const RecordsetStore&) = delete;

    // ---- fields ----
    int fieldCount() const { return int(fields_.size()); }
    const FieldInfo& field(int c) const { return fields_[size_t(c)]; }
    std::span<const FieldInfo> fields() const { return {fields_.data(), fields_.size()}; }
    detail::CellKind kind(int c) const { return kinds_[size_t(c)]; }
    int fieldIndex(const QString& name) const;  // -1 when absent; without regard to case
    Status appendField(const FieldInfo& field);
    // A field per name, all of one type, size and attributes, in order; a name that is a field
    // already, or comes again, is left out (ignoring case). Returns how many were added.
    int appendFields(const QStringList& names, int type, long definedSize, int attributes);
    // The same for names the caller has made distinct from each other and from the fields here,
    // ignoring case (with such an index): none is looked up; the name index takes them in when a
    // name is first asked for.
    void appendDistinctFields(const QStringList& names, int type, long definedSize, int attributes);
    // The first `count` fields of another store, as they are there. Their names are distinct
    // already, so none is looked up when this store has no fields yet: the name index takes them
    // in when a name is first asked for (a criteria recordset of a hundred thousand fields may
    // never be asked).
    void appendFieldsOf(const RecordsetStore& other, int count);
    void reserveFields(int more);  // room for that many more fields

    // ---- rows ----
    qint64 rowCount() const { return rows_; }
    // Prepares row id rowCount() for writing with every cell Null; commitRow() makes it a row.
    void prepareRow()
    {
        // A row never written is Null throughout already (see grow).
        if (rows_ < capacity_ && rows_ != lastPrepared_) {
            lastPrepared_ = rows_;
            return;
        }
        prepareRowAgain();
    }
    qint64 commitRow()
    {
        touch();
        return rows_++;
    }
    bool isDeleted(qint64 r) const { return deleted_.test(r); }
    void markDeleted(qint64 r);
    quint64 deleteGeneration() const { return deleteGeneration_; }
    qint64 deletedCount() const { return deletedCount_; }
    // Changes whenever a row is added, deleted or edited; no two stores share a value, so a
    // cache keyed by it never takes another store's rows for these.
    quint64 version() const { return version_; }
    void touch()
    {
        // Values are taken from the shared counter a block at a time: a fill touches once per row.
        if (version_ == versionEnd_) takeVersions();
        ++version_;
    }

    // ---- cells ----
    // A field without a column has had no value written: Null throughout.
    bool isNull(int c, qint64 r) const { return size_t(c) >= columns_.size() || columns_[size_t(c)].nulls.test(r); }
    quint64 slot(int c, qint64 r) const { return size_t(c) < columns_.size() ? columns_[size_t(c)].cells.get(r) : 0; }
    qint64 intAt(int c, qint64 r) const { return qint64(slot(c, r)); }
    double doubleAt(int c, qint64 r) const;
    qint64 dateAt(int c, qint64 r) const { return qint64(slot(c, r)); }
    bool boolAt(int c, qint64 r) const { return slot(c, r) != 0; }
    std::string_view bytesAt(int c, qint64 r) const { return arena_.get(slot(c, r)); }
    const QVariant& variantAt(int c, qint64 r) const { return columns_[size_t(c)].extra->variants[r]; }

    void setNull(int c, qint64 r);
    void setInt(int c, qint64 r, qint64 v) { setSlot(c, r, quint64(v)); }
    void setDouble(int c, qint64 r, double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        setSlot(c, r, bits);
    }
    void setBool(int c, qint64 r, bool v) { setSlot(c, r, v ? 1 : 0); }
    void setDate(int c, qint64 r, qint64 us) { setSlot(c, r, quint64(us)); }
    void setBytes(int c, qint64 r, const char* bytes, size_t length) { setSlot(c, r, arena_.add(bytes, length)); }
    void setVariant(int c, qint64 r, const QVariant& v);

    // Decimal columns: a cell keeps the form the engine gave (a whole number stays whole, a double
    // a double, an exact decimal every digit), in the byte arena behind a tag: 'i' and the 8 bytes
    // of a whole number, 'r' and the 8 bytes of a double, 'd' and the text of a Decimal.
    static constexpr char kDecimalInt = 'i', kDecimalDouble = 'r', kDecimalText = 'd';
    void setDecimalInt(int c, qint64 r, qint64 v) { setDecimal(c, r, kDecimalInt, &v, sizeof v); }
    void setDecimalDouble(int c, qint64 r, double v) { setDecimal(c, r, kDecimalDouble, &v, sizeof v); }
    void setDecimalText(int c, qint64 r, std::string_view canonical)
    {
        setDecimal(c, r, kDecimalText, canonical.data(), canonical.size());
    }
    void setDecimal(int c, qint64 r, char tag, const void* bytes, size_t length)
    {
        char buffer[64];
        if (length + 1 > sizeof buffer) {
            std::string big(1, tag);
            big.append(static_cast<const char*>(bytes), length);
            setBytes(c, r, big.data(), big.size());
            return;
        }
        buffer[0] = tag;
        std::memcpy(buffer + 1, bytes, length);
        setBytes(c, r, buffer, length + 1);
    }
    // The cell as its QVariant: qlonglong, double or Decimal.
    QVariant decimalAt(int c, qint64 r) const;
    // The cell's exact text (a double's shortest).
    void decimalText(int c, qint64 r, std::string& out) const;

    // ---- cells written in place by a fill ----
    // Where the cells of field c are for row ids around r: slots and Null bits that a fill writes
    // directly (a cell written there must have its Null bit cleared). Row ids [first, end) share the
    // place, until the store grows, a column is made (columnCount() changes) or a cell of the field
    // is written through the setters above. False when the field's cells are not written that way:
    // no column yet, a column of one row, or one that keeps Variant values or values as they came
    // (setRaw).
    struct CellPlace {
        unsigned char* cells = nullptr;
        quint64* nulls = nullptr;
        qint64 first = 0;
        qint64 end = 0;
        quint8 width = 0;
    };
    bool cellPlace(int c, qint64 r, CellPlace* place)
    {
        if (size_t(c) >= columns_.size()) return false;
        Column& col = columns_[size_t(c)];
        detail::SlotArray::Place run;
        if (col.extra || !col.cells.placeOf(r, &run) || !(place->nulls = col.nulls.words())) return false;
        place->cells = run.data;
        place->first = run.first;
        place->end = run.end;
        place->width = run.width;
        return true;
    }
    // The fields that have their column (see Column).
    size_t columnCount() const { return columns_.size(); }
    // Bytes added to the arena: the handle a text or binary slot holds, and the slot set to it.
    quint64 addBytes(const char* bytes, size_t length) { return arena_.add(bytes, length); }
    void setHandle(int c, qint64 r, quint64 handle) { setSlot(c, r, handle); }

    // Cells kept as they came because they do not fit the field's type (see the top); the cell is
    // not Null and its slot is unused. Variant columns hold any value, so they never have such
    // cells, and Text columns only bytes (a blob that is no text; its slot holds the same bytes).
    // Writing the cell in any other way drops the kept value.
    void setRaw(int c, qint64 r, const QVariant& v);
    bool hasRaw(int c) const
    {
        if (size_t(c) >= columns_.size()) return false;
        const Column& col = columns_[size_t(c)];
        return col.extra && !col.extra->raw.empty();
    }
    const QVariant* rawAt(int c, qint64 r) const
    {
        if (size_t(c) >= columns_.size()) return nullptr;
        const Column& col = columns_[size_t(c)];
        if (!col.extra || col.extra->raw.empty()) return nullptr;
        const auto it = col.extra->raw.find(r);
        return it == col.extra->raw.end() ? nullptr : &it->second;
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
    // Kept small: the designer's criteria recordsets have a field for every field of the
    // selected tables (a hundred thousand of them with thousands of tables).
    struct ColumnExtra {
        detail::VariantCells variants;             // Variant columns only, by row id
        std::unordered_map<qint64, QVariant> raw;  // row id -> value that does not fit the type
    };
    // A field's cells; made when a value is first written into the field or a field after it (a
    // recordset of a hundred thousand fields and a row of Nulls makes none).
    struct Column {
        explicit Column(detail::CellKind k);
        detail::SlotArray cells;
        detail::BitArray nulls;  // bit set: Null
        // Made for a Variant column, and for another by its first value kept as it came.
        std::unique_ptr<ColumnExtra> extra;
    };
    // Columns for the first `count` fields, those made now Null in every row there is room for.
    void makeColumns(size_t count);
    Column& column(int c)
    {
        if (size_t(c) >= columns_.size()) makeColumns(size_t(c) + 1);
        return columns_[size_t(c)];
    }
    const QString& nameAt(int i) const { return fields_[size_t(i)].name; }
    // Takes the fields not indexed yet into the name index.
    void indexNames() const;
    bool indexed() const { return indexed_.load(std::memory_order_acquire) == fields_.size(); }
    void setSlot(int c, qint64 r, quint64 v)
    {
        Column& col = column(c);
        col.cells.set(r, v);
        col.nulls.reset(r);
        if (col.extra) col.extra->raw.erase(r);
    }

    // Declared first, so ended last: once the columns and the arena have given their blocks back,
    // what the process keeps of them is trimmed to its bound.
    struct TrimBlocks {
        TrimBlocks() = default;
        TrimBlocks(const TrimBlocks&) = delete;
        TrimBlocks& operator=(const TrimBlocks&) = delete;
        ~TrimBlocks() { detail::StoreBlocks::trim(); }
    };
    TrimBlocks trimBlocks_;
    detail::FieldList fields_;
    std::vector<detail::CellKind> kinds_;  // by field
    std::vector<Column> columns_;          // by field, up to the last field written
    // Field name (ignoring case) -> index, of the first indexed_ fields; the others are taken in
    // at the first look-up (under the lock: clones on other threads may look up at once).
    mutable FoldedIndex byName_;
    mutable std::atomic<size_t> indexed_{0};
    mutable std::mutex indexing_;
    detail::ByteArena arena_;
    qint64 rows_ = 0;
    qint64 lastPrepared_ = -1;  // the row id prepareRow() last prepared
    void grow(qint64 rows);     // makes room for row ids below `rows` in every column
    void prepareRowAgain();     // prepareRow for a row beyond the room or prepared before
    detail::BitArray deleted_;
    qint64 capacity_ = 0;  // row ids every column can hold
    qint64 deletedCount_ = 0;
    quint64 deleteGeneration_ = 0;
    void takeVersions();
    quint64 version_ = 0;
    quint64 versionEnd_ = 0;  // the last value of the block taken
};

}  // namespace tvl
