#include "RecordsetSort.h"

#include "CellOrder.h"
#include "DataErrors.h"
#include "FilterExpression.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <cstdlib>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <optional>
#include <utility>

namespace tvl::detail {

using namespace errors;

namespace {

// The items of a sort text, split at commas outside brackets and quotes; nullopt when a quoted
// name is not closed.
std::optional<QStringList> sortItems(const QString& text)
{
    QStringList items;
    QString current;
    QChar closer;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (!closer.isNull()) {
            if (ch == closer) {
                if (i + 1 < text.size() && text[i + 1] == closer)
                    current += ch, ++i;
                else
                    closer = QChar();
            }
        } else if (ch == QLatin1Char('[')) {
            closer = QLatin1Char(']');
        } else if (ch == QLatin1Char('"')) {
            closer = QLatin1Char('"');
        } else if (ch == QLatin1Char(',')) {
            items << current;
            current.clear();
            continue;
        }
        current += ch;
    }
    if (!closer.isNull()) return std::nullopt;
    items << current;
    return items;
}

// "Name", "Name ASC" or "Name DESC".
Result<SortKey> sortKey(QString item, const RecordsetStore& store)
{
    item = item.trimmed();
    SortKey key;
    const qsizetype blank = item.lastIndexOf(QRegularExpression(QStringLiteral("\\s")));
    if (blank > 0) {
        const QString last = item.mid(blank + 1);
        if (last.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) key.descending = true;
        if (key.descending || last.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)
            item = item.left(blank).trimmed();
    }
    if (item.isEmpty()) return badArguments("Sort", QStringLiteral("A field name is missing."));
    key.column = resolveColumn(item, store);
    if (key.column < 0) return itemNotFound("Sort", item);
    return key;
}

}  // namespace

Result<std::vector<SortKey>> parseSort(const QString& text, const RecordsetStore& store)
{
    std::vector<SortKey> keys;
    const std::optional<QStringList> items = sortItems(text);
    if (!items) return badArguments("Sort", QStringLiteral("A quoted name is not closed."));
    if (items->size() == 1 && items->front().trimmed().isEmpty()) return keys;
    for (const QString& item : *items) {
        Result<SortKey> key = sortKey(item, store);
        if (!key) return key.status();
        keys.push_back(key.value());
    }
    return keys;
}

namespace {

template <class T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A double's bits in an order that compares as the doubles do (NaN is no number here; -0 is 0).
quint64 orderedBits(double d)
{
    if (d == 0) d = 0;
    const auto bits = std::bit_cast<quint64>(d);
    return (bits >> 63) ? ~bits : bits | (quint64(1) << 63);
}

// An array for the keys of a sort of many rows, its memory asked of the system in 2 MB pages where
// it gives them (a hint): a million rows' keys in 4 KB pages are thousands of page faults, which
// on a virtual machine cost more than the sort itself. Items are not zeroed: each is written
// before it is read.
template <class T>
class LargeArray {
public:
    explicit LargeArray(size_t count) : count_(count)
    {
        static constexpr size_t kHugePage = size_t(2) << 20;
        const size_t bytes = std::max<size_t>(count, 1) * sizeof(T);
        if (bytes >= kHugePage / 8) {  // from 256 KB: at most one 2 MB page more than it needs, for a while
            const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            data_ = static_cast<T*>(std::aligned_alloc(kHugePage, rounded));
            if (!data_) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
            madvise(data_, rounded, MADV_HUGEPAGE);
#endif
        } else {
            data_ = static_cast<T*>(std::malloc(bytes));
            if (!data_) throw std::bad_alloc();
        }
    }
    ~LargeArray() { std::free(data_); }
    LargeArray(LargeArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), count_(std::exchange(other.count_, 0))
    {}
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;
    LargeArray& operator=(LargeArray&&) = delete;
    T* begin() { return data_; }
    T* end() { return data_ + count_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + count_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    size_t size() const { return count_; }

private:
    T* data_ = nullptr;
    size_t count_ = 0;
};

// A row's key by one sort column: its class, a 64-bit primary key and how far that key tells the
// value. Of two values of one class whose primary keys differ, the one with the smaller key comes
// first; where the keys are equal and both are told alike (kWhole: the key is the value; kShort:
// a decimal of at most 15 significant digits, which no other such decimal shares a double with),
// the values are equal; otherwise (kTied) the column's compareTied decides. The primary key is a
// number's nearest double (ordered bits), a moment's microseconds, a text's or bytes' first eight
// bytes after the part every value shares ("Customer 1", "Customer 2"), so most comparisons touch
// no more than the key.
enum Told : quint8 { kUntold, kWhole, kShort };
constexpr int kTied = 2;

struct SortItem {
    quint64 primary;
    quint32 pos;  // the row's position in the rows sorted
    quint8 cls;
    Told told;
};

int compareKeys(const SortItem& x, const SortItem& y)
{
    if (x.cls != y.cls) return threeWay(x.cls, y.cls);
    if (x.primary != y.primary) return threeWay(x.primary, y.primary);
    return x.told != kUntold && x.told == y.told ? 0 : kTied;
}

// One sort column's keys for the rows in their current order. Texts and bytes keep their folded
// bytes and exact decimals that their keys do not tell their digits, by which ties are decided; a
// tie of other numbers or of moments reads both cells again and compares them in the one order.
class SortColumn {
public:
    SortColumn(const RecordsetStore& store, const SortKey& key, const std::vector<quint32>& rows);

