// The one order of values: numbers by every digit across whole numbers, doubles and exact decimals,
// NaN in one place, moments by instant, classes in SQLite's order; the nearest double of a decimal
// and whether it is exact; the amount of a money text.
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"
#include "platform/runtime/ValueOrder.h"

#include <QDateTime>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace tvl;

namespace {

// Folds a comparison to -1, 0 or 1, since only the sign of CompareNumbers and CompareValues is
// checked.
int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// 10^400 lies above the largest double (about 1.8e308), and kBelowDoubles, 10^-401, lies below the
// smallest denormal (about 4.9e-324) while still being positive.
const std::string kBeyondDoubles = "1" + std::string(400, '0');  // 1e400
const std::string kBelowDoubles = "0." + std::string(400, '0') + "1";

// Short builders for the three forms an OrderNumber takes: a qint64, a double, or decimal digits.
OrderNumber whole(qint64 v) { return OrderNumber::ofWhole(v); }
OrderNumber real(double v) { return OrderNumber::ofReal(v); }
// That is why the 400-digit texts are named strings that live for the whole test rather than
// temporaries.
OrderNumber digits(std::string_view text) { return OrderNumber::ofDigits(text); }  // text outlives it

// 9007199254740993 is 2^53 + 1 and has no double, so it sorts above the double 2^53. qint64's
// maximum sorts below 2^63 as a double, minus zero equals zero, and 10^400 sorts between the
// largest double and infinity.
TEST(ValueOrder, NumbersCompareByEveryDigit)
{
    const double max = std::numeric_limits<double>::max(), inf = HUGE_VAL;
    const std::string minusBeyond = "-" + kBeyondDoubles;
    const struct {
        OrderNumber a, b;
        int expected;
    } cases[] = {
        {whole(9007199254740993), real(9007199254740992.0), 1},
        {digits("9007199254740993"), real(9007199254740992.0), 1},
        {digits("9007199254740993"), whole(9007199254740993), 0},
        {digits("9007199254740993.1"), digits("9007199254740993.2"), -1},
        {digits("0.1"), real(0.1), -1},  // the double is 0.1000000000000000055...
        {digits("0.5"), real(0.5), 0},
        {digits("1.50"), digits("1.5"), 0},
        {digits("-0.00"), whole(0), 0},
        {real(-0.0), whole(0), 0},
        {real(-0.0), real(0.0), 0},
        {real(0.5), whole(0), 1},
        {real(-0.5), whole(0), -1},
        {real(-0.5), whole(-1), 1},
        {whole(std::numeric_limits<qint64>::max()), real(9223372036854775808.0), -1},
        {whole(std::numeric_limits<qint64>::min()), real(-9223372036854775808.0), 0},
        {digits("9223372036854775808"), whole(std::numeric_limits<qint64>::max()), 1},
        {digits(kBeyondDoubles), real(max), 1},
        {digits(kBeyondDoubles), real(inf), -1},
        {digits(minusBeyond), real(-inf), 1},
        {digits(minusBeyond), digits(kBeyondDoubles), -1},
        {digits(kBelowDoubles), real(0), 1},
        {digits(kBelowDoubles), real(std::numeric_limits<double>::denorm_min()), -1},
        {real(inf), real(inf), 0},
        {real(-inf), whole(std::numeric_limits<qint64>::min()), -1},
    };
    for (const auto& c : cases) {
        // Prints both operands, with digit text cut to 30 characters so the 400-digit cases stay
        // readable.
        SCOPED_TRACE(testing::Message() << c.a.form << ":" << c.a.whole << "/" << c.a.real << "/"
                                        << c.a.digits.substr(0, 30) << " against " << c.b.form << ":" << c.b.whole
                                        << "/" << c.b.real << "/" << c.b.digits.substr(0, 30));
        EXPECT_EQ(sign(CompareNumbers(c.a, c.b)), c.expected);
        EXPECT_EQ(sign(CompareNumbers(c.b, c.a)), -c.expected);
    }
}

// Generated decimals of every length: the nearest double is the correctly rounded one (what
// from_chars gives), its order follows the decimals', and it is called exact only where it is (and
// wherever it is, for texts of up to 19 characters).
TEST(ValueOrder, TheNearestDoubleOfADecimal)
{
    // The fixed seed gives the same 4000 texts on every run.
    std::mt19937_64 random(84);
    std::vector<std::string> texts;
    // Each text has a minus sign one time in three, up to 23 whole digits led by a nonzero digit
    // (or a single "0"), and up to 7 fraction digits.
    for (int i = 0; i < 4000; ++i) {
        std::string t = random() % 3 == 0 ? "-" : "";
        const int whole = int(random() % 24), fraction = int(random() % 8);
        t += whole == 0 ? std::string("0") : std::to_string(1 + random() % 9);
        for (int k = 1; k < whole; ++k) t += char('0' + random() % 10);
        if (fraction) t += '.';
        for (int k = 0; k < fraction; ++k) t += char('0' + random() % 10);
        texts.push_back(t);
    }
    // Added by hand: 2^53 + 1, which lies between doubles; 0.125, which is exact; and a value
    // beyond every double.
    texts.push_back("9007199254740993");
    texts.push_back("0.125");
    texts.push_back(kBeyondDoubles);
    for (const std::string& t : texts) {
        bool exact = false;
        const double nearest = NearestDouble(digits(t), &exact);
        double expected = 0;
        // from_chars gives the correctly rounded double. For 10^400 it reports a range error, and
        // no comparison is made.
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), expected);
        if (ec == std::errc()) {
            EXPECT_EQ(nearest, expected) << t;
        }
        // Exact only where it is; where it is, known to be so up to 19 digits.
        const bool equal = CompareNumbers(digits(t), real(nearest)) == 0;
        // exact must agree with CompareNumbers equality whenever it is set, and for texts of up to
        // 19 characters also when it is not.
        if (exact || t.size() <= 19) {
            EXPECT_EQ(exact, equal) << t;
        }
    }
    // A decimal said to read back from its double shares that double with no other number so said.
    const struct {
        const char* text;
        bool roundTrip;
    } told[] = {{"0.1", true},
                {"0.10", true},
                {"123456789012345", true},
                {"12345678901234.5", true},
                {"9007199254740993", false},
                {"9007199254740992", false},
                {"1234567890123456", false},
                {"0", true},
                {"-0.00", true},
                {kBelowDoubles.c_str(), false},
                {kBeyondDoubles.c_str(), false}};
    for (const auto& c : told) {
        // roundTrip starts opposite to the expectation so an unwritten flag fails. In this table
        // the 15-digit texts round trip and the 16-digit ones do not, even 9007199254740992 whose
        // double is exact.
        bool roundTrip = !c.roundTrip;
        (void)NearestDouble(digits(c.text), nullptr, &roundTrip);
        EXPECT_EQ(roundTrip, c.roundTrip) << c.text;
    }
    // Where two neighbouring texts round to different doubles, the doubles must order the same way
    // as the decimals do.
    for (size_t i = 1; i < texts.size(); ++i) {
        const int order = CompareNumbers(digits(texts[i - 1]), digits(texts[i]));
        const double a = NearestDouble(digits(texts[i - 1])), b = NearestDouble(digits(texts[i]));
        if (a != b) {
            EXPECT_EQ(sign(order), a < b ? -1 : 1) << texts[i - 1] << " " << texts[i];
        }
    }
}

