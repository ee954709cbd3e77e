/*
 * Keeps one field's distinct values in parallel vectors indexed by item number: kinds_ holds each
 * kind, and values_ holds a number's bits, a date's key or a packed reference to its text. Texts
 * are copied into fixed blocks, one byte per character when Latin-1 holds them. slots_ is an
 * open-addressing table with linear probing; each slot holds the hash, kind and item number plus
 * one, so zero marks a free slot. start() grows the table and picks the first slot, follow()
 * prefetches, and finish() probes, compares through same() and appends a new item. A new item's
 * summary is noted once, so the summary counts distinct items.
 */
#include "platform/xlsx/PivotItems.h"

#include <cmath>
#include <cstring>

namespace tvl::xlsx {

namespace {

// Bytes per text block: a cell's text (kMaxCellTextLength characters, two bytes each at most)
// always fits into a fresh one, and an offset into it into 17 bits.
constexpr size_t kTextBlock = size_t(1) << 17;
// Checks that any cell text fits a fresh block and that its length fits the 15 bits textRef gives
// it.
static_assert(2 * size_t(kMaxCellTextLength) < kTextBlock && kMaxCellTextLength < (1 << 15));
// The longest text a shared item holds without being marked long.
constexpr int kShortTextLength = 255;

// Where a text lies: block (31 bits), byte offset (17), length (15), and whether it is held in
// UTF-16 (else Latin-1).
quint64 textRef(size_t block, size_t offset, size_t length, bool wide)
{
    // Bit 0 holds wide, bits 1 to 15 the length, bits 16 to 32 the offset, and bits 33 and up the
    // block. Example: block 2, offset 100, length 5, Latin-1 gives (2<<33)|(100<<16)|(5<<1).
    // text() unpacks it.
    return (quint64(block) << 33) | (quint64(offset) << 16) | (quint64(length) << 1) | quint64(wide);
}

quint64 bitsOf(double v)
{
    // -0 == 0 holds, so this stores +0 and both zeros get the same bits and so the same item.
    if (v == 0) v = 0;  // -0 and 0 are one value
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

double doubleOf(quint64 bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

quint64 mix(quint64 x)
{
    // Spreads every input bit over the output, so the low bits that pick a slot depend on the
    // whole value.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// A text's hash without regard to letter case, as QStringView::compare with Qt::CaseInsensitive
// compares: by the case folding of each character (a surrogate pair's as one),
// alike for a text held in Latin-1 and in UTF-16.
template <class Unit>
quint64 foldedHash(const Unit* units, qsizetype n)
{
    quint64 h = 1469598103934665603ULL;
    for (qsizetype i = 0; i < n; ++i) {
        // Latin-1 bytes and UTF-16 units both widen to the same code point, so one text hashes
        // alike in either storage.
        char32_t u = char32_t(units[i]);
        if (u < 0x80) {
            if (u >= 'A' && u <= 'Z') u += 32;  // the common case, folded at once
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(char32_t(units[i + 1]))) {
            u = QChar::toCaseFolded(QChar::surrogateToUcs4(char16_t(u), char16_t(units[i + 1])));
            ++i;
        } else {
            u = QChar::toCaseFolded(u);
        }
        h = (h ^ u) * 1099511628211ULL;
    }
    return h;
}

quint64 dateKey(const QDateTime& dt)
{
    // The Julian day goes in the high half and milliseconds in the low half. Comparing keys as
    // integers therefore orders dates by day, then time, which Summary relies on for minDate and
    // maxDate.
    return (quint64(dt.date().toJulianDay()) << 32) | quint32(dt.time().msecsSinceStartOfDay());
}

bool fitsLatin1(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

}  // namespace

// Starts at 64 slots, a power of two, so masking with size - 1 picks a slot.
PivotItems::PivotItems() : slots_(64, 0) {}

PivotItems::~PivotItems() = default;

double PivotItems::number(int item) const { return doubleOf(values_[size_t(item)]); }

PivotItems::Text PivotItems::text(int item) const
{
    const quint64 v = values_[size_t(item)];
    const char* at = textBlocks_[size_t(v >> 33)].get() + ((v >> 16) & 0x1FFFF);
    const auto length = qsizetype((v >> 1) & 0x7FFF);
    // storeText aligns UTF-16 texts to an even offset, so the char16_t view is aligned.
    if (v & 1) return {{}, QStringView(reinterpret_cast<const char16_t*>(at), length), true};
    return {QLatin1StringView(at, length), {}, false};
}

std::pair<QDate, QTime> PivotItems::dateOf(quint64 v)
{
    return {QDate::fromJulianDay(qint64(v >> 32)), QTime::fromMSecsSinceStartOfDay(int(v & 0xFFFFFFFF))};
}

quint64 PivotItems::valueOf(const CellValue& cell)
{
    switch (cell.kind) {
    case CellKind::Number:
    case CellKind::Boolean: return bitsOf(cell.number);
    case CellKind::Date: return dateKey(cell.date);
    case CellKind::Empty:
    case CellKind::Text: break;
    }
    // Empties all share value 0, so they become one blank item. Texts are told apart by their
    // text, not by this value.
    return 0;
}

void PivotItems::Summary::note(CellKind kind, quint64 value, qsizetype textLength)
{
    switch (kind) {
    case CellKind::Empty: blank = true; break;
    case CellKind::Text:
        ++texts;
        if (textLength > kShortTextLength) longText = true;
        break;
    case CellKind::Number: {
        const double number = doubleOf(value);
        // The first number sets both bounds, so the initial 0 never counts as a value.
        if (numbers == 0 || number < minNumber) minNumber = number;
        if (numbers == 0 || number > maxNumber) maxNumber = number;
        // Example: 2.5 truncates to 2.0, so the field loses containsInteger.
        if (std::trunc(number) != number) integersOnly = false;
        ++numbers;
        break;
    }
    case CellKind::Boolean: ++booleans; break;
    case CellKind::Date:
        if (dates == 0 || value < minDate) minDate = value;
        if (dates == 0 || value > maxDate) maxDate = value;
        ++dates;
        break;
    }
}

quint64 PivotItems::hashOf(CellKind kind, quint64 value, const Text& text)
{
    // The kind is mixed into the hash, so 1.0 and true, which have the same bits, hash apart.
    if (kind != CellKind::Text) return mix(value + quint64(kind) * 0x9E3779B97F4A7C15ULL);
    return mix(text.wide ? foldedHash(text.utf16.utf16(), text.utf16.size())
                         : foldedHash(reinterpret_cast<const uchar*>(text.latin1.data()), text.latin1.size()));
}

// Text units compared as they are, one a character (Latin-1) or UTF-16.
template <class A, class B>
bool sameUnits(const A* a, const B* b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (char16_t(a[i]) != char16_t(b[i])) return false;
    return true;
}

bool PivotItems::same(int item, const Lookup& l) const
{
    // finish() calls this only after the slot's tag matched, so the kinds are equal here.
    if (l.kind != CellKind::Text) return values_[size_t(item)] == l.value;
    const Text mine = text(item);
    // Most matches are the same text in the same letter case: told apart without folding.
    if (mine.wide)
        return mine.utf16.size() == l.text.size() && (sameUnits(mine.utf16.utf16(), l.text.utf16(), l.text.size()) ||
                                                      mine.utf16.compare(l.text, Qt::CaseInsensitive) == 0);
    return mine.latin1.size() == l.text.size() &&
           (sameUnits(reinterpret_cast<const uchar*>(mine.latin1.data()), l.text.utf16(), l.text.size()) ||
            l.text.compare(mine.latin1, Qt::CaseInsensitive) == 0);
}

quint64 PivotItems::storeText(QStringView text)
{
    const bool wide = !fitsLatin1(text);
    const size_t length = size_t(text.size());
    const size_t bytes = wide ? 2 * length : length;
    // Rounds up to an even offset for UTF-16: with textUsed_ = 7, the text starts at 8.
    size_t at = wide ? (textUsed_ + 1) & ~size_t(1) : textUsed_;
    // The rest of a full block is left unused. By the static_assert, a fresh block always holds
    // the text.
    if (textBlocks_.empty() || at + bytes > kTextBlock) {
        textBlocks_.push_back(std::make_unique_for_overwrite<char[]>(kTextBlock));
        at = 0;
    }
    char* to = textBlocks_.back().get() + at;
    if (wide)
        std::memcpy(to, text.utf16(), bytes);
    else
        for (QChar c : text) *to++ = char(c.unicode());
    textUsed_ = at + bytes;
    return textRef(textBlocks_.size() - 1, at, length, wide);
}

void PivotItems::reserve(qint64 items)
{
    // Refuses once items exist, because assign() empties every slot.
    if (size() > 0) return;
    const auto n = size_t(std::min<qint64>(items, kMaxItems));
    size_t length = slots_.size();
    while ((n + 1) * 10 > length * 7) length *= 2;
    slots_.assign(length, 0);
    kinds_.reserve(n);
    values_.reserve(n);
}

void PivotItems::grow()
{
    // Reinserts each slot at the position its stored 32-bit hash gives under the new mask. No text
    // is hashed again.
    std::vector<quint64> table(slots_.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (const quint64 slot : slots_) {
        if (slot == 0) continue;
        size_t at = size_t(slot >> 32) & mask;
        while (table[at] != 0) at = (at + 1) & mask;
        table[at] = slot;
    }
    slots_ = std::move(table);
}

void PivotItems::start(const CellValue& cell, Lookup& l)
{
    l.kind = cell.kind;
    l.value = valueOf(cell);
    l.text = cell.kind == CellKind::Text ? QStringView(cell.text) : QStringView();
    // Room for the one item finish() may add.
    if ((size_t(size()) + 1) * 10 > slots_.size() * 7) grow();
    l.hash = quint32(hashOf(l.kind, l.value, Text{{}, l.text, true}));
    l.at = size_t(l.hash) & (slots_.size() - 1);
    __builtin_prefetch(&slots_[l.at]);
}

namespace {

// The slot's part that tells an item: its hash and kind.
constexpr quint64 kTagMask = 0xFFFFFFFF00000007ULL;
quint64 tagOf(quint32 hash, CellKind kind) { return (quint64(hash) << 32) | quint64(kind); }

}  // namespace

void PivotItems::follow(const Lookup& l) const
{
    const quint64 slot = slots_[l.at];
    // Prefetches an item's value only when the first slot's tag matches; a miss costs nothing more
    // here.
    if ((slot & kTagMask) != tagOf(l.hash, l.kind)) return;
    __builtin_prefetch(&values_[size_t(((slot & 0xFFFFFFFF) >> 3) - 1)]);
}

int PivotItems::finish(const Lookup& l)
{
    const size_t mask = slots_.size() - 1;
    const quint64 tag = tagOf(l.hash, l.kind);
    size_t at = l.at;
    // Probes linearly until a free slot. Slots with another tag are skipped without reading any
    // item.
    for (; slots_[at] != 0; at = (at + 1) & mask) {
        const quint64 slot = slots_[at];
        if ((slot & kTagMask) != tag) continue;
        const int item = int((slot & 0xFFFFFFFF) >> 3) - 1;
        if (same(item, l)) return item;
    }
    // The item is neither stored nor counted, and the table is left unchanged.
    if (size() >= kMaxItems) return -1;

    const int item = size();
    summary_.note(l.kind, l.value, l.text.size());
    const quint64 value = l.kind == CellKind::Text ? storeText(l.text) : l.value;
    kinds_.push_back(quint8(l.kind));
    values_.push_back(value);
    // Stores item + 1 so that a used slot is never 0. The largest item, kMaxItems - 1 = 2^29 - 2,
    // gives at most 2^29 - 1, which shifted by 3 stays below 2^32 and clear of the hash.
    slots_[at] = tag | (quint64(item + 1) << 3);
    return item;
}

}  // namespace tvl::xlsx
