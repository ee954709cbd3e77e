// The exact decimal's text as an engine writes it, and the moment's text with microseconds and an
// offset: what the display rule shows of each.
#include "platform/runtime/CellText.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

TEST(Decimal, TheEnginesTextWithItsScaleOrNothing)
{
    const struct {
        const char* text;
        const char* canonical;  // nullptr: no decimal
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
        if (!d) continue;
        EXPECT_EQ(d->text, QLatin1String(c.canonical)) << c.text;
        EXPECT_EQ(d->significantDigits(), c.significant) << c.text;
        const QVariant v = DecimalValue(*d);
        EXPECT_EQ(CellShown(v), QVariant(QLatin1String(c.canonical)));
        EXPECT_EQ(NumberText(v), QLatin1String(c.canonical));
        EXPECT_TRUE(CellAlignsRight(v));
        EXPECT_EQ(v.toString(), QLatin1String(c.canonical));
        EXPECT_DOUBLE_EQ(v.toDouble(), std::stod(c.canonical));
    }
}

TEST(Moment, MicrosecondsAndTheOffsetAsStored)
{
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
    for (const auto& c : cases) {
        const QVariant v = MomentValue(c.m);
        EXPECT_EQ(CellShown(v), QVariant(QLatin1String(c.shown)));
        EXPECT_EQ(CellEdited(v), QVariant(QLatin1String(c.shown)));
        EXPECT_TRUE(CellAlignsRight(v));
        EXPECT_EQ(v.toDateTime(), c.m.wall);
    }
}

TEST(Moment, TheOffsetAtTheEndOfADateAndTime)
{
    const struct {
        const char* text;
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
    for (const auto& c : cases) {
        const std::optional<OffsetSuffix> o = TrailingOffset(QString::fromLatin1(c.text));
        ASSERT_EQ(o.has_value(), c.at >= 0) << c.text;
        if (!o) continue;
        EXPECT_EQ(o->at, c.at) << c.text;
        EXPECT_EQ(o->seconds, c.seconds) << c.text;
    }
}

}  // namespace