    bool descending() const { return descending_; }
    // The keys, by position; the first column hands them over to be sorted.
    LargeArray<SortItem> takeKeys() { return std::move(keys_); }
    // <0, 0 or >0 as position a sorts before, with or after position b; Nulls first, the key's
    // direction not applied (a column whose keys were not taken).
    int compare(quint32 a, quint32 b) const
    {
        const int c = compareKeys(keys_[a], keys_[b]);
        return c == kTied ? compareTied(keys_[a].cls, a, b) : c;
    }
    // The same for two values of this class with one primary key.
    int compareTied(quint8 cls, quint32 a, quint32 b) const;

private:
    SortItem keyOf(quint32 i, const OrderKey& key, const std::string& storage);
    void keepDigits(quint32 i, std::string_view digits, bool owned);
    void computePrefixes();
    std::string_view bytesAt(size_t i) const { return std::string_view(bytes_).substr(offset_[i], length_[i]); }
    static bool byBytes(quint8 cls) { return cls == quint8(OrderClass::Text) || cls == quint8(OrderClass::Binary); }

    const RecordsetStore& store_;
    int column_;
    const std::vector<quint32>& rows_;
    bool descending_ = false;
    bool momentValues_ = false;  // a moment no count orders: every moment compared by CompareMoments
    LargeArray<SortItem> keys_;
    std::optional<LargeArray<std::string_view>> digits_;  // exact decimals' digits, by position
    std::deque<std::string> ownedDigits_;                 // those not in the store (a money amount)
    std::vector<quint64> offset_;                         // texts and bytes: where they are in bytes_
    std::vector<quint32> length_;
    std::string bytes_;
};

SortColumn::SortColumn(const RecordsetStore& store, const SortKey& key, const std::vector<quint32>& rows)
    : store_(store), column_(key.column), rows_(rows), descending_(key.descending), keys_(rows.size())
{
    const size_t n = rows.size();
    std::string storage;
    for (size_t i = 0; i < n; ++i)
        keys_[i] = keyOf(quint32(i), cellOrderKey(store, key.column, rows[i], storage), storage);
    if (!offset_.empty()) computePrefixes();
    if (momentValues_) {  // their primary keys made equal, so that compareTied decides
        for (SortItem& k : keys_) {
            if (k.cls != quint8(OrderClass::Moment)) continue;
            k.primary = 0;
            k.told = kUntold;
        }
    }
}

SortItem SortColumn::keyOf(quint32 i, const OrderKey& key, const std::string& storage)
{
    SortItem item{0, i, quint8(key.cls), kWhole};
    switch (key.cls) {
    case OrderClass::Null:
    case OrderClass::NotANumber: break;
    case OrderClass::Number: {
        bool exact = false, roundTrip = false;
        item.primary = orderedBits(NearestDouble(key.number, &exact, &roundTrip));
        item.told = exact ? kWhole : roundTrip ? kShort : kUntold;
        if (key.number.form == OrderNumber::Digits && item.told == kUntold)
            keepDigits(i, key.number.digits, key.number.digits.data() == storage.data());
        break;
    }
    case OrderClass::Moment: {  // a Moment value by its instant, where a count orders it
        const std::optional<qint64> instant = key.moment ? MomentInstant(*key.moment) : key.micros;
        momentValues_ = momentValues_ || !instant;
        item.primary = quint64(instant.value_or(0)) ^ (quint64(1) << 63);
        break;
    }
    case OrderClass::Text:
    case OrderClass::Binary:  // the primary key once every text is known (computePrefixes)
        if (offset_.empty()) {
            offset_.resize(rows_.size());
            length_.resize(rows_.size());
        }
        offset_[i] = bytes_.size();
        length_[i] = quint32(key.bytes.size());
        bytes_.append(key.bytes);
        break;
    }
    return item;
}

void SortColumn::keepDigits(quint32 i, std::string_view digits, bool owned)
{
    if (!digits_) {
        digits_.emplace(rows_.size());
        std::fill(digits_->begin(), digits_->end(), std::string_view());
    }
    (*digits_)[i] = owned ? std::string_view(ownedDigits_.emplace_back(digits)) : digits;  // else in the store
}

int SortColumn::compareTied(quint8 cls, quint32 a, quint32 b) const
{
    if (byBytes(cls)) return CompareBytes(bytesAt(a), bytesAt(b));
    if (digits_ && (*digits_)[a].data() && (*digits_)[b].data())
        return CompareNumbers(OrderNumber::ofDigits((*digits_)[a]), OrderNumber::ofDigits((*digits_)[b]));
    thread_local std::string x, y;
    return CompareOrderKeys(cellOrderKey(store_, column_, rows_[a], x), cellOrderKey(store_, column_, rows_[b], y));
}

// The texts' and bytes' primary keys: the eight bytes after the part all of them share, padded
// with zeros; whole where the value ends within them and holds no zero byte there (which the
// padding would hide).
void SortColumn::computePrefixes()
{
    std::optional<std::string_view> first;
    size_t common = 0;
    for (size_t i = 0; i < keys_.size() && (!first || common); ++i) {
        if (!byBytes(keys_[i].cls)) continue;
        const std::string_view k = bytesAt(i);
        if (!first) {
            first = k;
            common = k.size();
            continue;
        }
        size_t shared = 0;
        const size_t limit = std::min(common, k.size());
        while (shared < limit && k[shared] == (*first)[shared]) ++shared;
        common = shared;
    }
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (!byBytes(keys_[i].cls)) continue;
        const std::string_view k = bytesAt(i);
        quint64 p = 0;
        bool zero = false;
        for (size_t b = common; b < common + 8; ++b) {
            const unsigned char ch = b < k.size() ? static_cast<unsigned char>(k[b]) : 0u;
            zero = zero || (b < k.size() && ch == 0);
            p = (p << 8) | ch;
        }
        keys_[i].primary = p;
        keys_[i].told = k.size() <= common + 8 && !zero ? kWhole : kUntold;
    }
}

}  // namespace

