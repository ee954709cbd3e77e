/*
 * Registers DAY, MONTH and YEAR on an SQLite connection as one-argument functions that share one
 * date reader. An integer or real argument is read as a Julian day. A text is read first as an ISO
 * date with an optional time and zone, and failing that as a number of Julian days. Any other
 * value, or one that cannot be read, gives Null. A zone offset moves the date to UTC; otherwise
 * the day is taken as written.
 */
#include "SqliteFunctions.h"

#include <QByteArrayView>
#include <QDate>
#include <cmath>
#include <optional>
#include <sqlite3.h>

namespace tvl::sqlite {
namespace {

enum class Part { Day, Month, Year };

// Space, and tab through carriage return: tab, line feed, vertical tab, form feed and carriage
// return.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// n decimal digits at text[at]; nullopt when one of them is not a digit.
std::optional<int> digits(QByteArrayView text, qsizetype at, int n)
{
    // Checked before any read, so a short text gives nullopt instead of indexing past its end.
    if (at + n > text.size()) return std::nullopt;
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const char c = text[at + k];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// 'HH:MM[:SS[.fff]]' from text[at] (seconds of the day) and where it ends; nullopt when absent.
std::optional<std::pair<int, qsizetype>> timeOfDay(QByteArrayView text, qsizetype at)
{
    const auto h = digits(text, at, 2);
    const auto m = digits(text, at + 3, 2);
    // The minute digits at at+3 were found, so text[at+2] is in range. Hours up to 24 pass.
    // Example: "12:34:56.789" gives 45296 seconds and ends after the fraction, whose digits are
    // skipped, not added.
    if (!h || !m || text[at + 2] != ':' || *h > 24 || *m > 59) return std::nullopt;
    int seconds = *h * 3600 + *m * 60;
    at += 5;
    if (at < text.size() && text[at] == ':') {
        const auto s = digits(text, at + 1, 2);
        if (!s || *s > 59) return std::nullopt;
        seconds += *s;
        at += 3;
        if (at < text.size() && text[at] == '.') {
            ++at;
            const qsizetype start = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            // A point with no digit after it is refused.
            if (at == start) return std::nullopt;
        }
    }
    return std::make_pair(seconds, at);
}

struct Ymd {
    int year = 0, month = 0, day = 0;
    // The default Ymd has month 0, so returning {} means the value cannot be read.
    bool valid() const { return month > 0; }
};

// The date of 'YYYY-MM-DD[( |T)HH:MM[:SS[.fff]]][Z|(+|-)HH:MM]', blanks after it allowed. As in
// SQLite, a day up to 31 is taken as written whatever the month, unless a zone moves the date.
Ymd dateOfText(QByteArrayView text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1])) --end;
    // Only trailing blanks are trimmed; a leading blank fails the year.
    text = text.first(end);
    const auto y = digits(text, 0, 4);
    const auto mo = digits(text, 5, 2);
    const auto d = digits(text, 8, 2);
    // Found digits at 5 and 8 mean the text has at least 10 bytes, so text[4] and text[7] are
    // safe. 2023-02-31 passes here as day 31 of month 2.
    if (!y || !mo || !d || text[4] != '-' || text[7] != '-' || *mo < 1 || *mo > 12 || *d < 1 || *d > 31) return {};
    const Ymd date{*y, *mo, *d};
    qsizetype at = 10;
    if (at == end) return date;
    // Spaces, then an optional T, may separate date and time.
    if (text[at] != ' ' && text[at] != 'T') return {};
    while (at < end && text[at] == ' ') ++at;
    if (at < end && text[at] == 'T') ++at;
    const auto time = timeOfDay(text, at);
    if (!time) return {};
    at = time->second;
    while (at < end && text[at] == ' ') ++at;
    if (at == end) return date;
    if ((text[at] == 'Z' || text[at] == 'z') && at + 1 == end) return date;
    if (text[at] != '+' && text[at] != '-') return {};
    const auto zh = digits(text, at + 1, 2);
    const auto zm = digits(text, at + 4, 2);
    // The offset must be exactly ±HH:MM at the end, with at most 14 hours.
    if (!zh || !zm || text[at + 3] != ':' || at + 6 != end || *zh > 14 || *zm > 59) return {};
    // The date in UTC.
    const int offset = (*zh * 3600 + *zm * 60) * (text[at] == '-' ? -1 : 1);
    const int utc = time->first - offset;
    // Floor division of UTC seconds into days. "2024-01-01 01:00+02:00" gives utc -3600 and a
    // shift of -1, so 2023-12-31. A day past the month's end rolls over here: 02-31 with a zone
    // becomes a March date.
    const QDate moved = QDate(*y, *mo, 1).addDays(*d - 1 + (utc < 0 ? -1 - (-utc - 1) / 86400 : utc / 86400));
    return moved.isValid() ? Ymd{moved.year(), moved.month(), moved.day()} : Ymd{};
}

Ymd dateOfJulianDay(double jd)
{
    // The range SQLite's date functions accept.
    if (!(jd >= 0.0 && jd <= 5373484.0)) return {};
    // A Julian day begins at noon, hence +0.5 and floor. 2451545.0 gives day 2451545, which is
    // 2000-01-01. A NaN fails the range test above.
    const QDate d = QDate::fromJulianDay(qint64(std::floor(jd + 0.5)));
    return d.isValid() ? Ymd{d.year(), d.month(), d.day()} : Ymd{};
}

Ymd dateOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    // An integer is taken through its double value.
    case SQLITE_FLOAT: return dateOfJulianDay(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const QByteArrayView text(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        if (const Ymd d = dateOfText(text); d.valid()) return d;
        // A number written as text is a Julian day too.
        bool ok = false;
        // Surrounding blanks are trimmed, so " 2451545 " reads as a Julian day.
        const double jd = text.toByteArray().trimmed().toDouble(&ok);
        return ok ? dateOfJulianDay(jd) : Ymd{};
    }
    default: return {};
    }
}

template <Part part>
void datePart(sqlite3_context* context, int, sqlite3_value** argv)
{
    const Ymd d = dateOf(argv[0]);
    if (!d.valid()) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, part == Part::Day ? d.day : part == Part::Month ? d.month : d.year);
}

}  // namespace

int registerDateParts(sqlite3* db)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_function_v2(db, "DAY", 1, flags, nullptr, &datePart<Part::Day>, nullptr, nullptr, nullptr);
    // Each function is registered only if the one before succeeded, and the first failing code is
    // returned.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "MONTH", 1, flags, nullptr, &datePart<Part::Month>, nullptr, nullptr,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc =
            sqlite3_create_function_v2(db, "YEAR", 1, flags, nullptr, &datePart<Part::Year>, nullptr, nullptr, nullptr);
    return rc;
}

}  // namespace tvl::sqlite
