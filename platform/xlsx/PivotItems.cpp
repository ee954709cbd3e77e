#include "platform/xlsx/PivotItems.h"

#include <cmath>
#include <cstring>

namespace tvl::xlsx {

namespace {

// Bytes per text block: a cell's text (kMaxCellTextLength characters, two bytes each at most)
// always fits into a fresh one, and an offset into it into 17 bits.
constexpr size_t kTextBlock = size_t(1) << 17;
static_assert(2 * size_t(kMaxCellTextLength) < kTextBlock && kMaxCellTextLength < (1 << 15));
// The longest text a shared item holds without being marked long.
constexpr int kShortTextLength = 255;

// Where a text lies: block (31 bits), byte offset (17), length (15), and whether it is held in
// UTF-16 (else Latin-1).
quint64 textRef(size_t block, size_t offset, size_t length, bool wide)
{
    return (quint64(block) << 33) | (quint64(offset) << 16) | (quint64(length) << 1) | quint64(wide);
}

quint64 bitsOf(double v)
{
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
    return (quint64(dt.date().toJulianDay()) << 32) | quint32(dt.time().msecsSinceStartOfDay());
}

bool fitsLatin1(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

}  // namespace

PivotItems::PivotItems() : slots_(64, 0) {}

PivotItems::~PivotItems() = default;

double PivotItems::number(int item) const { return doubleOf(values_[size_t(item)]); }

PivotItems::Text PivotItems::text(int item) const
{
    const quint64 v = values_[size_t(item)];
    const char* at = textBlocks_[size_t(v >> 33)].get() + ((v >> 16) & 0x1FFFF);
    const auto length = qsizetype((v >> 1) & 0x7FFF);
    if (v & 1) return {{}, QStringView(reinterpret_cast<const char16_t*>(at), length), true};
    return {QLatin1StringView(at, length), {}, false};
}

std::pair<QDate, QTime> PivotItems::date(int item) const
{
    const quint64 v = values_[size_t(item)];
    return {QDate::fromJulianDay(qint64(v >> 32)), QTime::fromMSecsSinceStartOfDay(int(v & 0xFFFFFFFF))};
}

quint64 PivotItems::hashOf(CellKind kind, quint64 value, const Text& text)
{
    if (kind != CellKind::Text) return mix(value + quint64(kind) * 0x9E3779B97F4A7C15ULL);
    return mix(text.wide ? foldedHash(text.utf16.utf16(), text.utf16.size())
                         : foldedHash(reinterpret_cast<const uchar*>(text.latin1.data()), text.latin1.size()));
}

bool PivotItems::same(int item, const Lookup& l) const
{
    if (l.kind != CellKind::Text) return values_[size_t(item)] == l.value;
    const Text mine = text(item);
    if (mine.wide) return mine.utf16.size() == l.text.size() && mine.utf16.compare(l.text, Qt::CaseInsensitive) == 0;
    return mine.latin1.size() == l.text.size() && l.text.compare(mine.latin1, Qt::CaseInsensitive) == 0;
}

quint64 PivotItems::storeText(QStringView text)
{
    const bool wide = !fitsLatin1(text);
    const size_t length = size_t(text.size());
    const size_t bytes = wide ? 2 * length : length;
    size_t at = wide ? (textUsed_ + 1) & ~size_t(1) : textUsed_;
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

void PivotItems::grow()
{
    std::vector<quint32> table(slots_.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (int item = 0; item < size(); ++item) {
        const CellKind k = kind(item);
        size_t at =
            size_t(hashOf(k, values_[size_t(item)], k == CellKind::Text ? text(item) : Text{{}, {}, false})) & mask;
        while (table[at] != 0) at = (at + 1) & mask;
        table[at] = (quint32(item + 1) << 3) | quint32(k);
    }
    slots_ = std::move(table);
}

void PivotItems::start(const CellValue& cell, Lookup& l)
{
    l.kind = cell.kind;
    l.value = 0;
    l.text = QStringView();
    switch (cell.kind) {
    case CellKind::Empty: break;
    case CellKind::Text: l.text = cell.text; break;
    case CellKind::Number:
    case CellKind::Boolean: l.value = bitsOf(cell.number); break;
    case CellKind::Date: l.value = dateKey(cell.date); break;
    }
    // Room for the one item finish() may add.
    if ((size_t(size()) + 1) * 10 > slots_.size() * 7) grow();
    l.at = size_t(hashOf(l.kind, l.value, Text{{}, l.text, true})) & (slots_.size() - 1);
    __builtin_prefetch(&slots_[l.at]);
}

void PivotItems::follow(const Lookup& l) const
{
    const quint32 slot = slots_[l.at];
    if (slot == 0 || (slot & 7) != quint32(l.kind)) return;
    const size_t item = (slot >> 3) - 1;
    __builtin_prefetch(&values_[item]);
}

int PivotItems::finish(const Lookup& l)
{
    const size_t mask = slots_.size() - 1;
    size_t at = l.at;
    for (; slots_[at] != 0; at = (at + 1) & mask) {
        const quint32 slot = slots_[at];
        if ((slot & 7) != quint32(l.kind)) continue;
        const int item = int(slot >> 3) - 1;
        if (same(item, l)) return item;
    }
    if (size() >= kMaxItems) return -1;

    const int item = size();
    quint64 value = l.value;
    Summary& s = summary_;
    switch (l.kind) {
    case CellKind::Empty: s.blank = true; break;
    case CellKind::Text:
        value = storeText(l.text);
        ++s.texts;
        if (l.text.size() > kShortTextLength) s.longText = true;
        break;
    case CellKind::Number: {
        const double number = doubleOf(value);
        if (s.numbers == 0 || number < s.minNumber) s.minNumber = number;
        if (s.numbers == 0 || number > s.maxNumber) s.maxNumber = number;
        if (std::trunc(number) != number) s.integersOnly = false;
        ++s.numbers;
        break;
    }
    case CellKind::Boolean: ++s.booleans; break;
    case CellKind::Date:
        if (s.dates == 0 || value < values_[size_t(s.minDate)]) s.minDate = item;
        if (s.dates == 0 || value > values_[size_t(s.maxDate)]) s.maxDate = item;
        ++s.dates;
        break;
    }
    kinds_.push_back(quint8(l.kind));
    values_.push_back(value);
    slots_[at] = (quint32(item + 1) << 3) | quint32(l.kind);
    return item;
}

}  // namespace tvl::xlsx