namespace {

// Sorts items by class and primary key (descending: the reverse) and keeps the order of equal
// ones: passes of a byte each, from the primary key's lowest byte to the class, each pass left out
// where every item has the same byte there. A million rows take a few passes over their items,
// where comparing them takes some twenty.
void sortByKeys(LargeArray<SortItem>& items, bool descending)
{
    constexpr int kBytes = 9;  // the primary key's eight, then the class
    const auto byteOf = [descending](const SortItem& item, int b) -> unsigned {
        const unsigned v = b < 8 ? unsigned(item.primary >> (8 * b)) & 0xffu : item.cls;
        return descending ? 0xffu - v : v;
    };
    std::vector<std::array<size_t, 256>> counts(kBytes);
    for (const SortItem& item : items)
        for (int b = 0; b < kBytes; ++b) ++counts[size_t(b)][byteOf(item, b)];
    std::optional<LargeArray<SortItem>> moved;
    SortItem* from = items.begin();
    SortItem* to = nullptr;
    const size_t n = items.size();
    for (int b = 0; b < kBytes; ++b) {
        std::array<size_t, 256>& count = counts[size_t(b)];
        if (std::find(count.begin(), count.end(), n) != count.end()) continue;  // one byte for all
        if (!moved) moved.emplace(n);
        to = from == items.begin() ? moved->begin() : items.begin();
        size_t at = 0;
        for (size_t& c : count) at += std::exchange(c, at);
        for (size_t i = 0; i < n; ++i) to[count[byteOf(from[i], b)]++] = from[i];
        from = to;
    }
    if (from != items.begin()) std::copy(from, from + n, items.begin());
}

}  // namespace

