// The exact decimal's text as an engine writes it, and the moment's text with microseconds, an
// offset, infinity, 24:00:00 and days before year 1 or after 9999: what the display rule shows of
// each, what reads back from that text, their order and what code that reckons with Qt's types
// (a host) gets of them.
#include "platform/runtime/CellText.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"

#include <gtest/gtest.h>
#include <limits>

using namespace tvl;

namespace {

// Each text goes through Decimal::fromText, and a non-null canonical means it must parse. The
// stored text, the digit count and every QVariant view of the wrapped value must then match that
// spelling. "+007" loses its sign and leading zeros to become "7", ".5" gains a leading zero, " 42
// " loses its blanks, and "1.50" keeps its trailing zero. Exponents, commas, currency signs, a
// bare trailing point, a lone sign, empty text and "NaN" give no decimal.
TEST(Decimal, TheEnginesTextWithItsScaleOrNothing)
{
    const struct {
        const char* text;
        const char* canonical;  // nullptr: no decimal
        // Leading and trailing zeros are not counted here: "1.50" gives 2, "-0.0500" gives 1,
        // "1000000000000000" gives 1 and "0" gives 0.
        int significant;
    } cases[] = {
        {"9007199254740993.1234", "9007199254740993.1234", 20},
        {"12345678901234567890.5", "12345678901234567890.5", 21},
        {"1000000000000000", "1000000000000000", 1},
        {"1.50", "1.50", 2},
        {"-0.0500", "-0.0500", 1},
        {"+007", "7", 1},
        {".5", "0.5", 1},
        {" 42 ", "42", 2},
        {"0", "0", 0},
        {"1e15", nullptr, 0},
        {"1,5", nullptr, 0},
        {"$12.00", nullptr, 0},
        {"12.", nullptr, 0},
        {"-", nullptr, 0},
        {"", nullptr, 0},
        {"NaN", nullptr, 0},
    };
    for (const auto& c : cases) {
        const std::optional<Decimal> d = Decimal::fromText(c.text);
        ASSERT_EQ(d.has_value(), c.canonical != nullptr) << c.text;
        // For texts that must fail, the ASSERT above has already checked that no decimal came
        // back, so there is nothing more to compare.
        if (!d) continue;
        EXPECT_EQ(d->text, QLatin1String(c.canonical)) << c.text;
        EXPECT_EQ(d->significantDigits(), c.significant) << c.text;
        // Wrapped in a QVariant, the decimal must show, give its number text and convert to a
        // string in the same canonical spelling, and it must align right like any number.
        const QVariant v = DecimalValue(*d);
        EXPECT_EQ(CellShown(v), QVariant(QLatin1String(c.canonical)));
        EXPECT_EQ(NumberText(v), QLatin1String(c.canonical));
        EXPECT_TRUE(CellAlignsRight(v));
        EXPECT_EQ(v.toString(), QLatin1String(c.canonical));
        // The double is compared with std::stod of the same text, so the 20- and 21-digit cases
        // only need to agree at double precision.
        EXPECT_DOUBLE_EQ(v.toDouble(), std::stod(c.canonical));
    }
}

TEST(Moment, MicrosecondsAndTheOffsetAsStored)
{
    // The QTime holds 123 milliseconds, and each Moment adds microseconds below them. 456 shows as
    // ".123456", while 400 shows as ".1234", so trailing zeros of the fraction are not written.
    const QDateTime wall(QDate(2022, 1, 2), QTime(10, 0, 0, 123));
    const struct {
        Moment m;
        const char* shown;
    } cases[] = {
        {Moment{wall, 456}, "2022-01-02 10:00:00.123456"},
        {Moment{wall, 400}, "2022-01-02 10:00:00.1234"},
        {Moment{QDateTime(QDate(2022, 1, 2), QTime(10, 0)), 1}, "2022-01-02 10:00:00.000001"},
        {Moment{QDateTime(QDate(1899, 12, 30), QTime(12, 34, 56, 789)), 12, true}, "12:34:56.789012"},
        {Moment{QDateTime(QDate(2024, 1, 1), QTime(10, 0)), 0, false, true, 7200}, "2024-01-01 10:00:00+02:00"},
        {Moment{QDateTime(QDate(2024, 1, 1), QTime(10, 0)), 0, false, true, -19800}, "2024-01-01 10:00:00-05:30"},
    };
    // For each moment, the shown and edited text must match and the cell aligns right. toDateTime
    // gives a QDateTime in the stored offset when there is one, an invalid one for a time alone,
    // and the wall time otherwise. text() must read back as an equal Moment.
    for (const auto& c : cases) {
        const QVariant v = MomentValue(c.m);
        EXPECT_EQ(CellShown(v), QVariant(QLatin1String(c.shown)));
        EXPECT_EQ(CellEdited(v), QVariant(QLatin1String(c.shown)));
        EXPECT_TRUE(CellAlignsRight(v));
        // The same instant, with its offset.
        EXPECT_EQ(v.toDateTime(),
                  c.m.hasOffset   ? QDateTime(c.m.wall.date(), c.m.wall.time(), Qt::OffsetFromUTC, c.m.offsetSeconds)
                  : c.m.timeAlone ? QDateTime()
                                  : c.m.wall);
        // The caller passes the time-alone flag, so a text such as "12:34:56.789012" reads back as
        // a time with no date.
        EXPECT_EQ(ReadMoment(c.m.text(), c.m.timeAlone), c.m) << c.shown;
    }
}

// Builds a moment with no offset: a day, a time that defaults to midnight, and microseconds beyond
// the QTime's milliseconds.
Moment momentOn(QDate day, QTime time = QTime(0, 0), int microseconds = 0)
{
    return Moment{QDateTime(day, time), microseconds};
}

// PostgreSQL's own values beyond a QDateTime's reading: as psql prints them, each read back.
TEST(Moment, TheEnginesValuesBeyondEveryDayAndBeforeTheFirst)
{
    // The infinity field is 1 for "infinity" and -1 for "-infinity"; the other fields stay at
    // their defaults.
    Moment infinity;
    infinity.infinity = 1;
    Moment minusInfinity;
    minusInfinity.infinity = -1;
    // QDate has no year 0, so -44 is 44 BC and shows with a four-digit year and " BC". The
    // 3208-second offset is 53 min 28 s, and it is written with all three fields as "+00:53:28".
    Moment berlinLocalMeanTime = momentOn(QDate(-44, 3, 15), QTime(10, 53, 28));
    berlinLocalMeanTime.hasOffset = true;
    berlinLocalMeanTime.offsetSeconds = 3208;
    // The 24:00:00 moment with an offset added shows as "24:00:00+02:00".
    Moment timeWithOffset = Moment::endOfDayTime();
    timeWithOffset.hasOffset = true;
    timeWithOffset.offsetSeconds = 7200;
    const struct {
        Moment m;
        const char* shown;
    } cases[] = {
        {infinity, "infinity"},
        {minusInfinity, "-infinity"},
        {Moment::endOfDayTime(), "24:00:00"},
        {timeWithOffset, "24:00:00+02:00"},
        {momentOn(QDate(-44, 3, 15), QTime(10, 0), 5), "0044-03-15 10:00:00.000005 BC"},
        {momentOn(QDate(-4713, 1, 1)), "4713-01-01 BC"},
        {momentOn(QDate(5874897, 12, 31)), "5874897-12-31"},
        {momentOn(QDate(294276, 12, 31), QTime(23, 59, 59, 999), 999), "294276-12-31 23:59:59.999999"},
        {berlinLocalMeanTime, "0044-03-15 10:53:28+00:53:28 BC"},
    };
    // Each value must display as psql prints it. Both that display text and isoText() must read
    // back to an equal Moment.
    for (const auto& c : cases) {
        const QVariant v = MomentValue(c.m);
        EXPECT_EQ(CellShown(v), QVariant(QLatin1String(c.shown)));
        EXPECT_EQ(ReadMoment(QString::fromLatin1(c.shown), c.m.timeAlone), c.m) << c.shown;
        EXPECT_EQ(ReadMoment(c.m.isoText(), c.m.timeAlone), c.m) << c.shown;
    }
    // psql's short offsets and a blank or a T.
    EXPECT_EQ(ReadMoment(u"2024-10-27 02:30:00+02", false), ReadMoment(u"2024-10-27T02:30:00+02:00", false));
    // Each text must be rejected: 30 February, a time past 24:00:00, 24:00:00 after a date, year
    // 0, BC on a bare time, a word, an offset of 16 hours and an AD suffix. The time-alone flag is
    // true only for texts that hold a colon and do not start with '2'. Here that is "12:00 BC"
    // alone, so "24:00:01" is read as date-and-time text.
    for (const char* text : {"2024-02-30", "24:00:01", "2024-01-01 24:00:00", "0000-01-01", "12:00 BC", "tomorrow",
                             "2024-01-01 10:00:00+16", "2024-01-01 10:00:00 AD"})
        EXPECT_FALSE(ReadMoment(QString::fromLatin1(text), QByteArray(text).count(':') > 0 && text[0] != '2')) << text;
}

// -infinity first, infinity last; offsets by their instant; 24:00:00 after every other time.
TEST(Moment, OrderedByTheirValue)
{
    // A text is read as a time alone when its third character is a colon, as in "23:59:59.999999".
    // The result is dereferenced unchecked, so every text given to it must parse.
    const auto read = [](const char* text) { return *ReadMoment(QString::fromLatin1(text), text[2] == ':'); };
    // Strictly ascending. The list runs from BC dates through years above 9999 to the largest date
    // shown in the previous test.
    const char* const ascending[] = {"-infinity",
                                     "4713-01-01 BC",
                                     "0044-03-15 10:00:00 BC",
                                     "0001-01-01",
                                     "2024-10-27 02:30:00.000001",
                                     "2024-10-27 02:30:00.5",
                                     "10000-01-01",
                                     "294276-12-31 23:59:59.999999",
                                     "5874897-12-31",
                                     "infinity"};
    // Each adjacent pair must give exactly -1 one way, 1 the other way and 0 against itself.
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        EXPECT_EQ(CompareMoments(read(ascending[i]), read(ascending[i + 1])), -1) << ascending[i];
        EXPECT_EQ(CompareMoments(read(ascending[i + 1]), read(ascending[i])), 1) << ascending[i];
        EXPECT_EQ(CompareMoments(read(ascending[i]), read(ascending[i])), 0) << ascending[i];
    }
    // The later wall-clock reading is the earlier instant: 02:30+02 is 00:30 UTC.
    EXPECT_EQ(CompareMoments(read("2024-10-27 02:30:00+02"), read("2024-10-27 02:30:00+01")), -1);
    // 03:40+02 is 01:40 UTC, which is later than 02:30+01 at 01:30 UTC.
    EXPECT_EQ(CompareMoments(read("2024-10-27 03:40:00+02"), read("2024-10-27 02:30:00+01")), 1);
    // One instant in two offsets is one place in the order.
    EXPECT_EQ(CompareMoments(read("2024-10-27 02:30:00+02"), read("2024-10-27 00:30:00Z")), 0);
    // The counts a sort orders by: infinity at their ends, nothing beyond their range.
    EXPECT_EQ(MomentInstant(read("-infinity")), std::numeric_limits<qint64>::min());
    // The infinities take the ends of qint64, so they sort outside every finite count.
    EXPECT_EQ(MomentInstant(read("infinity")), std::numeric_limits<qint64>::max());
    // The count is in microseconds: 2,440,550 days × 86,400 s × 1,000,000 gives
    // 210,863,520,000,000,000 below zero.
    EXPECT_EQ(MomentInstant(read("4713-01-01 BC")), -210863520000000000);
    // A count of microseconds for a date near year 294276 passes qint64's limit of about 9.22e18,
    // so no count is given here.
    EXPECT_EQ(MomentInstant(read("294276-12-31 23:59:59.999999")), std::nullopt);
    // The end-of-day time sorts after the last microsecond of the day.
    EXPECT_EQ(CompareMoments(read("23:59:59.999999"), Moment::endOfDayTime()), -1);
}

