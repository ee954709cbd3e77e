#pragma once
// The XML of a worksheet holding a header row and data rows, appended piece by piece so the
// rows can be streamed into a file. Cells: numbers as numbers, booleans as booleans, dates as
// numbers in a date style, texts inline; an empty cell is left out. A cell names its reference
// only where it does not follow the cell before it (after an empty one).
#include "platform/xlsx/CellValue.h"

#include <QStringList>
#include <array>
#include <string>
#include <vector>

namespace tvl::xlsx {

class SheetDataWriter {
public:
    // dateStyles: the cell style index of each DateStyle (from the workbook's styles part).
    SheetDataWriter(int fields, const DateStyleIndexes& dateStyles);

    // From the start of the part to the opening of the rows; rows counts the header row.
    std::string head(qint64 rows) const;
    // One row of texts (the header) or of cells; row is 1-based as the sheet numbers them.
    void appendTextRow(qint64 row, const QStringList& texts, std::string& out) const;
    void appendRow(qint64 row, const std::vector<CellValue>& cells, std::string& out) const;
    static std::string tail();

private:
    // follows: the cell stands right after the last one written in its row, or opens the row.
    void openCell(qint64 row, size_t column, bool follows, std::string& out) const;
    static void appendText(std::string& out, const QString& text);

    std::vector<std::string> columns_;  // "A", "B", ... "AA", ...
    DateStyleIndexes dateStyles_;
};

}  // namespace tvl::xlsx
