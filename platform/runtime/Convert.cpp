/*
 * Converts text and QVariant values to numbers and dates. Every text entry point first trims
 * spaces and tabs with stripBlanks, then scans the rest to its end, so any trailing text makes the
 * conversion fail. Numbers go through NumberScanner, which accepts a sign, a currency symbol and
 * comma groups; ReadTypedNumber uses that scanner and a stricter SQL grammar to sort text into
 * plain, display or misgrouped numbers. Dates go through readDate, which splits off a trailing
 * time and hands the rest to parseDate. IsImpossibleDate and IsPartialNamedDate recognise
 * date-like shapes that ToDate refuses.
 */
#include "Convert.h"

#include "Decimal.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace tvl {

namespace {

// Only spaces and tabs are trimmed, unlike QString::trimmed, so a newline or other whitespace
// stays and makes the later parse fail.
QString stripBlanks(const QString& text)
{
    int b = 0, e = int(text.size());
    while (b < e && (text[b] == u' ' || text[b] == u'\t')) ++b;
    while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t')) --e;
    return text.mid(b, e - b);
}

}  // namespace

namespace {

// Reads the English number forms: sign and currency symbol, digits with thousands commas, a
// fraction and an exponent. `plain` collects the number without separators for the conversion.
class NumberScanner {
public:
    // Only a reference to the text is kept, so the string must outlive the scanner. The position
    // is never reset, so read is meant to be called once per scanner.
    explicit NumberScanner(const QString& s) : s_(s), n_(int(s.size())) {}

    std::optional<double> read()
    {
        signAndCurrency();
        if (!integerPart()) return std::nullopt;
        fraction();
        // digits_ counts integer and fraction digits together, so ".5" is accepted and "." or "$"
        // is refused. A leftover character such as "1,,2" or "12abc" fails the i_ != n_ test.
        if (digits_ == 0 || !exponent() || i_ != n_) return std::nullopt;
        bool ok = false;
        const double v = plain_.toDouble(&ok);
        if (!ok) return std::nullopt;
        return negative_ ? -v : v;
    }

private:
    bool at(QChar c) const { return i_ < n_ && s_[i_] == c; }
    bool atDigit() const { return i_ < n_ && s_[i_].isDigit(); }

    // Sign and currency symbol in either order, each at most once.
    void signAndCurrency()
    {
        bool sign = false, currency = false;
        // Two passes take "-$5" and "$-5" alike. A repeated sign stops the loop, and "--5" then
        // fails in read because no digits follow.
        for (int k = 0; k < 2 && i_ < n_; ++k) {
            if (!sign && (at(u'+') || at(u'-'))) {
                sign = true;
                negative_ = at(u'-');
                ++i_;
            } else if (!currency && at(u'$')) {
                currency = true;
                ++i_;
            }
        }
    }

    // Digits, a comma only after a digit; false when the digits end with a comma ("1,").
    bool integerPart()
    {
        bool lastWasDigit = false;
        // A comma is taken only right after a digit, so "1,,2" stops at the second comma. Group
        // sizes are not checked here: "1,2345" is accepted, and ReadTypedNumber checks the
        // grouping separately.
        while (atDigit() || (at(u',') && lastWasDigit)) {
            lastWasDigit = s_[i_].isDigit();
            if (lastWasDigit) {
                plain_ += s_[i_];
                ++digits_;
            }
            ++i_;
        }
        // An empty integer part passes, which leaves room for ".5"; the digit count in read
        // decides later.
        return i_ == 0 || s_[i_ - 1] != u',';
    }

    void fraction()
    {
        if (!at(u'.')) return;
        plain_ += u'.';
        ++i_;
        while (atDigit()) {
            plain_ += s_[i_++];
            ++digits_;
        }
    }

    // An optional exponent; false when it has no digits.
    bool exponent()
    {
        // With no exponent marker this succeeds without consuming anything. "1e" and "1e+" fail,
        // while "1e-3" appends "e-3" to plain_.
        if (!at(u'e') && !at(u'E')) return true;
        QString exp = QStringLiteral("e");
        ++i_;
        if (at(u'+') || at(u'-')) exp += s_[i_++];
        const int start = i_;
        while (atDigit()) exp += s_[i_++];
        if (i_ == start) return false;
        plain_ += exp;
        return true;
    }

    const QString& s_;
    const int n_;
    int i_ = 0;
    int digits_ = 0;
    bool negative_ = false;
    QString plain_;
};

}  // namespace

std::optional<double> ToNumber(const QString& text)
{
    const QString s = stripBlanks(text);
    return NumberScanner(s).read();
}