// What code that reckons with Qt's types gets of a Moment: the same instant, the time of day, or
// no value where no Qt type holds it; the ISO text.
TEST(Moment, QtTypesWhereTheyHoldIt)
{
    // The same instant, 08:00:00.500 UTC, comes back as a QDateTime that still carries the +7200
    // offset. toString writes it in ISO form with milliseconds and "+02:00".
    const QVariant offset = MomentValue(*ReadMoment(u"2024-01-01 10:00:00.5+02:00", false));
    EXPECT_EQ(offset.toDateTime(), QDateTime(QDate(2024, 1, 1), QTime(8, 0, 0, 500), Qt::UTC));
    EXPECT_EQ(offset.toDateTime().offsetFromUtc(), 7200);
    EXPECT_EQ(offset.toString(), QStringLiteral("2024-01-01T10:00:00.500+02:00"));
    // A time alone converts to a QTime truncated to milliseconds (789) and gives no valid
    // QDateTime. Its string still keeps all six fraction digits.
    const QVariant micro = MomentValue(*ReadMoment(u"12:34:56.789012", true));
    EXPECT_EQ(micro.toTime(), QTime(12, 34, 56, 789));
    EXPECT_FALSE(micro.toDateTime().isValid());
    EXPECT_EQ(micro.toString(), QStringLiteral("12:34:56.789012"));
    // Without an offset, toString is ISO with a 'T' and all six microsecond digits, and toDate
    // drops the time.
    const QVariant day = MomentValue(*ReadMoment(u"2022-01-02 10:00:00.123456", false));
    EXPECT_EQ(day.toString(), QStringLiteral("2022-01-02T10:00:00.123456"));
    EXPECT_EQ(day.toDate(), QDate(2022, 1, 2));
    // The infinities have no Qt date or datetime, and their string is the word as read.
    for (const char* none : {"infinity", "-infinity"}) {
        const QVariant v = MomentValue(*ReadMoment(QString::fromLatin1(none), false));
        EXPECT_FALSE(v.toDateTime().isValid()) << none;
        EXPECT_FALSE(v.toDate().isValid()) << none;
        EXPECT_EQ(v.toString(), QLatin1String(none));
    }
    // 24:00:00 is not a valid QTime, so toTime is invalid, yet toString still gives the text.
    const QVariant endOfDay = MomentValue(Moment::endOfDayTime());
    EXPECT_FALSE(endOfDay.toTime().isValid());
    EXPECT_EQ(endOfDay.toString(), QStringLiteral("24:00:00"));
}

