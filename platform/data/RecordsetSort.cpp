#include "RecordsetSort.h"

#include "CellOrder.h"
#include "DataErrors.h"
#include "FilterExpression.h"

#include <QRegularExpression>
#include <bit>
#include <cstring>
#include <optional>
#include <unordered_map>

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

double doubleOfOrderedBits(quint64 key)
{
    return std::bit_cast<double>((key >> 63) ? key & ~(quint64(1) << 63) : ~key);
}

// One sort key's values for the rows in their current order, each as its class, a 64-bit primary
// key and whether that key is the whole value: of two values of one class whose primary keys
// differ, the one with the smaller key comes first; where the keys are equal and both whole, the
// values are equal; otherwise compareTied decides. The primary key is a number's nearest double
// (ordered bits), a moment's microseconds, a text's or bytes' first eight bytes after the part
// every value shares ("Customer 1", "Customer 2"), so most comparisons touch no more than it.
class SortColumn {
public:
    SortColumn(const RecordsetStore& store, const SortKey& key, const std::vector<quint32>& rows);

    quint8 cls(quint32 i) const { return cls_[i]; }
    quint64 primary(quint32 i) const { return primary_[i]; }
    bool whole(quint32 i) const { return whole_[i]; }
    bool descending() const { return descending_; }

    // <0, 0 or >0 as position a sorts before, with or after position b; Nulls first, the key's
    // direction not applied.
    int compare(quint32 a, quint32 b) const
    {
        if (cls_[a] != cls_[b]) return threeWay(cls_[a], cls_[b]);
        if (primary_[a] != primary_[b]) return threeWay(primary_[a], primary_[b]);
        return whole_[a] && whole_[b] ? 0 : compareTied(a, b);
    }
    // The same for two values of one class with one primary key.
    int compareTied(quint32 a, quint32 b) const;

private:
    void load(size_t i, const OrderKey& key);
    void loadNumber(size_t i, const OrderNumber& number);
    void keepBytes(size_t i, std::string_view bytes);
    void computePrefixes();
    void momentsWhole();
    std::string_view bytesAt(size_t i) const { return std::string_view(bytes_).substr(offset_[i], length_[i]); }
    OrderNumber numberAt(quint32 i) const;
    Moment momentAt(quint32 i) const
    {
        return moments_.empty() ? MomentOfMicros(qint64(primary_[i] ^ (quint64(1) << 63))) : moments_[i];
    }

    bool descending_ = false;
    std::vector<quint8> cls_;
    std::vector<quint64> primary_;
    std::vector<bool> whole_;
    std::vector<quint8> form_;     // numbers: their OrderNumber::Form
    std::vector<qint64> wholes_;   // whole numbers beyond 2^53, by position (made when one comes)
    std::vector<quint64> offset_;  // texts, bytes and digits: where they are in bytes_
    std::vector<quint32> length_;
    std::string bytes_;
    std::unordered_map<quint32, Moment> kept_;  // Moment values, by position
    std::vector<Moment> moments_;               // every moment, where the column holds Moment values
};

SortColumn::SortColumn(const RecordsetStore& store, const SortKey& key, const std::vector<quint32>& rows)
    : descending_(key.descending)
{
    const size_t n = rows.size();
    cls_.resize(n);
    primary_.resize(n);
    whole_.resize(n, true);
    std::string storage;
    for (size_t i = 0; i < n; ++i) load(i, cellOrderKey(store, key.column, rows[i], storage));
    if (!offset_.empty()) computePrefixes();
    if (!kept_.empty()) momentsWhole();
}

void SortColumn::load(size_t i, const OrderKey& key)
{
    cls_[i] = quint8(key.cls);
    switch (key.cls) {
    case OrderClass::Null:
    case OrderClass::NotANumber: return;
    case OrderClass::Number: loadNumber(i, key.number); return;
    case OrderClass::Moment:
        if (key.moment) kept_.emplace(quint32(i), *key.moment);
        primary_[i] = quint64(key.micros) ^ (quint64(1) << 63);
        return;
    case OrderClass::Text:
    case OrderClass::Binary: keepBytes(i, key.bytes); return;
    }
}

void SortColumn::loadNumber(size_t i, const OrderNumber& number)
{
    if (form_.empty()) form_.resize(cls_.size());
    form_[i] = number.form;
    bool exact = false;
    primary_[i] = orderedBits(NearestDouble(number, &exact));
    whole_[i] = exact;
    if (number.form == OrderNumber::Digits) {
        keepBytes(i, number.digits);
    } else if (number.form == OrderNumber::Whole && !exact) {
        if (wholes_.empty()) wholes_.resize(cls_.size());
        wholes_[i] = number.whole;
    }
}

