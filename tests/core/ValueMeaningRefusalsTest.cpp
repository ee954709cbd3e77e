// The value rule's refusals of a time of day or an offset that names no moment, and of numbers
// and signs only on a calculated field whose type the engine does not say: each with a reason
// about what is wrong, and the values beside them that stand.
#include "core/ValueMeaning.h"
#include "platform/data/DataTypes.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

TEST(ValueRefusals, TimesOffsetsAndComputedValuesAreRefusedWithWhatIsWrong)
{
    struct Case {
        const char* value;
        long type;
        ValuePlace place;
        const char* meant;   // the value written ("": stands, as the date rule writes it); nullptr: refused
        const char* reason;  // refused: part of the reason
    };
    constexpr ValuePlace A = ValuePlace::Alone;
    constexpr ValuePlace S = ValuePlace::InSql;
    const Case cases[] = {
        {"24:00", adDBTimeStamp, A, nullptr, "24:00 is not a time of day"},
        {"10:60", adDBTimeStamp, S, nullptr, "10:60 is not a time of day"},
        {"10:60", 0, S, nullptr, "10:60 is not a time of day"},
        {"2022-01-02 24:00", adDBTimeStamp, S, nullptr, "2022-01-02 24:00 is not a time of day"},
        {"1/2/2022 10:61", adDBTimeStamp, A, nullptr, "is not a time of day"},
        {"+01:00", adDBTimeStamp, A, nullptr, "+01:00 holds an offset from UTC"},
        {"2022-01-02 10:00+01:00", adDBTimeStamp, S, nullptr, "holds an offset from UTC"},
        {"2022-01-02 10:00 -0530", 0, S, nullptr, "holds an offset from UTC"},
        {"2023-02-29", adDBDate, A, nullptr, "there is no such day"},
        {"23:59", adDBTimeStamp, S, "", ""},
        {"10:60", adVarWChar, A, "'10:60'", ""},
        {"+01:00", adVarWChar, A, "'+01:00'", ""},
        {"-5", 0, S, "-5", ""},
        // A calculated field of no known type: a number is a number, numbers and signs are refused.
        {"1/2024", kTypeNotSaid, S, nullptr, "1/2024 is numbers and signs only"},
        {"2023-12", kTypeNotSaid, S, nullptr, "2023-12 is numbers and signs only"},
        {"5*2", kTypeNotSaid, S, nullptr, "numbers and signs only"},
        {"2024", kTypeNotSaid, S, "2024", ""},
        {"$1,000", kTypeNotSaid, S, "1000", ""},
        {"2022-01-02", kTypeNotSaid, S, "'2022-01-02 00:00:00'", ""},
        {"1/2024", kTypeNotSaid, A, "'1/2024'", ""},
        {"upper(t)", kTypeNotSaid, S, "upper(t)", ""},
        {"1/2024", 0, S, "1/2024", ""},  // a field of unknown type that is no calculated field
    };
    ValueSettings settings;
    settings.engine = SqlEngine::SQLite;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " type " + std::to_string(c.type));
        const ValueMeaning m = MeanValue(q(c.value), c.type, c.place, settings);
        if (c.meant) {
            EXPECT_FALSE(m.refused()) << m.refusal.toStdString();
            if (*c.meant) {
                EXPECT_EQ(m.text, q(c.meant));
            }
        } else {
            EXPECT_TRUE(m.refused()) << m.text.toStdString();
            EXPECT_TRUE(m.refusal.contains(q(c.reason))) << m.refusal.toStdString();
        }
    }
}

}  // namespace