// A decimal to a whole number where it is one within the range, and a failed conversion otherwise.
TEST(Decimal, AWholeNumberToQtsIntegersOnly)
{
    // whole says whether toLongLong must succeed, and value is what it must return, with 0 on
    // failure.
    const struct {
        const char* text;
        bool whole;
        qlonglong value;
    } cases[] = {
        {"12", true, 12},
        {"-12.000", true, -12},
        {"9223372036854775807", true, 9223372036854775807LL},
        {"9223372036854775808", false, 0},
        {"12.5", false, 0},
        {"0.0001", false, 0},
    };
    for (const auto& c : cases) {
        const QVariant v = DecimalValue(*Decimal::fromText(c.text));
        // ok starts opposite to the expected outcome, so a conversion that never writes ok fails
        // the check.
        bool ok = !c.whole;
        EXPECT_EQ(v.toLongLong(&ok), c.value) << c.text;
        EXPECT_EQ(ok, c.whole) << c.text;
        // toInt must also fail once the value reaches 2^31. Only the upper bound is tested because
        // the only negative case is -12.
        EXPECT_EQ(v.toInt(&ok), c.whole && c.value < (1LL << 31) ? int(c.value) : 0) << c.text;
        EXPECT_EQ(ok, c.whole && c.value < (1LL << 31)) << c.text;
    }
}

