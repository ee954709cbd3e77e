/*
 * Writes the three pivot parts as XML text. The constructor gives each field an empty PivotItems,
 * and sample() feeds it up to kSampleRecords records so that distinct values can be counted.
 * settle() runs once, from recordsHead() or from the first appendRecord() or appendDefinition().
 * It marks the nearly-all-distinct, text-free fields as written inline and gives every other field
 * a fresh PivotItems that numbers items from the first record. Each appendRecord() then runs the
 * three-step look-up across all fields at once. appendDefinition() must come after the last
 * record, because it writes the items those records collected and the record count.
 */
#include "platform/xlsx/PivotCache.h"

#include "platform/runtime/Errors.h"
#include "platform/xlsx/PivotItems.h"
#include "platform/xlsx/XmlText.h"

#include <QSet>

#include <charconv>
#include <cmath>
#include <cstring>

namespace tvl::xlsx {

namespace {

// The file format version the parts are written for: the pivot table opens for editing in every
// spreadsheet version that reads .xlsx.
constexpr const char* kVersions = " createdVersion=\"3\" refreshedVersion=\"3\" minRefreshableVersion=\"3\"";

void attribute(std::string& out, const char* name, QStringView value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendXmlText(out, value, true);
    out += '"';
}

// Writes whichever view the item holds, Latin-1 or UTF-16, so a stored text is escaped straight
// from its block without being turned into a QString.
void attribute(std::string& out, const char* name, const PivotItems::Text& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    if (value.wide)
        appendXmlText(out, value.utf16, true);
    else
        appendXmlText(out, value.latin1, true);
    out += '"';
}

void numberAttribute(std::string& out, const char* name, double value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendXmlNumber(out, value);
    out += '"';
}

// Names are compared case-folded, so "Total" and "total" count as the same name. A suffixed name
// is checked against every name taken so far, including the suffixed ones.
QStringList distinctNames(const QStringList& names)
{
    QStringList out;
    QSet<QString> taken;
    for (int i = 0; i < names.size(); ++i) {
        const QString base = names[i].isEmpty() ? QStringLiteral("Column%1").arg(i + 1) : names[i];
        QString name = base;
        // Example: {"Total", "", "total", "Column2"} gives "Total", "Column2" (from the empty
        // name), "total2" and, because "Column2" is already taken, "Column22".
        for (int n = 2; taken.contains(name.toCaseFolded()); ++n) name = base + QString::number(n);
        taken.insert(name.toCaseFolded());
        out << name;
    }
    return out;
}

void dateAttribute(std::string& out, const char* name, const std::pair<QDate, QTime>& date)
{
    // Digits and punctuation: nothing to escape.
    char text[32];
    // isoDateChars fills the 32-byte buffer and returns how many characters it wrote.
    const size_t length = isoDateChars(date.first, date.second, text);
    out += ' ';
    out += name;
    out += "=\"";
    out.append(text, length);
    out += '"';
}

}  // namespace

PivotCacheBuilder::PivotCacheBuilder(const QStringList& fieldNames) : names_(distinctNames(fieldNames))
{
    // Sized from fieldNames, which has the same length as names_. Each field's PivotItems collects
    // only the sample until settle() replaces it.
    fields_.resize(size_t(fieldNames.size()));
    for (Field& field : fields_) field.items = std::make_unique<PivotItems>();
}

void PivotCacheBuilder::sample(const std::vector<CellValue>& cells)
{
    // Sampling stops for good once the fields are settled or 1024 records have been shown; later
    // calls do nothing.
    if (settled_ || sampled_ >= kSampleRecords) return;
    for (size_t c = 0; c < fields_.size(); ++c) (void)fields_[c].items->itemOf(cells[c]);
    ++sampled_;
}

void PivotCacheBuilder::settle(qint64 records)
{
    if (settled_) return;
    settled_ = true;
    for (Field& field : fields_) {
        const PivotItems& seen = *field.items;
        // A field counts as distinct when at least 256 records were sampled and its items number
        // at least seven eighths of them. Example: with 1024 sampled, 900 items gives 7200 ≥ 7168,
        // so it is distinct; 890 items gives 7120, so it keeps shared items. The summary counts
        // items, so texts == 0 means no text was sampled.
        const bool distinct = sampled_ >= kFewestSampled && qint64(seen.size()) * 8 >= qint64(sampled_) * 7;
        // Texts keep their shared items: spreadsheets share every text of a cache.
        field.writtenInline = distinct && seen.summary().texts == 0;
        // The records number their items afresh, in the order they first occur; a field of
        // nearly all distinct texts gets room for as many items as records at once, rather than
        // growing (and clearing fresh memory) step by step.
        field.items = field.writtenInline ? nullptr : std::make_unique<PivotItems>();
        // Only recordsHead passes a known count. The -1 from appendRecord or appendDefinition
        // settles the fields without reserving room.
        if (field.items && distinct && records > 0) field.items->reserve(records);
    }
}

PivotCacheBuilder::~PivotCacheBuilder() = default;

std::string PivotCacheBuilder::recordsHead(qint64 count)
{
    // The count reaches settle() here, so a field that keeps shared items can reserve room for
    // that many items.
    settle(count);
    std::string out;
    appendSheetPartStart(out, "pivotCacheRecords", true);
    out += " count=\"" + std::to_string(count) + "\">";
    return out;
}

std::string PivotCacheBuilder::recordsTail() { return "</pivotCacheRecords>"; }

void PivotCacheBuilder::appendInlineValue(std::string& out, const CellValue& cell, PivotItems::Summary& summary)
{
    // An inline field has no PivotItems to summarise it, so every value is noted in inlineSummary.
    // The shared-items flags then describe all records, not just the sample.
    const quint64 value = PivotItems::valueOf(cell);
    summary.note(cell.kind, value, cell.text.size());
    switch (cell.kind) {
    case CellKind::Empty: out += "<m/>"; break;
    case CellKind::Number:
        out += "<n";
        numberAttribute(out, "v", cell.number == 0 ? 0.0 : cell.number);  // -0 is 0, as an item is
        out += "/>";
        break;
    case CellKind::Boolean: out += cell.number != 0 ? "<b v=\"1\"/>" : "<b v=\"0\"/>"; break;
    case CellKind::Date:
        out += "<d";
        dateAttribute(out, "v", PivotItems::dateOf(value));
        out += "/>";
        break;
    case CellKind::Text:
        out += "<s";
        attribute(out, "v", QStringView(cell.text));
        out += "/>";
        break;
    }
}

Status PivotCacheBuilder::appendRecord(const std::vector<CellValue>& cells, std::string& out)
{
    // Settles with an unknown count when recordsHead was not called first; it does nothing once
    // settled.
    settle(-1);
    // The fields' look-ups step by step together, so that their reads of memory overlap.
    const size_t n = fields_.size();
    // Sized once and reused, so a record allocates nothing for its look-ups.
    lookups_.resize(n);
    // Fields written inline have no items and take no part in the look-up steps.
    for (size_t c = 0; c < n; ++c)
        if (fields_[c].items) fields_[c].items->start(cells[c], lookups_[c]);
    for (size_t c = 0; c < n; ++c)
        if (fields_[c].items) fields_[c].items->follow(lookups_[c]);
    out += "<r>";
    for (size_t c = 0; c < n; ++c) {
        Field& field = fields_[c];
        if (field.writtenInline) {
            appendInlineValue(out, cells[c], field.inlineSummary);
            continue;
        }
        // -1 only when the field already holds kMaxItems items.
        const int item = field.items->finish(lookups_[c]);
        if (item < 0)
            return errors::invalidCall(QStringLiteral("Export"),
                                       QStringLiteral("The field \"%1\" has more distinct values than a pivot cache "
                                                      "holds (%2).")
                                           .arg(names_[qsizetype(c)])
                                           .arg(PivotItems::kMaxItems));
        char number[16];
        // An item is below 2^29, at most nine digits, so 16 characters always suffice.
        const auto end = std::to_chars(number, number + sizeof number, item).ptr;
        out += "<x v=\"";
        out.append(number, end);
        out += "\"/>";
    }
    out += "</r>";
    // Counted for recordCount in the definition.
    ++records_;
    return {};
}

namespace {

// The attributes of a field's shared items: only the flags that differ from their defaults (text
// and blank allowed, nothing else), and the range of its numbers and dates.
void appendSharedItemsFlags(std::string& out, const PivotItems::Summary& f)
{
    const bool blank = f.blank;
    // Counts the kinds present besides blanks. Example: a field of the integers 1 to 5 with no
    // blanks gets containsSemiMixedTypes="0", containsString="0", containsNumber="1",
    // containsInteger="1", minValue="1" and maxValue="5".
    const int kinds = (f.texts > 0) + (f.numbers > 0) + (f.dates > 0) + (f.booleans > 0);
    if (f.texts == 0 && !blank) out += " containsSemiMixedTypes=\"0\"";
    // Set only when dates are the field's one kind.
    if (f.dates > 0 && kinds == 1) out += " containsNonDate=\"0\"";
    if (f.dates > 0) out += " containsDate=\"1\"";
    if (f.texts == 0) out += " containsString=\"0\"";
    if (blank) out += " containsBlank=\"1\"";
    if (kinds > 1) out += " containsMixedTypes=\"1\"";
    if (f.numbers > 0) {
        out += " containsNumber=\"1\"";
        if (f.integersOnly) out += " containsInteger=\"1\"";
        numberAttribute(out, "minValue", f.minNumber);
        numberAttribute(out, "maxValue", f.maxNumber);
    }
    if (f.dates > 0) {
        dateAttribute(out, "minDate", PivotItems::dateOf(f.minDate));
        dateAttribute(out, "maxDate", PivotItems::dateOf(f.maxDate));
    }
    if (f.longText) out += " longText=\"1\"";
}

// One shared item.
void appendSharedItem(std::string& out, const PivotItems& items, int item)
{
    // Writes the item from what PivotItems stored, so a text keeps the letter case it was first
    // met in.
    switch (items.kind(item)) {
    case CellKind::Empty: out += "<m/>"; break;
    case CellKind::Number:
        out += "<n";
        numberAttribute(out, "v", items.number(item));
        out += "/>";
        break;
    case CellKind::Boolean: out += items.number(item) != 0 ? "<b v=\"1\"/>" : "<b v=\"0\"/>"; break;
    case CellKind::Date:
        out += "<d";
        dateAttribute(out, "v", items.date(item));
        out += "/>";
        break;
    case CellKind::Text:
        out += "<s";
        attribute(out, "v", items.text(item));
        out += "/>";
        break;
    }
}

}  // namespace

Status PivotCacheBuilder::appendSharedItems(std::string& out, const Field& field, const std::function<Status()>& flush)
{
    out += "<sharedItems";
    // An inline field's flags come from every record it wrote; otherwise they come from its items'
    // summary.
    appendSharedItemsFlags(out, field.writtenInline ? field.inlineSummary : field.items->summary());
    // An inline field's records hold the values themselves, so its sharedItems carries flags and
    // no items.
    if (field.writtenInline) {
        out += "/>";
        return {};
    }
    const PivotItems& items = *field.items;
    out += " count=\"" + std::to_string(items.size()) + "\">";
    for (int item = 0; item < items.size(); ++item) {
        appendSharedItem(out, items, item);
        // Runs after items 4095, 8191 and so on, so the buffer holds about 4096 items at most. An
        // empty flush function is never called.
        if (flush && item % 4096 == 4095)
            if (Status s = flush(); s.failed()) return s;
    }
    out += "</sharedItems>";
    return {};
}

Status PivotCacheBuilder::appendDefinition(std::string& out, const std::function<Status()>& flush,
                                           const QString& recordsRelId, const QString& sourceSheet,
                                           const QString& sourceRef)
{
    // Settles here too, in case no record was ever appended.
    settle(-1);
    appendSheetPartStart(out, "pivotCacheDefinition", true);
    attribute(out, "r:id", recordsRelId);
    // The rows came from no source the spreadsheet can read again: the cache is its own data.
    out += " enableRefresh=\"0\"";
    out += kVersions;
    // Uses records_, so the definition counts exactly the records appended before it.
    out += " recordCount=\"" + std::to_string(records_) + "\">";
    out += "<cacheSource type=\"worksheet\"><worksheetSource";
    attribute(out, "ref", sourceRef);
    attribute(out, "sheet", sourceSheet);
    out += "/></cacheSource>";
    out += "<cacheFields count=\"" + std::to_string(fields_.size()) + "\">";
    for (size_t c = 0; c < fields_.size(); ++c) {
        out += "<cacheField";
        attribute(out, "name", names_[qsizetype(c)]);
        out += " numFmtId=\"0\">";
        if (Status s = appendSharedItems(out, fields_[c], flush); s.failed()) return s;
        out += "</cacheField>";
        // Flushes after each field as well, so short fields do not pile up in out.
        if (flush)
            if (Status s = flush(); s.failed()) return s;
    }
    out += "</cacheFields></pivotCacheDefinition>";
    return {};
}

// Builds the table from the field list alone, with no row, column or data fields. It can therefore
// be built at any time, independent of the records.
std::string PivotCacheBuilder::pivotTable(const QString& name, int cacheId) const
{
    std::string out;
    appendSheetPartStart(out, "pivotTableDefinition", false);
    attribute(out, "name", name);
    out += " cacheId=\"" + std::to_string(cacheId) + "\"";
    out += " applyNumberFormats=\"0\" applyBorderFormats=\"0\" applyFontFormats=\"0\" applyPatternFormats=\"0\""
           " applyAlignmentFormats=\"0\" applyWidthHeightFormats=\"1\" dataCaption=\"Values\""
           " updatedVersion=\"3\" minRefreshableVersion=\"3\" useAutoFormatting=\"1\" itemPrintTitles=\"1\""
           " createdVersion=\"3\" indent=\"0\" outline=\"1\" outlineData=\"1\" multipleFieldFilters=\"0\">";
    // An empty pivot table takes the place of its drop areas: three columns, eighteen rows.
    out += "<location ref=\"A1:C18\" firstHeaderRow=\"1\" firstDataRow=\"1\" firstDataCol=\"0\"/>";
    out += "<pivotFields count=\"" + std::to_string(fields_.size()) + "\">";
    // One pivotField per cache field, in cache order, as pivotFields must match cacheFields by
    // position.
    for (size_t c = 0; c < fields_.size(); ++c) out += "<pivotField showAll=\"0\"/>";
    out += "</pivotFields>";
    out += "<pivotTableStyleInfo name=\"PivotStyleLight16\" showRowHeaders=\"1\" showColHeaders=\"1\""
           " showRowStripes=\"0\" showColStripes=\"0\" showLastColumn=\"1\"/>";
    out += "</pivotTableDefinition>";
    return out;
}

}  // namespace tvl::xlsx