// True exactly when ToNumber succeeds, so "$1,234" counts as numeric.
bool IsNumeric(const QString& text) { return ToNumber(text).has_value(); }

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// SQL's own notation; the end of the digits read, or -1.
bool isPlainSqlNumber(QStringView text)
{
    // Digits may sit only before the point (e.g. "5."), only after it (".5"), or on both sides.
    // Only ASCII digits count, and there is no currency sign or grouping.
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (i < n && isAsciiDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == kDecimalPoint) {
        ++i;
        while (i < n && isAsciiDigit(text[i])) ++i, ++digits;
    }
    // This rejects a lone sign or point, such as "-" or ".", before any exponent is examined.
    if (digits == 0) return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
        qsizetype expDigits = 0;
        while (i < n && isAsciiDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == n;
}

// Whether the whole part's group separators stand between groups of three digits (the first
// group one to three digits long).
bool wellGrouped(QStringView whole)
{
    const QList<QStringView> groups = whole.split(kGroupSeparator);
    // Text with no separator is always well grouped. For groups 1|234|567 the first group has 1
    // digit and the rest have 3, so the result is true; 12|34 fails because its last group has 2
    // digits.
    if (groups.size() < 2) return true;
    if (groups.front().isEmpty() || groups.front().size() > 3) return false;
    for (qsizetype g = 1; g < groups.size(); ++g)
        if (groups[g].size() != 3) return false;
    return true;
}

}  // namespace

TypedNumber ReadTypedNumber(const QString& text)
{
    TypedNumber r;
    const QString s = stripBlanks(text);
    // Text already in SQL notation is returned unchanged as Plain. The display path runs only for
    // text ToNumber accepts and this grammar refuses.
    if (isPlainSqlNumber(s)) {
        r.kind = TypedNumber::Kind::Plain;
        r.sql = s;
        return r;
    }
    // Text that is no number leaves r in its default-constructed state.
    if (!ToNumber(s)) return r;
    // It reads as a number with a currency sign or group separators: the same without them.
    QString sql;
    QString whole;
    bool inWhole = true;
    // The currency sign is dropped and separators are removed from sql. whole gathers the digits
    // and separators up to the first character that is neither a sign, a digit nor a separator,
    // usually the decimal point. "-$1,234.5" therefore gives sql "-1234.5" and whole "1,234".
    for (QChar c : s) {
        if (c == kCurrencySign) continue;
        if (c != u'+' && c != u'-' && !isAsciiDigit(c) && c != kGroupSeparator) inWhole = false;
        if (inWhole && (isAsciiDigit(c) || c == kGroupSeparator)) whole += c;
        if (c != kGroupSeparator) sql += c;
    }
    if (!isPlainSqlNumber(sql)) return r;  // digits other than ASCII's
    // A misgrouped number still reads as a number, but its sql stays empty so callers get no SQL
    // form for it.
    r.kind = wellGrouped(whole) ? TypedNumber::Kind::Display : TypedNumber::Kind::Misgrouped;
    if (r.kind == TypedNumber::Kind::Display) r.sql = sql;
    return r;
}

std::optional<qint32> RoundToLong(double number)
{
    if (!std::isfinite(number)) return std::nullopt;
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range test runs on the
    // rounded value, so 2147483647.4 passes and 2147483647.6 is refused.
    const double rounded = std::nearbyint(number);  // the default rounding mode: half to even
    if (rounded < double(std::numeric_limits<qint32>::min()) || rounded > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(rounded);
}

std::optional<qint32> ToLong(const QString& text)
{
    const std::optional<double> number = ToNumber(text);
    // Any text ToNumber accepts is rounded, so "$1,234.5" gives 1234.
    return number ? RoundToLong(*number) : std::nullopt;
}

bool IsNumberType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    // Any other type counts only when IsDecimal accepts it.
    default: return IsDecimal(value);
    }
}

bool IsNumeric(const QVariant& value)
{
    if (value.isNull()) return false;
    // A Bool counts as numeric here although IsNumberType excludes it. Among other types only
    // strings are parsed.
    if (IsNumberType(value) || value.typeId() == QMetaType::Bool) return true;
    return value.typeId() == QMetaType::QString && IsNumeric(value.toString());
}