// The engines' own spellings of the numbers that are not finite, of minus zero and of bytes.
TEST(Spelling, AsTheEngineThatGaveTheValueWritesIt)
{
    // The standard spelling and the SQLite one differ. -0.0 as a double or a float is "-0" against
    // "0", and bytes are "\x" with lowercase hex against X'…' with uppercase hex. Empty bytes are
    // "\x" or X''.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        QVariant value;
        const char* standard;
        const char* sqlite;
    } cases[] = {
        {inf, "Infinity", "Inf"},
        {-inf, "-Infinity", "-Inf"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN", "NaN"},
        {-0.0, "-0", "0"},
        {QVariant(-0.0f), "-0", "0"},
        {QByteArray("\x00\xff", 2), "\\x00ff", "X'00FF'"},
        {QByteArray(), "\\x", "X''"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellShown(c.value), QVariant(QLatin1String(c.standard)));
        EXPECT_EQ(CellShown(c.value, ValueSpelling::Sqlite), QVariant(QLatin1String(c.sqlite)));
        // Byte arrays must never align right; nothing is asserted about alignment for the other
        // values.
        EXPECT_FALSE(CellAlignsRight(c.value) && c.value.typeId() == QMetaType::QByteArray);
    }
}

// TrailingOffset finds an offset suffix at the end of a text and gives where it starts and its
// value in seconds. "Z" means 0, the colon may be left out, and a single-digit hour such as "+2"
// is not an offset.
TEST(Moment, TheOffsetAtTheEndOfADateAndTime)
{
    const struct {
        const char* text;
        // The index where the suffix begins: 19 after "2024-01-01 10:00:00" and 5 after "10:00".
        int at;  // -1: no offset
        int seconds;
    } cases[] = {
        {"2024-01-01 10:00:00+02:00", 19, 7200},
        {"2024-01-01 10:00:00+02", 19, 7200},
        {"2024-01-01T10:00:00-0530", 19, -19800},
        {"2024-01-01T10:00:00Z", 19, 0},
        {"2024-01-01", -1, 0},
        {"2024-01-01 10:00:00", -1, 0},
        {"10:00-05", 5, -18000},
        {"2024-01-01 10:00:00+2", -1, 0},
    };
    // Texts that must have no offset stop after the has_value check; the rest compare the position
    // and the seconds.
    for (const auto& c : cases) {
        const std::optional<OffsetSuffix> o = TrailingOffset(QString::fromLatin1(c.text));
        ASSERT_EQ(o.has_value(), c.at >= 0) << c.text;
        if (!o) continue;
        EXPECT_EQ(o->at, c.at) << c.text;
        EXPECT_EQ(o->seconds, c.seconds) << c.text;
    }
}

}  // namespace
