#include "platform/xlsx/PivotItems.h"

#include <cmath>
#include <cstring>

namespace tvl::xlsx {

namespace {

// Characters per text block: a cell's text (kMaxCellTextLength) always fits into a fresh one.
constexpr size_t kTextBlock = size_t(1) << 16;
static_assert(kMaxCellTextLength < int(kTextBlock));
// The longest text a shared item holds without being marked long.
constexpr int kShortTextLength = 255;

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
// compares: by the case folding of each character (a surrogate pair's as one).
quint64 foldedHash(QStringView text)
{
    quint64 h = 1469598103934665603ULL;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = text[i].unicode();
        if (u < 0x80) {
            if (u >= 'A' && u <= 'Z') u += 32;  // the common case, folded at once
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            u = QChar::toCaseFolded(QChar::surrogateToUcs4(char16_t(u), text[i + 1].unicode()));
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

}  // namespace

PivotItems::PivotItems() : slots_(64, 0) {}

PivotItems::~PivotItems() = default;

double PivotItems::number(int item) const { return doubleOf(values_[size_t(item)]); }

QStringView PivotItems::text(int item) const
{
    const quint64 v = values_[size_t(item)];
    return QStringView(textBlocks_[size_t(v >> 32)].get() + ((v >> 16) & 0xFFFF), qsizetype(v & 0xFFFF));
}

std::pair<QDate, QTime> PivotItems::date(int item) const
{
    const quint64 v = values_[size_t(item)];
    return {QDate::fromJulianDay(qint64(v >> 32)), QTime::fromMSecsSinceStartOfDay(int(v & 0xFFFFFFFF))};
}

quint64 PivotItems::hashOf(CellKind kind, quint64 value, QStringView text) const
{
    return mix(kind == CellKind::Text ? foldedHash(text) : value + quint64(kind) * 0x9E3779B97F4A7C15ULL);
}

bool PivotItems::same(int item, CellKind kind, quint64 value, QStringView text) const
{
    if (kinds_[size_t(item)] != quint8(kind)) return false;
    if (kind != CellKind::Text) return values_[size_t(item)] == value;
    const QStringView mine = this->text(item);
    return mine.size() == text.size() && mine.compare(text, Qt::CaseInsensitive) == 0;
}

quint64 PivotItems::storeText(QStringView text)
{
    const size_t length = size_t(text.size());
    if (textBlocks_.empty() || textUsed_ + length > kTextBlock) {
        textBlocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(kTextBlock));
        textUsed_ = 0;
    }
    std::memcpy(textBlocks_.back().get() + textUsed_, text.utf16(), length * sizeof(char16_t));
    const quint64 ref = (quint64(textBlocks_.size() - 1) << 32) | (quint64(textUsed_) << 16) | quint64(length);
    textUsed_ += length;
    return ref;
}

void PivotItems::grow()
{
    std::vector<quint32> table(slots_.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (int item = 0; item < size(); ++item) {
        const CellKind k = kind(item);
        size_t at = size_t(hashOf(k, values_[size_t(item)], k == CellKind::Text ? text(item) : QStringView())) & mask;
        while (table[at] != 0) at = (at + 1) & mask;
        table[at] = quint32(item + 1);
    }
    slots_ = std::move(table);
}

int PivotItems::itemOf(const CellValue& cell)
{
    quint64 value = 0;
    QStringView text;
    switch (cell.kind) {
    case CellKind::Empty: break;
    case CellKind::Text: text = cell.text; break;
    case CellKind::Number:
    case CellKind::Boolean: value = bitsOf(cell.number); break;
    case CellKind::Date: value = dateKey(cell.date); break;
    }
    if ((size_t(size()) + 1) * 10 > slots_.size() * 7) grow();
    const size_t mask = slots_.size() - 1;
    size_t at = size_t(hashOf(cell.kind, value, text)) & mask;
    for (; slots_[at] != 0; at = (at + 1) & mask) {
        const int item = int(slots_[at] - 1);
        if (same(item, cell.kind, value, text)) return item;
    }

    const int item = size();
    Summary& s = summary_;
    switch (cell.kind) {
    case CellKind::Empty: s.blank = true; break;
    case CellKind::Text:
        value = storeText(text);
        ++s.texts;
        if (text.size() > kShortTextLength) s.longText = true;
        break;
    case CellKind::Number:
        if (s.numbers == 0 || cell.number < s.minNumber) s.minNumber = cell.number;
        if (s.numbers == 0 || cell.number > s.maxNumber) s.maxNumber = cell.number;
        if (std::trunc(cell.number) != cell.number) s.integersOnly = false;
        ++s.numbers;
        break;
    case CellKind::Boolean: ++s.booleans; break;
    case CellKind::Date:
        if (s.dates == 0 || value < values_[size_t(s.minDate)]) s.minDate = item;
        if (s.dates == 0 || value > values_[size_t(s.maxDate)]) s.maxDate = item;
        ++s.dates;
        break;
    }
    kinds_.push_back(quint8(cell.kind));
    values_.push_back(value);
    slots_[at] = quint32(item + 1);
    return item;
}

}  // namespace tvl::xlsx
