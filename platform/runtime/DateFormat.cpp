/*
 * Turns a date format pattern into tokens and writes a QDateTime by them. tokenize scans the
 * pattern left to right, taking quoted or backslashed text as literals, matching spellings from
 * kSpellings, and otherwise keeping the character as a literal, with neighbouring literals merged
 * into one token. render walks those tokens, first scanning them all for a half-day marker, and
 * expands the short date, long date, time and general tokens by rendering fixed patterns of its
 * own. DateOrderOf and PartsOf tokenize a pattern the same way but only inspect the tokens.
 */
#include "DateFormat.h"

#include <array>

namespace tvl {

namespace {

const std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
// Sunday sits at index 0, while QDate::dayOfWeek gives 1 for Monday to 7 for Sunday, so callers
// index with dayOfWeek() % 7.
const std::array<const char*, 7> kDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

enum class Tok {
    Literal,
    Day,
    Day2,
    DayAbbr,
    DayName,
    ShortDate,
    LongDate,
    Weekday,
    Week,
    Month,
    Month2,
    MonthAbbr,
    MonthName,
    Quarter,
    DayOfYear,
    Year2,
    Year4,
    Hour,
    Hour2,
    Minute,
    Minute2,
    Second,
    Second2,
    Time,
    General,
    HalfDay,
};

struct Token {
    Tok kind = Tok::Literal;
    QString text;  // literal text, or the pattern's own "AM/PM"-style marker
};

// Tokens by spelling, longest first so that "dddd" wins over "dd".
struct Spelling {
    const char* text;
    Tok kind;
};
// spellingAt takes the first entry that matches, so each longer spelling must stand before any
// shorter one it begins with ("dddd" before "dd", "mmmm" before "m", "yyyy" before "y"). Matching
// ignores case, so "AM/PM" also matches.
const Spelling kSpellings[] = {
    {"dddddd", Tok::LongDate}, {"ddddd", Tok::ShortDate}, {"dddd", Tok::DayName}, {"ddd", Tok::DayAbbr},
    {"dd", Tok::Day2},         {"d", Tok::Day},           {"ww", Tok::Week},      {"w", Tok::Weekday},
    {"mmmm", Tok::MonthName},  {"mmm", Tok::MonthAbbr},   {"mm", Tok::Month2},    {"m", Tok::Month},
    {"q", Tok::Quarter},       {"yyyy", Tok::Year4},      {"yy", Tok::Year2},     {"y", Tok::DayOfYear},
    {"hh", Tok::Hour2},        {"h", Tok::Hour},          {"nn", Tok::Minute2},   {"n", Tok::Minute},
    {"ss", Tok::Second2},      {"s", Tok::Second},        {"ttttt", Tok::Time},   {"c", Tok::General},
    {"am/pm", Tok::HalfDay},   {"a/p", Tok::HalfDay},
};

bool startsWithAt(const QString& s, int at, const char* word)
{
    const QString w = QString::fromLatin1(word);
    return s.mid(at, w.size()).compare(w, Qt::CaseInsensitive) == 0;
}

void appendLiteral(std::vector<Token>& out, const QString& text)
{
    if (!out.empty() && out.back().kind == Tok::Literal)
        out.back().text += text;
    else
        out.push_back({Tok::Literal, text});
}

// Literal text written at i as "..." or \x: appends it and returns the position after it; -1
// when neither starts at i.
int escapedLiteral(const QString& pattern, int i, std::vector<Token>& out)
{
    // An unclosed quote takes the rest of the pattern; the returned stop + 1 then lies past the
    // end, which ends tokenize's loop. For the pattern "ab (quote first, 3 characters) the literal
    // is ab and 4 is returned.
    const QChar c = pattern.at(i);
    if (c == u'"') {
        const int end = pattern.indexOf(u'"', i + 1);
        const int stop = end < 0 ? pattern.size() : end;
        appendLiteral(out, pattern.mid(i + 1, stop - i - 1));
        return stop + 1;
    }
    if (c == u'\\') {
        // A backslash at the very end adds nothing and returns a position past the end.
        if (i + 1 < pattern.size()) appendLiteral(out, pattern.mid(i + 1, 1));
        return i + 2;
    }
    return -1;
}

// The token spelled at i, or null.
const Spelling* spellingAt(const QString& pattern, int i)
{
    for (const Spelling& s : kSpellings)
        if (startsWithAt(pattern, i, s.text)) return &s;
    return nullptr;
}

std::vector<Token> tokenize(const QString& pattern)
{
    std::vector<Token> out;
    // Only spelled tokens set or clear this flag; literals leave it alone. In "yyyy-mm-dd h:mm:ss"
    // the first "mm" stays a month and the second, after "h" and ":", becomes minutes; any other
    // spelled token in between clears the flag, so "h ss mm" keeps its "mm" as a month.
    bool afterHour = false;  // an hour token, possibly followed by literals, came last
    for (int i = 0; i < pattern.size();) {
        if (const int next = escapedLiteral(pattern, i, out); next >= 0) {
            i = next;
            continue;
        }
        const Spelling* found = spellingAt(pattern, i);
        if (!found) {
            appendLiteral(out, QString(pattern.at(i)));
            ++i;
            continue;
        }
        // The token keeps the pattern's own characters, so i advances by the spelling's length and
        // a half-day marker later writes in the case the pattern used.
        Token t{found->kind, pattern.mid(i, int(qstrlen(found->text)))};
        if (afterHour && t.kind == Tok::Month) t.kind = Tok::Minute;
        if (afterHour && t.kind == Tok::Month2) t.kind = Tok::Minute2;
        afterHour = t.kind == Tok::Hour || t.kind == Tok::Hour2;
        out.push_back(t);
        i += t.text.size();
    }
    return out;
}

QString twoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

// The marker holds a slash, as only the "am/pm" and "a/p" spellings make a HalfDay token: "AM/PM"
// gives "PM" in the afternoon and "AM" before noon; "a/p" gives "p" or "a".
QString halfDay(const QString& marker, bool pm)
{
    const int slash = marker.indexOf(u'/');
    return pm ? marker.mid(slash + 1) : marker.left(slash);
}

// On the 12-hour clock hour 0 is written 12, 13 becomes 1, and 12 stays 12.
int hourOf(const QTime& t, bool twelveHour)
{
    if (!twelveHour) return t.hour();
    const int h = t.hour() % 12;
    return h == 0 ? 12 : h;
}

QString render(const std::vector<Token>& tokens, const QDateTime& value);

QString renderPattern(const char* pattern, const QDateTime& value)
{
    return render(tokenize(QString::fromLatin1(pattern)), value);
}

QString render(const std::vector<Token>& tokens, const QDateTime& value)
{
    // The whole token list is scanned first, so a marker written after the hour still switches the
    // hours to 1..12. The fixed patterns rendered for "ttttt" and "c" contain their own marker and
    // are always 12-hour.
    bool twelveHour = false;
    for (const Token& t : tokens)
        if (t.kind == Tok::HalfDay) twelveHour = true;
    const QDate d = value.date();
    const QTime time = value.time();
    QString out;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Tok::Literal: out += t.text; break;
        case Tok::Day: out += QString::number(d.day()); break;
        case Tok::Day2: out += twoDigits(d.day()); break;
        case Tok::DayAbbr: out += QString::fromLatin1(kDays[d.dayOfWeek() % 7]).left(3); break;
        case Tok::DayName: out += QString::fromLatin1(kDays[d.dayOfWeek() % 7]); break;
        case Tok::ShortDate: out += renderPattern("m/d/yyyy", value); break;
        case Tok::LongDate: out += renderPattern("dddd, mmmm d, yyyy", value); break;
        // Sunday counts as 1: Sunday's 7 % 7 + 1 = 1, Monday's 1 % 7 + 1 = 2.
        case Tok::Weekday: out += QString::number(d.dayOfWeek() % 7 + 1); break;
        case Tok::Week: out += QString::number(WeekOfYearSundayFirst(d)); break;
        case Tok::Month: out += QString::number(d.month()); break;
        case Tok::Month2: out += twoDigits(d.month()); break;
        case Tok::MonthAbbr: out += QString::fromLatin1(kMonths[d.month() - 1]).left(3); break;
        case Tok::MonthName: out += QString::fromLatin1(kMonths[d.month() - 1]); break;
        // Months 1-3 give 1, and July gives (7 - 1) / 3 + 1 = 3.
        case Tok::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
        case Tok::DayOfYear: out += QString::number(d.dayOfYear()); break;
        case Tok::Year2: out += twoDigits(d.year() % 100); break;
        // Padded to four digits: year 99 is written 0099.
        case Tok::Year4: out += QString::number(d.year()).rightJustified(4, u'0'); break;
        case Tok::Hour: out += QString::number(hourOf(time, twelveHour)); break;
        case Tok::Hour2: out += twoDigits(hourOf(time, twelveHour)); break;
        case Tok::Minute: out += QString::number(time.minute()); break;
        case Tok::Minute2: out += twoDigits(time.minute()); break;
        case Tok::Second: out += QString::number(time.second()); break;
        case Tok::Second2: out += twoDigits(time.second()); break;
        case Tok::Time: out += renderPattern("h:nn:ss AM/PM", value); break;
        case Tok::General:
            out += renderPattern("m/d/yyyy", value);
            // The time follows only when it is not exactly midnight; 3:05:09 in the afternoon is
            // written as "3:05:09 PM" after the date.
            if (time != QTime(0, 0)) out += u' ' + renderPattern("h:nn:ss AM/PM", value);
            break;
        case Tok::HalfDay: out += halfDay(t.text, time.hour() >= 12); break;
        }
    }
    return out;
}

}  // namespace