// 1 January 2024 at the given hour with a whole-hour offset: offsetMoment(10, 2) is 08:00 UTC.
Moment offsetMoment(int hour, int offsetHours)
{
    Moment m{QDateTime(QDate(2024, 1, 1), QTime(hour, 0))};
    m.hasOffset = true;
    m.offsetSeconds = offsetHours * 3600;
    return m;
}

// Groups of equal values, each group before the next.
TEST(ValueOrder, ValuesOrderByClassThenByValue)
{
    // The parse result is dereferenced unchecked, so each text given to it must be a valid
    // decimal.
    const auto decimal = [](const char* text) { return DecimalValue(*Decimal::fromText(text)); };
    // Within a group every value compares equal, and each group sorts before the next. Null comes
    // first, then numbers of every type mixed, with NaN of either sign after +infinity. Dates and
    // times follow, where a date equals its midnight and 03:00-05 equals 08:00 as UTC. Strings
    // come next, without regard to case, so "Banana" sorts after "apricot". Bytes come last.
    const QList<QVariantList> groups = {
        {QVariant()},
        {-HUGE_VAL},
        {decimal(("-" + kBeyondDoubles).c_str())},
        {qlonglong(-5)},
        {decimal("-0.5")},
        {false, 0, -0.0, decimal("-0.00")},
        {true, qlonglong(1), 1.0, decimal("1.000")},
        {decimal("9007199254740992"), 9007199254740992.0},
        {decimal("9007199254740993"), qlonglong(9007199254740993)},
        {std::numeric_limits<double>::max()},
        {decimal(kBeyondDoubles.c_str())},
        {HUGE_VAL},
        {std::nan(""), -std::nan("")},
        {QDate(2023, 12, 31), QDateTime(QDate(2023, 12, 31), QTime(0, 0))},
        {MomentValue(offsetMoment(10, 2)), QDateTime(QDate(2024, 1, 1), QTime(8, 0)), MomentValue(offsetMoment(3, -5))},
        {QDateTime(QDate(2024, 1, 1), QTime(9, 0))},
        {QStringLiteral("Apple"), QStringLiteral("apple")},
        {QStringLiteral("apricot")},
        {QStringLiteral("Banana")},
        {QByteArray("\x00\xff", 2)},
        {QByteArray("a")},
    };
    // Every value is compared with every value in every group, itself included. The expected sign
    // comes from the group indexes alone.
    for (qsizetype g = 0; g < groups.size(); ++g)
        for (qsizetype h = 0; h < groups.size(); ++h)
            for (const QVariant& a : groups[g])
                for (const QVariant& b : groups[h])
                    EXPECT_EQ(sign(CompareValues(a, b)), g < h ? -1 : (g > h ? 1 : 0))
                        << a.toString().left(30).toStdString() << " (" << a.typeName() << ") against "
                        << b.toString().left(30).toStdString() << " (" << b.typeName() << ")";
}

