// A value picked from a value list, written into a criterion by the value rule (MeanPickedValue):
// the value's exact text as the engine's literal, every digit of a number and of a second and an
// offset kept, or a refusal where no literal of the engine holds the value (the list then does not
// offer it); and what a pick writes reads back, as the clause writer reads a stored cell, as the
// same text, never refused and never written anew.
#include "core/CriterionValues.h"
#include "core/ValueMeaning.h"
#include "platform/data/DataTypes.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"

#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>
#include <limits>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

QVariant moment(QDate day, QTime time, int microseconds, bool timeAlone = false, std::optional<int> offset = {})
{
    Moment m;
    m.wall = QDateTime(day, time);
    m.microseconds = microseconds;
    m.timeAlone = timeAlone;
    m.hasOffset = offset.has_value();
    m.offsetSeconds = offset.value_or(0);
    return MomentValue(m);
}

constexpr auto kSqlite = SqlEngine::SQLite;
constexpr auto kPostgres = SqlEngine::PostgreSQL;
constexpr auto kOther = SqlEngine::Other;

struct Case {
    const char* name;
    QVariant value;
    long type;
    SqlEngine engine;
    const char* literal;  // nullptr: refused, the reason holding `reason`
    const char* reason = "";
};

TEST(PickedValue, IsWrittenAsStoredAndReadsBackAlike)
{
    const double inf = std::numeric_limits<double>::infinity();
    const QDate day(2022, 1, 2);
    const Case cases[] = {
        // Every digit of a second, the offset, a time alone.
        {"ms", QVariant(QDateTime(day, QTime(10, 30, 0, 123))), adDBTimeStamp, kSqlite, "'2022-01-02 10:30:00.123'"},
        {"us", moment(day, QTime(10, 30, 0, 123), 456), adDBTimeStamp, kSqlite, "'2022-01-02 10:30:00.123456'"},
        {"us pg", moment(day, QTime(10, 30, 0, 123), 456), adDBTimeStamp, kPostgres, "'2022-01-02 10:30:00.123456'"},
        {"1 us", moment(day, QTime(10, 30), 1), adDBTimeStamp, kPostgres, "'2022-01-02 10:30:00.000001'"},
        {"us other", moment(day, QTime(10, 30), 1), adDBTimeStamp, kOther, nullptr, "does not write"},
        {"ms other", QVariant(QDateTime(day, QTime(10, 30, 0, 5))), adDBTimeStamp, kOther, nullptr, "does not write"},
        {"second other", QVariant(QDateTime(day, QTime(10, 30))), adDBTimeStamp, kOther, "'2022-01-02 10:30:00 am'"},
        {"time us", moment(ZeroDate(), QTime(12, 34, 56, 789), 123, true), adDBTime, kPostgres, "'12:34:56.789123'"},
        {"time ms", QVariant(QTime(12, 34, 56, 789)), adDBTime, kSqlite, "'12:34:56.789'"},
        {"time", QVariant(QTime(10, 0)), adDBTime, kSqlite, "'10:00:00'"},
        {"offset", moment(day, QTime(10, 0), 0, false, 7200), adDBTimeStamp, kSqlite, "'2022-01-02 10:00:00+02:00'"},
        {"offset sqlite", moment(day, QTime(10, 0, 0, 500), 0, false, -19800), adDBTimeStamp, kSqlite,
         "'2022-01-02 10:00:00.500-05:30'"},
        {"offset pg", moment(day, QTime(10, 0), 0, false, 3600), adDBTimeStamp, kPostgres, nullptr, "offset"},
        {"offset other", moment(day, QTime(10, 0), 0, false, 0), adDBTimeStamp, kOther, nullptr, "offset"},
        // Days: the DATE column's form, every year from 1 to 9999.
        {"midnight", QVariant(QDateTime(day, QTime(0, 0))), adDBTimeStamp, kSqlite, "'2022-01-02 00:00:00'"},
        {"day", QVariant(QDateTime(day, QTime(0, 0))), adDBDate, kPostgres, "'2022-01-02'"},
        {"year 44", QVariant(QDate(44, 3, 15)), adDBDate, kPostgres, "'0044-03-15'"},
        {"year 44 sqlite", QVariant(QDateTime(QDate(44, 3, 15), QTime(0, 0))), adDBTimeStamp, kSqlite,
         "'0044-03-15 00:00:00'"},
        {"day zero", QVariant(QDateTime(ZeroDate(), QTime(0, 0))), adDBTimeStamp, kSqlite, "'1899-12-30 00:00:00'"},
        {"BC", QVariant(QDate(-44, 3, 15)), adDBDate, kPostgres, nullptr, "outside the years 1 to 9999"},
        {"time on a day", QVariant(QDateTime(day, QTime(10, 0))), adDBDate, kSqlite, nullptr, "holds a time of day"},
        // What the engine keeps as text: the text.
        {"BC text", QVariant(q("0044-03-15 BC")), adDBDate, kPostgres, nullptr, "not a date"},
        {"US text", QVariant(q("01/02/2022")), adDBTimeStamp, kSqlite, "'01/02/2022'"},
        {"infinity text", QVariant(q("infinity")), adDBTimeStamp, kPostgres, "'infinity'"},
        {"year 10000 text", QVariant(q("10000-01-01")), adDBDate, kPostgres, "'10000-01-01'"},
        {"date as text", QVariant(q("2022-01-02 10:00")), adDBTimeStamp, kSqlite, "'2022-01-02 10:00'"},
        {"boolean text", QVariant(q("t")), adBoolean, kSqlite, "'t'"},
        // Numbers in every digit; on SQLite's date column what it holds as a number.
        {"decimal", DecimalValue(*Decimal::fromText("9007199254740993.1234")), adNumeric, kPostgres,
         "9007199254740993.1234"},
        {"integer", QVariant(qint64(9007199254740993)), adBigInt, kSqlite, "9007199254740993"},
        {"double", QVariant(0.10000000149011612), adDouble, kSqlite, "0.10000000149011612"},
        {"number as text", QVariant(qint64(5)), adVarWChar, kSqlite, "'5'"},
        {"unix seconds", QVariant(qint64(1641117600)), adDBTimeStamp, kSqlite, "'1641117600'"},
        {"julian day", QVariant(2459581.5), adDBTimeStamp, kSqlite, "'2459581.5'"},
        {"number on pg date", QVariant(qint64(5)), adDBTimeStamp, kPostgres, nullptr, "not a whole date"},
        {"inf", QVariant(inf), adDouble, kPostgres, "'Infinity'"},
        {"-inf", QVariant(-inf), adDouble, kPostgres, "'-Infinity'"},
        {"nan", QVariant(std::numeric_limits<double>::quiet_NaN()), adDouble, kPostgres, "'NaN'"},
        {"inf sqlite", QVariant(inf), adDouble, kSqlite, "9e999"},
        {"-inf sqlite", QVariant(-inf), adDouble, kSqlite, "-9e999"},
        {"nan sqlite", QVariant(std::numeric_limits<double>::quiet_NaN()), adDouble, kSqlite, nullptr,
         "not a finite number"},
        {"inf other", QVariant(inf), adDouble, kOther, nullptr, "not a finite number"},
        // Booleans as the engine's, a number in a Boolean column as the number.
        {"true sqlite", QVariant(true), adBoolean, kSqlite, "1"},
        {"false pg", QVariant(false), adBoolean, kPostgres, "FALSE"},
        {"two", QVariant(qint64(2)), adBoolean, kSqlite, "2"},
        // Texts with their blanks, an apostrophe doubled.
        {"blanks", QVariant(q(" O'Brien ")), adVarWChar, kPostgres, "' O''Brien '"},
        {"empty", QVariant(q("")), adVarWChar, kSqlite, "''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueSettings settings;
        settings.engine = c.engine;
        const ValueMeaning m = MeanPickedValue(c.value, c.type, settings);
        if (!c.literal) {
            EXPECT_TRUE(m.refused()) << m.text.toStdString();
            EXPECT_TRUE(m.refusal.contains(q(c.reason))) << m.refusal.toStdString();
            continue;
        }
        EXPECT_EQ(m.text, q(c.literal)) << m.refusal.toStdString();
        // The cell the pick commits, read as the clause writer reads a stored cell.
        const CriterionSyntax syntax{c.engine, QStringLiteral("'"), settings.dateFormat};
        const QString cell = q("= ") + m.text;
        const CriterionReading reading = CriterionReader(syntax).readStored(cell, c.type);
        EXPECT_EQ(StoredCriterionRefusal(reading, syntax, c.type), QString()) << cell.toStdString();
    }
}

}  // namespace