namespace {

const char* const kMonthNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};
const char* const kDayNames[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

// 1..12 for a month name or its first three letters (also "Sept"), 0 otherwise.
int monthOf(const QString& word)
{
    const QString w = word.toLower();
    for (int m = 0; m < 12; ++m) {
        const QString full = QString::fromLatin1(kMonthNames[m]);
        // Index 8 is September, the one month that also takes a four-letter form.
        if (w == full || w == full.left(3) || (m == 8 && w == u"sept")) return m + 1;
    }
    return 0;
}

bool isDayName(const QString& word)
{
    const QString w = word.toLower();
    for (const char* d : kDayNames) {
        const QString full = QString::fromLatin1(d);
        if (w == full || w == full.left(3)) return true;
    }
    return false;
}

// A year as written: 2 digits take the century window, 4 digits stand; others are refused.
int yearOf(const QString& digits)
{
    const int v = digits.toInt();
    // One or two digits use a window at 30: "29" gives 2029, "30" gives 1930 and "5" gives 2005.
    // Three digits, or four digits below 100, give -1, which the callers reject through their y <
    // 100 test.
    if (digits.size() == 2 || digits.size() == 1) return v < 30 ? 2000 + v : 1900 + v;
    if (digits.size() == 4 && v >= 100) return v;
    return -1;
}

std::optional<QTime> parseTime(const QRegularExpressionMatch& m)
{
    int h = m.captured(1).toInt();
    const int mi = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // A fraction of a second to the millisecond: ".5" is 500, ".1234" 123.
    const int ms = m.captured(4).isEmpty() ? 0 : (m.captured(4) + QStringLiteral("00")).left(3).toInt();
    const QString half = m.captured(5).toLower();
    if (!half.isEmpty()) {
        // With an am/pm marker the hour must be 1..12, with 12 am mapped to 0 and 1 pm to 13.
        // Without a marker, QTime's own check limits the hour to 0..23.
        if (h > 12) return std::nullopt;
        if (half.startsWith(u'p') && h < 12) h += 12;
        if (half.startsWith(u'a') && h == 12) h = 0;
    }
    QTime t(h, mi, s, ms);
    if (!t.isValid()) return std::nullopt;
    return t;
}

// A day, a month name and a year: "31 December 2004", "Dec 31, 2004"; "2004 Dec 31" when the
// first number is long (the year), otherwise the day comes first.
std::optional<QDate> dateWithMonthName(const QStringList& numbers, const QString& monthName)
{
    if (numbers.size() != 2) return std::nullopt;
    const int m = monthOf(monthName);
    if (m == 0) return std::nullopt;
    // In "Dec 31, 2004" the numbers are "31" and "2004", so the day comes first. In "2004 Dec 31"
    // the three-digit-plus first number is taken as the year.
    const bool yearFirst = numbers[0].size() > 2;
    const QString& day = numbers[yearFirst ? 1 : 0];
    if (day.size() > 2) return std::nullopt;
    const int y = yearOf(numbers[yearFirst ? 0 : 1]);
    if (y < 100 || !QDate::isValid(y, m, day.toInt())) return std::nullopt;
    return QDate(y, m, day.toInt());
}

// Three numbers: year first (ISO order), else in the order asked for, or without one month/day/year
// and, when that is no date, day/month/year.
std::optional<QDate> numericDate(const QStringList& numbers, std::optional<DateOrder> order)
{
    if (numbers.size() != 3) return std::nullopt;
    int y, m, d;
    if (numbers[0].size() > 2) {
        if (numbers[1].size() > 2 || numbers[2].size() > 2) return std::nullopt;
        y = yearOf(numbers[0]);
        m = numbers[1].toInt();
        d = numbers[2].toInt();
    } else {
        if (numbers[1].size() > 2) return std::nullopt;
        y = yearOf(numbers[2]);
        m = numbers[0].toInt();
        d = numbers[1].toInt();
        // Without an order, "12/31/2004" stays month-first. "31/12/2004" is no date month-first,
        // so it swaps to day-first. The ambiguous "01/02/2004" stays January 2. Only DayFirst
        // forces the swap; any other order keeps month first.
        if (order == DateOrder::DayFirst || (!order && !QDate::isValid(y, m, d))) std::swap(m, d);
    }
    if (y < 100 || !QDate::isValid(y, m, d)) return std::nullopt;
    return QDate(y, m, d);
}

std::optional<QDate> parseDate(const QString& text, std::optional<DateOrder> order)
{
    static const QRegularExpression partRe(QStringLiteral("[0-9]+|[A-Za-z]+"));
    // Only digits, letters, spaces, commas, slashes, points and hyphens are allowed. The
    // separators themselves are then ignored, so "31.12.2004" and "31-12-2004" split into the same
    // numbers.
    static const QRegularExpression allowedRe(QStringLiteral("^[0-9A-Za-z ,/.\\-]+$"));
    if (!allowedRe.match(text).hasMatch()) return std::nullopt;
    QStringList numbers, words;
    for (auto it = partRe.globalMatch(text); it.hasNext();) {
        const QString part = it.next().captured();
        (part[0].isDigit() ? numbers : words) << part;
    }
    // A leading day name ("Friday, 31 December 2004") adds nothing; no month is spelt like one.
    if (!words.isEmpty() && isDayName(words.first())) words.removeFirst();
    // No more than one word may remain after the day name is removed. One word means the
    // month-name form and none means all numbers.
    if (words.size() > 1 || numbers.size() < 2 || numbers.size() > 3) return std::nullopt;
    return words.size() == 1 ? dateWithMonthName(numbers, words.first()) : numericDate(numbers, order);
}

std::optional<QDateTime> readDate(const QString& text, std::optional<DateOrder> order)
{
    static const QRegularExpression timeRe(
        QStringLiteral("(?:^|(?<=[\\s,T]))(\\d{1,2})(?::(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d+))?)?)?\\s*(am|pm|a|p)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString s = stripBlanks(text);
    if (s.isEmpty()) return std::nullopt;
    QString datePart = s;
    std::optional<QTime> time;
    const QRegularExpressionMatch m = timeRe.match(s);
    // A trailing number counts as a time only with minutes or an am/pm marker, so the "04" in "Dec
    // 31, 04" stays part of the date. The lookbehind lets "T" join an ISO date and time.
    if (m.hasMatch() && (!m.captured(2).isEmpty() || !m.captured(5).isEmpty())) {
        time = parseTime(m);
        if (!time) return std::nullopt;
        datePart = s.left(m.capturedStart(0)).trimmed();
        // In "2004-12-31T10:30" the left part is "2004-12-31T", and the T is dropped only when a
        // digit stands before it.
        if (datePart.endsWith(u'T') && datePart.size() > 1 && datePart[datePart.size() - 2].isDigit()) datePart.chop(1);
        while (datePart.endsWith(u',')) datePart.chop(1);
    }
    if (datePart.isEmpty()) {
        if (!time) return std::nullopt;
        // Text that is only a time is placed on ZeroDate().
        return QDateTime(ZeroDate(), *time);
    }
    const std::optional<QDate> date = parseDate(datePart, order);
    if (!date) return std::nullopt;
    // A date without a time gets midnight.
    return QDateTime(*date, time.value_or(QTime(0, 0)));
}

}  // namespace

std::optional<QDateTime> ToDate(const QString& text) { return readDate(text, std::nullopt); }

std::optional<QDateTime> ToDate(const QString& text, DateOrder order) { return readDate(text, order); }

bool IsDate(const QString& text) { return ToDate(text).has_value(); }

bool IsImpossibleDate(const QString& text)
{
    static const QRegularExpression numericRe(
        QStringLiteral("^(?:\\d{4}([/.\\-])\\d{1,2}\\1\\d{1,2}|\\d{1,2}([/.\\-])\\d{1,2}\\2\\d{2,4})(?:[\\sT].*)?$"));
    static const QRegularExpression namedRe(QStringLiteral(
        "^(?:\\d{1,2}[\\s\\-]+([A-Za-z]+)[\\s,\\-]+\\d{2,4}|([A-Za-z]+)\\s+\\d{1,2},?\\s+\\d{2,4})(?:\\s.*)?$"));
    const QString s = stripBlanks(text);
    // Text that converts is never impossible, so the patterns below only label date-shaped text
    // that ToDate refuses, such as "2004-02-30" or "Feb 30, 2004".
    if (ToDate(s)) return false;
    if (numericRe.match(s).hasMatch()) return true;
    const QRegularExpressionMatch m = namedRe.match(s);
    // For the named forms the word must be a month name, so "31 Foo 2004" is not counted.
    return m.hasMatch() && monthOf(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)) != 0;
}

bool IsPartialNamedDate(const QString& text)
{
    // Matches a month name with a single number, as in "Dec 2004", "Dec. 31" or "31 Dec", which
    // parseDate refuses because it needs two numbers.
    static const QRegularExpression re(QStringLiteral("^(?:([A-Za-z]+)\\.?,?\\s+\\d{1,4}|\\d{1,4}\\s+([A-Za-z]+))$"));
    const QRegularExpressionMatch m = re.match(stripBlanks(text));
    return m.hasMatch() && monthOf(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)) != 0;
}

bool IsDate(const QVariant& value)
{
    if (value.isNull()) return false;
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: return true;
    // A string counts only when ToDate reads it with no date order given.
    case QMetaType::QString: return IsDate(value.toString());
    default: return false;
    }
}

}  // namespace tvl