TEST(ValueOrder, MomentsByInstantWhereOneHasAnOffset)
{
    // One microsecond beyond the QDateTime is enough to sort later.
    const Moment plain{QDateTime(QDate(2024, 1, 1), QTime(9, 0))};
    Moment micro = plain;
    micro.microseconds = 1;
    EXPECT_LT(CompareMoments(plain, micro), 0);
    EXPECT_EQ(CompareMoments(offsetMoment(10, 2), offsetMoment(8, 0)), 0);
    EXPECT_LT(CompareMoments(offsetMoment(10, 2), offsetMoment(9, 0)), 0);            // 08:00 against 09:00 UTC
    EXPECT_LT(CompareMoments(offsetMoment(10, 2), plain), 0);                         // a moment without one is UTC
    // A count just before year 1 must survive the trip to a Moment and back.
    EXPECT_EQ(MomentMicros(MomentOfMicros(-62135596800000001)), -62135596800000001);  // before year 1
}

// The amount drops currency signs and words and the grouping marks: comma, dot, apostrophe and
// no-break space. Parentheses or a trailing minus make it negative. "€1.000" reads as 1000 and
// "1,5 kr" as 1.5. Texts fail when they have a minus inside, a doubled minus, an unclosed
// parenthesis, letters between digits, mixed repeated separators or a doubled comma.
TEST(Decimal, TheAmountOfAMoneyText)
{
    const struct {
        const char* text;
        const char* amount;  // nullptr: none
    } cases[] = {
        {"$1,000.50", "1000.50"},
        {"-$1,234,567.89", "-1234567.89"},
        {"$12.34", "12.34"},
        {"$0.00", "0.00"},
        {"($5.00)", "-5.00"},
        {"12.34-", "-12.34"},
        {"1.000,50 \xe2\x82\xac", "1000.50"},
        {"\xe2\x82\xac"
         "1.000",
         "1000"},
        {"1,5 kr", "1.5"},
        {"12\xc2\xa0"
         "345,67 z\xc5\x82",
         "12345.67"},
        {"Fr. 1'234.50", "1234.50"},
        {"100", "100"},
        {"abc", nullptr},
        {"1-2", nullptr},
        {"--5", nullptr},
        {"(5", nullptr},
        {"12x34", nullptr},
        {"1.2.3,4,5", nullptr},
        {"1,,5", nullptr},
    };
    for (const auto& c : cases) {
        std::string amount;
        // The flag tells whether an amount was read; amount is compared only when one must be.
        const bool read = Decimal::moneyAmount(c.text, amount);
        EXPECT_EQ(read, c.amount != nullptr) << c.text;
        if (c.amount) {
            EXPECT_EQ(amount, c.amount) << c.text;
        }
    }
}

}  // namespace
