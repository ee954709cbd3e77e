#pragma once
// What a person reads of a stored value: the one display rule of the designer's grids, the value
// lists, the text a workbook shows and a host's grid of results, so that each shows a value alike.
//
// Numbers are written in the designer's number conventions whatever the desktop's language: a "."
// decimal point and no group separators, so that the text can be typed back into a cell or a
// criterion as it stands. Whole numbers (the integer types) show every digit (9007199254740993).
// An exact decimal (Decimal.h: NUMERIC, DECIMAL, money) shows every digit and its scale as the
// engine gave them (9007199254740993.1234, 1.50), never an exponent.
// A floating-point value (Double, Float) shows at most 15 significant digits, rounded, trailing
// zeros dropped: a double holds 15 for sure, and the digits after them are the noise of binary
// arithmetic (a sum of 356299.93 held as 356299.92999999993 shows 356299.93). Numbers from 1e-6 up
// to below 1e15 are written out in digits; smaller and larger ones with an exponent (1e-7,
// 9.00719925474099e+15), so that no digit is shown that the rounding made up.
//
// A date is written year first with a four-digit year, whatever the desktop's language, the form
// every date reading of the designer takes back as the same day: 2016-08-25 22:48:45. The time
// shows its seconds, and its milliseconds where there are any (22:48:45.250); a date at midnight
// shows the day alone (1999-12-31). Every day shows its day, 30 December 1899 too; only a time
// value (QTime: a TIME column's value) shows the time alone (22:48:45). A value with microseconds
// or a UTC offset (Moment.h) shows them as stored: 2022-01-02 10:00:00.123456, 10:00:00+02:00.
//
// A day before year 1 shows as PostgreSQL writes it, its year counted back and " BC" at the end
// (0044-03-15 10:00:00 BC); a year after 9999 with all its digits. PostgreSQL's 'infinity',
// '-infinity' and its time 24:00:00 show so.
//
// A number that is not finite, minus zero and bytes show as the engine that gave them writes them
// (ValueSpelling): Infinity, -Infinity, NaN, -0 and \x00ff as PostgreSQL does; Inf, -Inf, 0 and
// X'00FF' as SQLite does. A recordset knows its engine's (Recordset::Spelling); a value without
// one is spelled the first way.
//
// A Boolean shows as "True" or "False". Numbers and dates stand at the right of their cells, so
// that digits line up; other values at the left.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace tvl {

// How an engine writes the values whose spelling differs between engines (see above).
enum class ValueSpelling : quint8 { Standard, Sqlite };

// The exact text of a value of a number type (IsNumberType, Convert.h): the shortest that reads
// back as the same value (10116.99, 0.30000000000000004), the integer types in full; "" for any
// other value. What a cell's editor starts from, so that an edit loses no digit.
QString NumberText(const QVariant& number, ValueSpelling spelling = ValueSpelling::Standard);

// The text a person reads of a value of a number type, by the rule above (a floating-point value
// to 15 significant digits: 0.3); "" for any other value.
QString ShownNumberText(const QVariant& number, ValueSpelling spelling = ValueSpelling::Standard);

// The text a person reads of a date, a time or a date and time (QDate, QTime, QDateTime), by the
// rule above; "" for any other value.
QString ShownDateText(const QVariant& moment);

// Which parts of a date and time the rule above shows: the day (always, for a date), the time of
// day (not at midnight) and the time's milliseconds (where there are any); of a time value the
// time and its milliseconds.
struct ShownMoment {
    bool day = false;
    bool time = false;
    bool milliseconds = false;
};
ShownMoment ShownPartsOf(const QDateTime& moment);
ShownMoment ShownPartsOf(const QTime& time);

// The text a person reads of bytes: \x00ff or X'00FF' (see above).
QString ShownBytesText(const QByteArray& bytes, ValueSpelling spelling = ValueSpelling::Standard);

// What a cell shows for a stored value: a number's, a date's or bytes' text and "True"/"False" for
// a Boolean; any other value as it is (Null stays Null).
QVariant CellShown(const QVariant& value, ValueSpelling spelling = ValueSpelling::Standard);

// The same for a cell's editor: a number as its exact text and a date as its shown text, so that an
// edit starts from the stored value and the text the editor hands back reads back as that value.
QVariant CellEdited(const QVariant& value, ValueSpelling spelling = ValueSpelling::Standard);

// Whether a value stands at the right of its cell: numbers and dates.
bool CellAlignsRight(const QVariant& value);

}  // namespace tvl
