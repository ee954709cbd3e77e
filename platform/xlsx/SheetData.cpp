#include "platform/xlsx/SheetData.h"

#include "platform/xlsx/XmlText.h"

#include <charconv>

namespace tvl::xlsx {

namespace {

std::string columnName(int index)
{
    std::string name;
    for (int n = index + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), char('A' + (n - 1) % 26));
    return name;
}

void appendInteger(std::string& out, qint64 v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

}  // namespace

SheetDataWriter::SheetDataWriter(int fields, const DateStyleIndexes& dateStyles) : dateStyles_(dateStyles)
{
    columns_.reserve(size_t(fields));
    for (int c = 0; c < fields; ++c) columns_.push_back(columnName(c));
}

std::string SheetDataWriter::head(qint64 rows) const
{
    std::string out;
    appendSheetPartStart(out, "worksheet", true);
    out += "><dimension ref=\"A1";
    if (rows > 1 || columns_.size() > 1) {
        out += ':' + columns_.back();
        appendInteger(out, rows);
    }
    out += "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
           "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData>";
    return out;
}

std::string SheetDataWriter::tail()
{
    return "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
           "footer=\"0.3\"/></worksheet>";
}

void SheetDataWriter::openCell(qint64 row, size_t column, bool follows, std::string& out) const
{
    // A cell without a reference stands right after the one before it (in the first column when it
    // opens its row): the reference is written only after a gap, which keeps a sixth of the text,
    // and of the work of compressing it, out of the part.
    if (follows) {
        out += "<c";
        return;
    }
    out += "<c r=\"";
    out += columns_[column];
    appendInteger(out, row);
    out += '"';
}

void SheetDataWriter::appendText(std::string& out, const QString& text)
{
    // Leading and trailing blanks are kept only when the text says so.
    const bool edgeBlank = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    out += edgeBlank ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>";
    appendXmlText(out, text, false);
    out += "</t></is></c>";
}

void SheetDataWriter::appendTextRow(qint64 row, const QStringList& texts, std::string& out) const
{
    out += "<row r=\"";
    appendInteger(out, row);
    out += "\">";
    for (size_t c = 0; c < columns_.size() && c < size_t(texts.size()); ++c) {
        openCell(row, c, true, out);
        appendText(out, texts[qsizetype(c)]);
    }
    out += "</row>";
}

void SheetDataWriter::appendRow(qint64 row, const std::vector<CellValue>& cells, std::string& out) const
{
    out += "<row r=\"";
    appendInteger(out, row);
    out += "\">";
    bool follows = true;  // the next cell follows the one written before it
    for (size_t c = 0; c < cells.size() && c < columns_.size(); ++c) {
        const CellValue& cell = cells[c];
        switch (cell.kind) {
        case CellKind::Empty: follows = false; continue;
        case CellKind::Text:
            openCell(row, c, follows, out);
            appendText(out, cell.text);
            follows = true;
            continue;
        case CellKind::Number:
            openCell(row, c, follows, out);
            out += "><v>";
            break;
        case CellKind::Boolean:
            openCell(row, c, follows, out);
            out += " t=\"b\"><v>";
            break;
        case CellKind::Date:
            openCell(row, c, follows, out);
            out += " s=\"";
            appendInteger(out, dateStyles_[size_t(cell.dateStyle)]);
            out += "\"><v>";
            break;
        }
        appendXmlNumber(out, cell.number);
        out += "</v></c>";
        follows = true;
    }
    out += "</row>";
}

}  // namespace tvl::xlsx
