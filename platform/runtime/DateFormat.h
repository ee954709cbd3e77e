#pragma once
// The date format language of the designer's date setting (default "yyyy-mm-dd h:mm:ss am/pm"),
// used to write date values into criteria and time stamps.
//
// Tokens (letters match without regard to case):
//   d dd ddd dddd     day; 2-digit day; Sun..Sat; Sunday..Saturday
//   ddddd dddddd      short date (m/d/yyyy); long date (dddd, mmmm d, yyyy)
//   w ww              day of the week (1 = Sunday); week of the year
//   m mm mmm mmmm     month; 2-digit month; Jan..Dec; January..December
//   q y yy yyyy       quarter; day of the year; 2-digit year; 4-digit year
//   h hh n nn s ss    hour; minute; second (1 or 2 digits)
//   ttttt             time (h:nn:ss AM/PM)
//   c                 date, then the time when it is not midnight
//   AM/PM am/pm A/P a/p   half-day marker, written in the case the pattern uses it;
//                     when any marker is present the hours run 1 to 12
//   "text"  \x        literal text; a backslash takes the next character literally
// "m" or "mm" right after an hour token (literal characters such as ":" may stand between)
// means minutes. Weeks start on Sunday; week 1 is the week that holds 1 January.
// Every other character is written as it stands. Names are English.
#include "Convert.h"

#include <QDateTime>
#include <QString>

namespace tvl {

QString FormatDate(const QDateTime& value, const QString& pattern);

// The order of day and month the pattern shows: DayFirst when a day number comes before the
// month ("dd/mm/yyyy", "d mmmm yyyy"), otherwise MonthFirst ("yyyy-mm-dd", "mm/dd/yyyy", a pattern
// without a day number; the short date forms are month first). Day names do not count.
DateOrder DateOrderOf(const QString& pattern);

// Which parts of a moment the pattern writes: a date (any day, week, month, quarter or year
// token, the short and long date forms) and a time of day (hours, minutes, seconds, "ttttt");
// "c" counts as both.
struct DatePatternParts {
    bool date = false;
    bool time = false;
};
DatePatternParts PartsOf(const QString& pattern);

// Week of the year with weeks starting on Sunday and week 1 holding 1 January (1..54).
int WeekOfYearSundayFirst(const QDate& date);

}  // namespace tvl
