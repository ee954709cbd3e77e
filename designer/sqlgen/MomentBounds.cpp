#include "designer/sqlgen/MomentBounds.h"

#include "core/CriterionReading.h"

#include <QDate>
#include <algorithm>

namespace tvl::sqlgen {

namespace {

// The largest offset from UTC the function reads (+14:59), in minutes.
constexpr int kLargestOffset = 14 * 60 + 59;
// The minutes of a day as a text may write them: 00:00 to 24:59.
constexpr int kLastWrittenMinute = 24 * 60 + 59;

// A julian day number's reach beyond a literal's minute in the ranges of numbers (a day is 1):
// more than a minute, so every number the function reads in that minute lies inside.
const QLatin1String kDayNumberReach("0.001");
// Above every julian day number the function reads (9999-12-31 is 5373484.5).
const QLatin1String kLastDayNumber("5373485");

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

QString minuteText(int minute) { return twoDigits(minute / 60) + u':' + twoDigits(minute % 60); }

bool subMillisecond(QStringView text)
{
    qsizetype digits = 0;
    for (qsizetype k = text.indexOf(u'.') + 1; k > 0 && k < text.size() && text[k].isDigit(); ++k) ++digits;
    return digits > 3;
}

// The text of a day ('0044-03-15'); empty for a day before year 1 or after year 9999.
QString dayText(qint64 julianDay)
{
    const QDate d = QDate::fromJulianDay(julianDay);
    if (!d.isValid() || d.year() < 1 || d.year() > 9999) return QString();
    return QString::number(d.year()).rightJustified(4, u'0') + u'-' + twoDigits(d.month()) + u'-' + twoDigits(d.day());
}

}  // namespace

std::optional<LiteralMoment> LiteralMomentOf(QStringView text, MomentKind kind)
{
    if (kind == MomentKind::Time) {
        const std::optional<QTime> t = IsoTimeOf(text);
        if (!t) return std::nullopt;
        return LiteralMoment{0, t->hour() * 60 + t->minute(), subMillisecond(text)};
    }
    // A moment written with its offset is bounded by its instant (the offset taken off).
    std::optional<IsoZonedMoment> d = IsoZonedMomentOf(text);
    if (const std::optional<IsoDayTime> local = d ? std::nullopt : IsoDayTimeOf(text)) d = IsoZonedMoment{*local, 0};
    if (!d) return std::nullopt;
    const qint64 minutes = d->local.day.toJulianDay() * 1440 + qint64(d->local.time.hour()) * 60 +
                           d->local.time.minute() - d->offsetMinutes;
    return LiteralMoment{minutes / 1440, int(minutes % 1440), subMillisecond(text)};
}

TextSpan TextSpanOf(const LiteralMoment& moment, MomentKind kind)
{
    if (kind == MomentKind::Time) {
        const int from = std::max(0, moment.minute - kLargestOffset);
        const int to = std::min(kLastWrittenMinute, moment.minute + kLargestOffset);
        return {minuteText(from), minuteText(to) + u'~'};
    }
    // Every text of a day, whatever follows its date, lies in [day, day + '~'). A time of 24:mm is
    // written on the day before its own: the first hour of a day is on two days.
    const qint64 firstMinute = moment.day * 1440 + moment.minute - kLargestOffset;
    qint64 firstDay = firstMinute / 1440;
    if (firstMinute % 1440 < 60) --firstDay;
    const qint64 lastDay = (moment.day * 1440 + moment.minute + kLargestOffset) / 1440;
    const QString to = dayText(lastDay);
    return {dayText(firstDay), (to.isEmpty() ? QStringLiteral("9999-12-31") : to) + u'~'};
}

namespace {

QString quoted(const QString& text) { return u'\'' + text + u'\''; }

QString dayNumberNear(const QString& function, const QString& literal, char16_t sign)
{
    return function + u'(' + literal + QStringLiteral(") ") + sign + u' ' + kDayNumberReach;
}

qint64 minutesOf(const LiteralMoment& m) { return m.day * 1440 + m.minute; }

}  // namespace

std::vector<IndexRange> RangesFromTo(const std::optional<MomentBound>& low, const std::optional<MomentBound>& high,
                                     const QString& function, MomentKind kind)
{
    std::vector<size_t> items;
    if (low) items.push_back(low->item);
    if (high && (!low || high->item != low->item)) items.push_back(high->item);
    const QString to = high ? quoted(TextSpanOf(high->moment, kind).to) : QString();
    if (!low) return {{QString(), to, false, items}};
    std::vector<IndexRange> out;
    if (kind == MomentKind::Date) {
        out.push_back({dayNumberNear(function, low->text, u'-'),
                       high ? dayNumberNear(function, high->text, u'+') : QString(kLastDayNumber), true, items});
    }
    out.push_back({quoted(TextSpanOf(low->moment, kind).from), to, false, items});
    return out;
}

std::optional<IndexRange> DayNumbersBetween(const MomentBound& low, const MomentBound& high, const QString& function,
                                            MomentKind kind)
{
    // Literals four minutes apart by their minutes are more than three apart, twice the reach.
    if (kind != MomentKind::Date || minutesOf(high.moment) - minutesOf(low.moment) < 4) return std::nullopt;
    return IndexRange{
        dayNumberNear(function, low.text, u'+'), dayNumberNear(function, high.text, u'-'), true, {low.item, high.item}};
}

namespace {

void join(IndexRange& into, const IndexRange& r)
{
    into.high = r.high;
    into.items.insert(into.items.end(), r.items.begin(), r.items.end());
}

}  // namespace

std::vector<IndexRange> RangesOf(std::vector<MomentBound> bounds, const QString& function, MomentKind kind)
{
    std::sort(bounds.begin(), bounds.end(),
              [](const MomentBound& a, const MomentBound& b) { return a.moment < b.moment; });
    std::vector<IndexRange> numbers;
    std::vector<IndexRange> texts;
    for (size_t k = 0; k < bounds.size(); ++k) {
        for (const IndexRange& r : RangesFromTo(bounds[k], bounds[k], function, kind)) {
            if (!r.numbers) {
                texts.push_back(r);
            } else if (!numbers.empty() && minutesOf(bounds[k].moment) - minutesOf(bounds[k - 1].moment) <= 3) {
                // The day numbers about literals three minutes apart or more do not meet (the reach
                // is 1.44 minutes each way).
                join(numbers.back(), r);
            } else {
                numbers.push_back(r);
            }
        }
    }
    // Spans of texts meet where the next begins before the last ends.
    std::sort(texts.begin(), texts.end(), [](const IndexRange& a, const IndexRange& b) { return a.low < b.low; });
    for (IndexRange& r : texts) {
        if (numbers.empty() || numbers.back().numbers || r.low > numbers.back().high) {
            numbers.push_back(std::move(r));
        } else {
            r.high = std::max(numbers.back().high, r.high);
            join(numbers.back(), r);
        }
    }
    return numbers;
}

QString InRangeSql(const QString& field, const IndexRange& range)
{
    QStringList tests;
    if (!range.high.isEmpty()) tests << field + QStringLiteral(" < ") + range.high;
    if (!range.low.isEmpty()) tests << field + QStringLiteral(" >= ") + range.low;
    if (!range.numbers) std::reverse(tests.begin(), tests.end());
    return tests.join(QStringLiteral(" AND "));
}

QString SearchedRangeSql(const QString& field, const QString& stored, const IndexRange& range)
{
    return InRangeSql(stored, range) + QStringLiteral(" AND ") + InRangeSql(field, range);
}

std::vector<IndexRange> TextsFirst(const std::vector<IndexRange>& ranges)
{
    std::vector<IndexRange> order(ranges);
    std::stable_partition(order.begin(), order.end(), [](const IndexRange& r) { return !r.numbers; });
    return order;
}

QString InRangesSql(const QString& field, const QString& stored, const std::vector<IndexRange>& ranges)
{
    QStringList each;
    for (const IndexRange& r : TextsFirst(ranges)) each << SearchedRangeSql(field, stored, r);
    return each.join(QStringLiteral(" OR "));
}

namespace {

// The search over bounds[from, to): `field` lies at or above bounds[from - 1] and below bounds[to]
// (none for -1 and the end).
QString searchBetween(const QString& field, const QStringList& bounds, const QStringList& leaves, qsizetype from,
                      qsizetype to)
{
    if (from == to) {
        const QString& leaf = leaves[from];
        const bool constant = leaf == u"0" || leaf == u"1";
        if (from == bounds.size() && constant)
            return QStringLiteral("CASE WHEN %1 IS NOT NULL THEN %2 END").arg(field, leaf);
        return leaf;
    }
    const qsizetype mid = (from + to) / 2;
    return QStringLiteral("CASE WHEN %1 < %2 THEN %3 ELSE %4 END")
        .arg(field, bounds[mid], searchBetween(field, bounds, leaves, from, mid),
             searchBetween(field, bounds, leaves, mid + 1, to));
}

}  // namespace

QString SearchSql(const QString& field, const QStringList& bounds, const QStringList& leaves)
{
    Q_ASSERT(leaves.size() == bounds.size() + 1);
    return searchBetween(field, bounds, leaves, 0, bounds.size());
}

}  // namespace tvl::sqlgen
