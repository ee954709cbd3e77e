#include "Convert.h"

#include <QRegularExpression>
#include <QStringList>

namespace tvl {

namespace {

QString stripBlanks(const QString& text)
{
    int b = 0, e = int(text.size());
    while (b < e && (text[b] == u' ' || text[b] == u'\t')) ++b;
    while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t')) --e;
    return text.mid(b, e - b);
}

}  // namespace

std::optional<double> ToNumber(const QString& text)
{
    const QString s = stripBlanks(text);
    int i = 0;
    const int n = int(s.size());
    bool negative = false, sign = false, currency = false;
    // Sign and currency symbol in either order, each at most once.
    for (int k = 0; k < 2 && i < n; ++k) {
        if (!sign && (s[i] == u'+' || s[i] == u'-')) {
            sign = true;
            negative = s[i] == u'-';
            ++i;
        } else if (!currency && s[i] == u'$') {
            currency = true;
            ++i;
        }
    }
    QString plain;  // the number without separators, for the conversion
    int digits = 0;
    bool lastWasDigit = false;
    while (i < n && (s[i].isDigit() || (s[i] == u',' && lastWasDigit))) {
        if (s[i] != u',') {
            plain += s[i];
            ++digits;
        }
        lastWasDigit = s[i].isDigit();
        ++i;
    }
    if (i > 0 && s[i - 1] == u',') return std::nullopt;  // "1," is not a number
    if (i < n && s[i] == u'.') {
        plain += u'.';
        ++i;
        while (i < n && s[i].isDigit()) {
            plain += s[i++];
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        QString exp = QStringLiteral("e");
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) exp += s[i++];
        int expDigits = 0;
        while (i < n && s[i].isDigit()) {
            exp += s[i++];
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
        plain += exp;
    }
    if (i != n) return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    return negative ? -v : v;
}

bool IsNumeric(const QString& text) { return ToNumber(text).has_value(); }

bool IsNumeric(const QVariant& value)
{
    if (value.isNull()) return false;
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Bool:
        return true;
    case QMetaType::QString: return IsNumeric(value.toString());
    default: return false;
    }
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
    if (digits.size() == 2 || digits.size() == 1) return v < 30 ? 2000 + v : 1900 + v;
    if (digits.size() == 4 && v >= 100) return v;
    return -1;
}

std::optional<QTime> parseTime(const QRegularExpressionMatch& m)
{
    int h = m.captured(1).toInt();
    const int mi = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4).toLower();
    if (!half.isEmpty()) {
        if (h > 12) return std::nullopt;
        if (half.startsWith(u'p') && h < 12) h += 12;
        if (half.startsWith(u'a') && h == 12) h = 0;
    }
    QTime t(h, mi, s);
    if (!t.isValid()) return std::nullopt;
    return t;
}

std::optional<QDate> parseDate(const QString& text)
{
    static const QRegularExpression partRe(QStringLiteral("[0-9]+|[A-Za-z]+"));
    static const QRegularExpression allowedRe(QStringLiteral("^[0-9A-Za-z ,/.\\-]+$"));
    if (!allowedRe.match(text).hasMatch()) return std::nullopt;
    QStringList numbers, words;
    for (auto it = partRe.globalMatch(text); it.hasNext();) {
        const QString part = it.next().captured();
        (part[0].isDigit() ? numbers : words) << part;
    }
    // A leading day name ("Friday, 31 December 2004") adds nothing; no month is spelt like one.
    if (!words.isEmpty() && isDayName(words.first())) words.removeFirst();
    if (words.size() > 1 || numbers.size() < 2 || numbers.size() > 3) return std::nullopt;
    int y = -1, m = 0, d = 0;
    if (words.size() == 1) {
        if (numbers.size() != 2) return std::nullopt;
        m = monthOf(words.first());
        if (m == 0) return std::nullopt;
        // "2004 Dec 31": a leading long number is the year; otherwise day then year.
        const bool yearFirst = numbers[0].size() > 2;
        d = numbers[yearFirst ? 1 : 0].toInt();
        if (numbers[yearFirst ? 1 : 0].size() > 2) return std::nullopt;
        y = yearOf(numbers[yearFirst ? 0 : 1]);
    } else {
        if (numbers.size() != 3) return std::nullopt;
        if (numbers[0].size() > 2) {  // year first: ISO order
            y = yearOf(numbers[0]);
            m = numbers[1].toInt();
            d = numbers[2].toInt();
            if (numbers[1].size() > 2 || numbers[2].size() > 2) return std::nullopt;
        } else {
            if (numbers[1].size() > 2) return std::nullopt;
            y = yearOf(numbers[2]);
            m = numbers[0].toInt();
            d = numbers[1].toInt();
            if (!QDate::isValid(y, m, d)) std::swap(m, d);  // day/month/year
        }
    }
    if (y < 100 || !QDate::isValid(y, m, d)) return std::nullopt;
    return QDate(y, m, d);
}

}  // namespace

std::optional<QDateTime> ToDate(const QString& text)
{
    static const QRegularExpression timeRe(
        QStringLiteral("(?:^|(?<=[\\s,T]))(\\d{1,2})(?::(\\d{1,2})(?::(\\d{1,2}))?)?\\s*(am|pm|a|p)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString s = stripBlanks(text);
    if (s.isEmpty()) return std::nullopt;
    QString datePart = s;
    std::optional<QTime> time;
    const QRegularExpressionMatch m = timeRe.match(s);
    if (m.hasMatch() && (!m.captured(2).isEmpty() || !m.captured(4).isEmpty())) {
        time = parseTime(m);
        if (!time) return std::nullopt;
        datePart = s.left(m.capturedStart(0)).trimmed();
        if (datePart.endsWith(u'T') && datePart.size() > 1 && datePart[datePart.size() - 2].isDigit()) datePart.chop(1);
        while (datePart.endsWith(u',')) datePart.chop(1);
    }
    if (datePart.isEmpty()) {
        if (!time) return std::nullopt;
        return QDateTime(ZeroDate(), *time);
    }
    const std::optional<QDate> date = parseDate(datePart);
    if (!date) return std::nullopt;
    return QDateTime(*date, time.value_or(QTime(0, 0)));
}

bool IsDate(const QString& text) { return ToDate(text).has_value(); }

bool IsDate(const QVariant& value)
{
    if (value.isNull()) return false;
    switch (value.typeId()) {
    case QMetaType::QDate: case QMetaType::QDateTime: case QMetaType::QTime: return true;
    case QMetaType::QString: return IsDate(value.toString());
    default: return false;
    }
}

}  // namespace tvl