namespace {

// Orders each run of items with one class and primary key where their values or later keys can
// change its order: by `less`, the whole comparison. A run of one value keeps its order.
template <class Less>
void orderRuns(LargeArray<SortItem>& items, const SortColumn& first, bool laterKeys, const Less& less)
{
    for (SortItem* begin = items.begin(); begin != items.end();) {
        bool told = begin->told != kUntold;
        SortItem* end = begin + 1;
        for (; end != items.end() && end->cls == begin->cls && end->primary == begin->primary; ++end)
            told = told && end->told == begin->told;
        const bool oneValue = told || std::all_of(begin + 1, end, [&](const SortItem& item) {
                                  return first.compareTied(begin->cls, begin->pos, item.pos) == 0;
                              });
        if (end - begin > 1 && (!oneValue || laterKeys)) std::sort(begin, end, less);
        begin = end;
    }
}

// The rows in the items' order; read in place where they are the row ids 0, 1, 2... (no row
// filtered out or deleted).
void placeRows(std::vector<quint32>& rows, const LargeArray<SortItem>& items)
{
    bool identity = true;
    for (size_t i = 0; i < rows.size() && identity; ++i) identity = rows[i] == i;
    if (identity) {
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = items[i].pos;
        return;
    }
    std::vector<quint32> sorted;
    sorted.reserve(rows.size());
    for (const SortItem& item : items) sorted.push_back(rows[item.pos]);
    rows.swap(sorted);
}

}  // namespace

void sortRows(std::vector<quint32>& rows, const RecordsetStore& store, const std::vector<SortKey>& keys)
{
    if (rows.size() < 2 || keys.empty()) return;
    std::vector<SortColumn> columns;
    columns.reserve(keys.size());
    for (const SortKey& key : keys) columns.emplace_back(store, key, rows);
    const SortColumn& first = columns.front();
    // By the first key's class and primary key, then within each run of equal keys by the whole
    // values, the other keys and the positions, where that can change the run's order.
    LargeArray<SortItem> items = columns.front().takeKeys();
    sortByKeys(items, first.descending());
    orderRuns(items, first, columns.size() > 1, [&](const SortItem& x, const SortItem& y) {
        int c = compareKeys(x, y);
        if (c == kTied) c = first.compareTied(x.cls, x.pos, y.pos);
        if (c) return first.descending() ? c > 0 : c < 0;
        for (size_t k = 1; k < columns.size(); ++k)
            if ((c = columns[k].compare(x.pos, y.pos))) return columns[k].descending() ? c > 0 : c < 0;
        return x.pos < y.pos;
    });
    placeRows(rows, items);
}

}  // namespace tvl::detail