void SortColumn::keepBytes(size_t i, std::string_view bytes)
{
    if (offset_.empty()) {
        offset_.resize(cls_.size());
        length_.resize(cls_.size());
    }
    offset_[i] = bytes_.size();
    length_[i] = quint32(bytes.size());
    bytes_.append(bytes);
}

OrderNumber SortColumn::numberAt(quint32 i) const
{
    switch (OrderNumber::Form(form_[i])) {
    case OrderNumber::Whole:
        return OrderNumber::ofWhole(whole_[i] ? qint64(doubleOfOrderedBits(primary_[i])) : wholes_[i]);
    case OrderNumber::Real: return OrderNumber::ofReal(doubleOfOrderedBits(primary_[i]));
    case OrderNumber::Digits: break;
    }
    return OrderNumber::ofDigits(bytesAt(i));
}

int SortColumn::compareTied(quint32 a, quint32 b) const
{
    switch (OrderClass(cls_[a])) {
    case OrderClass::Number: return CompareNumbers(numberAt(a), numberAt(b));
    case OrderClass::Moment: return CompareMoments(momentAt(a), momentAt(b));
    case OrderClass::Text:
    case OrderClass::Binary: return CompareBytes(bytesAt(a), bytesAt(b));
    case OrderClass::Null:
    case OrderClass::NotANumber: break;
    }
    return 0;
}

// The texts' and bytes' primary keys: the eight bytes after the part all of them share, padded
// with zeros; whole where the value ends within them and holds no zero byte there (which the
// padding would hide).
void SortColumn::computePrefixes()
{
    const size_t n = cls_.size();
    const auto byKey = [this](size_t i) {
        return cls_[i] == quint8(OrderClass::Text) || cls_[i] == quint8(OrderClass::Binary);
    };
    std::optional<std::string_view> first;
    size_t common = 0;
    for (size_t i = 0; i < n && (!first || common); ++i) {
        if (!byKey(i)) continue;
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
    for (size_t i = 0; i < n; ++i) {
        if (!byKey(i)) continue;
        const std::string_view k = bytesAt(i);
        quint64 p = 0;
        bool zero = false;
        for (size_t b = common; b < common + 8; ++b) {
            const unsigned char ch = b < k.size() ? static_cast<unsigned char>(k[b]) : 0u;
            zero = zero || (b < k.size() && ch == 0);
            p = (p << 8) | ch;
        }
        primary_[i] = p;
        whole_[i] = k.size() <= common + 8 && !zero;
    }
}

// A column that holds Moment values (a UTC offset, or any a plain count of microseconds does not
// order) compares every moment by CompareMoments: their primary keys are made equal.
void SortColumn::momentsWhole()
{
    moments_.resize(cls_.size());
    for (size_t i = 0; i < cls_.size(); ++i) {
        if (cls_[i] != quint8(OrderClass::Moment)) continue;
        const auto it = kept_.find(quint32(i));
        moments_[i] = it != kept_.end() ? it->second : MomentOfMicros(qint64(primary_[i] ^ (quint64(1) << 63)));
        primary_[i] = 0;
        whole_[i] = false;
    }
}

}  // namespace

void sortRows(std::vector<quint32>& rows, const RecordsetStore& store, const std::vector<SortKey>& keys)
{
    if (rows.size() < 2 || keys.empty()) return;
    std::vector<SortColumn> columns;
    columns.reserve(keys.size());
    for (const SortKey& key : keys) columns.emplace_back(store, key, rows);
    // The first key's class and primary key sit in the items sorted, so that most comparisons
    // read only the item; the position last keeps ties in their order.
    struct Item {
        quint64 primary;
        quint32 pos;
        quint8 cls;
        bool whole;
    };
    const SortColumn& first = columns.front();
    std::vector<Item> items(rows.size());
    for (quint32 i = 0; i < quint32(rows.size()); ++i) items[i] = {first.primary(i), i, first.cls(i), first.whole(i)};
    const bool firstDescending = first.descending();
    std::sort(items.begin(), items.end(), [&](const Item& x, const Item& y) {
        int c = x.cls != y.cls           ? threeWay(x.cls, y.cls)
                : x.primary != y.primary ? threeWay(x.primary, y.primary)
                : x.whole && y.whole     ? 0
                                         : first.compareTied(x.pos, y.pos);
        if (c) return firstDescending ? c > 0 : c < 0;
        for (size_t k = 1; k < columns.size(); ++k)
            if ((c = columns[k].compare(x.pos, y.pos))) return columns[k].descending() ? c > 0 : c < 0;
        return x.pos < y.pos;
    });
    std::vector<quint32> sorted(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) sorted[i] = rows[items[i].pos];
    rows.swap(sorted);
}

}  // namespace tvl::detail
