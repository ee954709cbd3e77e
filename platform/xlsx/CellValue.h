#pragma once
// How one value of a result row becomes a spreadsheet cell: Null an empty cell, numbers numbers,
// booleans booleans, dates date serials with a date format, everything else text. What the cell
// shows follows the display rule of the grids (platform/runtime/CellText.h): a date's format shows
// the parts the rule shows (the day, the time with its seconds, milliseconds where there are any),
// and a value written as text is the rule's text. (A spreadsheet program's general format shows a
// number to 15 significant digits, as the rule does.)
//
// A spreadsheet cell holds a double and at most 32,767 characters of text, and its dates start on
// 1900-01-01. So that no value changes on the way, an integer beyond 2^53 (which a double cannot
// hold exactly), an infinite or NaN number, a date outside 1900-01-01 .. 9999-12-31 (and a moment
// a date cell cannot hold: microseconds, an offset, infinity) and bytes are written as the rule's
// text, spelled as the engine that gave them spells them (the recordset's ValueSpelling). A text
// too long for a cell is an error: it would be cut.
#include "platform/runtime/CellText.h"
#include "platform/runtime/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>
#include <array>
#include <optional>

namespace tvl::xlsx {

// The most characters (UTF-16 units) a cell's text may have.
inline constexpr int kMaxCellTextLength = 32767;

enum class CellKind { Empty, Number, Boolean, Date, Text };

// How a date cell is shown, and the number format of each (kDateStyleFormats, in this order).
enum class DateStyle { DateOnly, DateTime, TimeOnly, DateTimeMilliseconds, TimeOnlyMilliseconds };
inline constexpr std::array<const char*, 5> kDateStyleFormats = {"yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss", "hh:mm:ss",
                                                                 "yyyy-mm-dd hh:mm:ss.000", "hh:mm:ss.000"};
// The cell style index of each DateStyle, from the workbook's styles part.
using DateStyleIndexes = std::array<int, kDateStyleFormats.size()>;

struct CellValue {
    CellKind kind = CellKind::Empty;
    double number = 0;  // Number; Date: the serial; Boolean: 0 or 1
    DateStyle dateStyle = DateStyle::DateTime;
    QDateTime date;  // Date: the wall-clock value
    QString text;    // Text
};

// The cell for a value. Fails (kInvalidCall) for a text longer than kMaxCellTextLength.
Result<CellValue> cellValueOf(const QVariant& value, ValueSpelling spelling = ValueSpelling::Standard);

// A wall-clock date and time as ISO 8601 text, yyyy-MM-ddTHH:mm:ss, with .zzz when it has
// milliseconds (the form a pivot cache holds dates in), into out; answers its length.
size_t isoDateChars(QDate date, QTime time, char (&out)[32]);

// The spreadsheet's serial number of a wall-clock date and time: days since 1899-12-30 with the
// time as fraction, one less before 1900-03-01 (the spreadsheet's calendar holds a 29 February
// 1900). 1899-12-30 is the day of a time without a date (serial below 1); other days before
// 1900-01-01 and days after 9999-12-31 have no serial.
std::optional<double> dateSerial(const QDateTime& dt);

}  // namespace tvl::xlsx