int WeekOfYearSundayFirst(const QDate& date)
{
    // For 2 January 2022, a Sunday, 1 January is a Saturday (6), so (2 - 1 + 6) / 7 + 1 = 2: a new
    // week begins on that Sunday. A leap year that starts on a Saturday reaches (365 + 6) / 7 + 1
    // = 54 on 31 December.
    const int jan1Weekday = QDate(date.year(), 1, 1).dayOfWeek() % 7;  // 0 = Sunday
    return (date.dayOfYear() - 1 + jan1Weekday) / 7 + 1;
}

DateOrder DateOrderOf(const QString& pattern)
{
    // The first day-number or month token decides; all other tokens are passed over. "dd/mm/yyyy"
    // meets Day2 first and gives DayFirst, "dddd, mmmm d" meets MonthName first, and "h:mm d"
    // gives DayFirst, because the "mm" after the hour was turned into minutes.
    for (const Token& t : tokenize(pattern)) {
        switch (t.kind) {
        case Tok::Day:
        case Tok::Day2: return DateOrder::DayFirst;
        case Tok::Month:
        case Tok::Month2:
        case Tok::MonthAbbr:
        case Tok::MonthName:
        case Tok::ShortDate:
        case Tok::LongDate:
        case Tok::General: return DateOrder::MonthFirst;
        default: break;
        }
    }
    return DateOrder::MonthFirst;
}

DatePatternParts PartsOf(const QString& pattern)
{
    DatePatternParts parts;
    for (const Token& t : tokenize(pattern)) {
        switch (t.kind) {
        case Tok::Literal:
        case Tok::HalfDay: break;
        case Tok::Hour:
        case Tok::Hour2:
        case Tok::Minute:
        case Tok::Minute2:
        case Tok::Second:
        case Tok::Second2:
        case Tok::Time: parts.time = true; break;
        case Tok::General:
            parts.date = true;
            parts.time = true;
            break;
        // Every remaining kind is a date part: the day, day name, week, month, quarter and year
        // tokens and the short and long date forms. Literals and half-day markers add nothing, so
        // "am/pm" alone gives neither part.
        default: parts.date = true; break;
        }
    }
    return parts;
}

QString FormatDate(const QDateTime& value, const QString& pattern)
{
    // An invalid moment is written as an empty text, whatever the pattern.
    if (!value.isValid()) return {};
    return render(tokenize(pattern), value);
}

}  // namespace tvl
