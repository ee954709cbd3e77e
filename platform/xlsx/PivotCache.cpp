#include "platform/xlsx/PivotCache.h"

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
// The longest text a shared item holds without being marked long.
constexpr int kShortTextLength = 255;

quint64 bitsOf(double v)
{
    if (v == 0) v = 0;  // -0 and 0 are one value
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

void attribute(std::string& out, const char* name, QStringView value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendXmlText(out, value, true);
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

QStringList distinctNames(const QStringList& names)
{
    QStringList out;
    QSet<QString> taken;
    for (int i = 0; i < names.size(); ++i) {
        const QString base = names[i].isEmpty() ? QStringLiteral("Column%1").arg(i + 1) : names[i];
        QString name = base;
        for (int n = 2; taken.contains(name.toCaseFolded()); ++n) name = base + QString::number(n);
        taken.insert(name.toCaseFolded());
        out << name;
    }
    return out;
}

}  // namespace

size_t PivotCacheBuilder::TextHash::operator()(int item) const
{
    size_t h = 1469598103934665603ULL;
    for (QChar c : text(item)) {
        char16_t u = c.unicode();
        if (u < 0x80)
            u = (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u;  // the common case, folded at once
        else
            u = c.toCaseFolded().unicode();
        h = (h ^ u) * 1099511628211ULL;
    }
    return h;
}

bool PivotCacheBuilder::TextEqual::operator()(int a, int b) const
{
    return text(a).compare(text(b), Qt::CaseInsensitive) == 0;
}

PivotCacheBuilder::Field::Field() : texts(1024, TextHash{{&items, &probe}}, TextEqual{{&items, &probe}}) {}

PivotCacheBuilder::PivotCacheBuilder(const QStringList& fieldNames) : names_(distinctNames(fieldNames))
{
    for (qsizetype i = 0; i < fieldNames.size(); ++i) fields_.push_back(std::make_unique<Field>());
}

std::string PivotCacheBuilder::recordsHead(qint64 count)
{
    std::string out;
    appendSheetPartStart(out, "pivotCacheRecords", true);
    out += " count=\"" + std::to_string(count) + "\">";
    return out;
}

std::string PivotCacheBuilder::recordsTail() { return "</pivotCacheRecords>"; }

int PivotCacheBuilder::itemOf(Field& f, const CellValue& cell)
{
    QHash<quint64, int>* byValue = nullptr;
    switch (cell.kind) {
    case CellKind::Empty:
        if (f.blank < 0) {
            f.blank = int(f.items.size());
            f.items.push_back({CellKind::Empty, 0, QString()});
        }
        return f.blank;
    case CellKind::Text: {
        f.probe = &cell.text;
        if (const auto it = f.texts.find(-1); it != f.texts.end()) return *it;
        const int index = int(f.items.size());
        f.items.push_back({CellKind::Text, 0, cell.text});
        f.texts.insert(index);
        ++f.textCount;
        if (cell.text.size() > kShortTextLength) f.longText = true;
        return index;
    }
    case CellKind::Number: byValue = &f.numbers; break;
    case CellKind::Date: byValue = &f.dates; break;
    case CellKind::Boolean: byValue = &f.booleans; break;
    }
    const quint64 bits = bitsOf(cell.number);
    if (const auto it = byValue->constFind(bits); it != byValue->cend()) return *it;
    const int index = int(f.items.size());
    byValue->insert(bits, index);
    if (cell.kind == CellKind::Number) {
        if (f.numberCount == 0 || cell.number < f.minNumber) f.minNumber = cell.number;
        if (f.numberCount == 0 || cell.number > f.maxNumber) f.maxNumber = cell.number;
        if (std::trunc(cell.number) != cell.number) f.integersOnly = false;
        ++f.numberCount;
        f.items.push_back({CellKind::Number, cell.number, QString()});
    } else if (cell.kind == CellKind::Date) {
        const QString iso = isoDateText(cell.date);
        if (f.dateCount == 0 || cell.number < f.minDate) {
            f.minDate = cell.number;
            f.minDateText = iso;
        }
        if (f.dateCount == 0 || cell.number > f.maxDate) {
            f.maxDate = cell.number;
            f.maxDateText = iso;
        }
        ++f.dateCount;
        f.items.push_back({CellKind::Date, cell.number, iso});
    } else {
        ++f.booleanCount;
        f.items.push_back({CellKind::Boolean, cell.number, QString()});
    }
    return index;
}

void PivotCacheBuilder::appendRecord(const std::vector<CellValue>& cells, std::string& out)
{
    out += "<r>";
    for (size_t c = 0; c < fields_.size(); ++c) {
        char number[16];
        const auto end = std::to_chars(number, number + sizeof number, itemOf(*fields_[c], cells[c])).ptr;
        out += "<x v=\"";
        out.append(number, end);
        out += "\"/>";
    }
    out += "</r>";
    ++records_;
}

void PivotCacheBuilder::appendSharedItems(std::string& out, const Field& f)
{
    const bool blank = f.blank >= 0;
    const int kinds = (f.textCount > 0) + (f.numberCount > 0) + (f.dateCount > 0) + (f.booleanCount > 0);
    out += "<sharedItems";
    // Only the flags that differ from their defaults (text and blank allowed, nothing else).
    if (f.textCount == 0 && !blank) out += " containsSemiMixedTypes=\"0\"";
    if (f.dateCount > 0 && kinds == 1) out += " containsNonDate=\"0\"";
    if (f.dateCount > 0) out += " containsDate=\"1\"";
    if (f.textCount == 0) out += " containsString=\"0\"";
    if (blank) out += " containsBlank=\"1\"";
    if (kinds > 1) out += " containsMixedTypes=\"1\"";
    if (f.numberCount > 0) {
        out += " containsNumber=\"1\"";
        if (f.integersOnly) out += " containsInteger=\"1\"";
        numberAttribute(out, "minValue", f.minNumber);
        numberAttribute(out, "maxValue", f.maxNumber);
    }
    if (f.dateCount > 0) {
        attribute(out, "minDate", f.minDateText);
        attribute(out, "maxDate", f.maxDateText);
    }
    if (f.longText) out += " longText=\"1\"";
    out += " count=\"" + std::to_string(f.items.size()) + "\">";
    for (const Item& item : f.items) {
        switch (item.kind) {
        case CellKind::Empty: out += "<m/>"; break;
        case CellKind::Number:
            out += "<n";
            numberAttribute(out, "v", item.number);
            out += "/>";
            break;
        case CellKind::Boolean: out += item.number != 0 ? "<b v=\"1\"/>" : "<b v=\"0\"/>"; break;
        case CellKind::Date:
            out += "<d";
            attribute(out, "v", item.text);
            out += "/>";
            break;
        case CellKind::Text:
            out += "<s";
            attribute(out, "v", item.text);
            out += "/>";
            break;
        }
    }
    out += "</sharedItems>";
}

Status PivotCacheBuilder::appendDefinition(std::string& out, const std::function<Status()>& flush,
                                           const QString& recordsRelId, const QString& sourceSheet,
                                           const QString& sourceRef) const
{
    appendSheetPartStart(out, "pivotCacheDefinition", true);
    attribute(out, "r:id", recordsRelId);
    // The rows came from no source the spreadsheet can read again: the cache is its own data.
    out += " enableRefresh=\"0\"";
    out += kVersions;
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
        appendSharedItems(out, *fields_[c]);
        out += "</cacheField>";
        if (flush)
            if (Status s = flush(); s.failed()) return s;
    }
    out += "</cacheFields></pivotCacheDefinition>";
    return {};
}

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
    for (size_t c = 0; c < fields_.size(); ++c) out += "<pivotField showAll=\"0\"/>";
    out += "</pivotFields>";
    out += "<pivotTableStyleInfo name=\"PivotStyleLight16\" showRowHeaders=\"1\" showColHeaders=\"1\""
           " showRowStripes=\"0\" showColStripes=\"0\" showLastColumn=\"1\"/>";
    out += "</pivotTableDefinition>";
    return out;
}

}  // namespace tvl::xlsx
