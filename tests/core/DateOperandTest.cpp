// What the value rule says a value of a stored criterion is to a comparison by date value
// (DateOperandOf): a literal holding an existing ISO date exactly where IsoDateOf reads one, an
// expression, or anything else.
#include "core/ValueMeaning.h"
#include "platform/data/DataTypes.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

DateOperand operandOf(const char* value, const char* dateDelimiter = "'")
{
    const CriterionReading r =
        ReadCriterion(q("= ") + q(value), CriterionSyntax{SqlEngine::SQLite, q(dateDelimiter)}, adDBDate);
    if (r.comparisons.size() != 1 || r.comparisons[0].values.size() != 1) {
        ADD_FAILURE() << "not one value: " << value;
        return DateOperand::Other;
    }
    return DateOperandOf(r, r.comparisons[0].values[0]);
}

TEST(DateOperand, ALiteralIsADateExactlyWhereIsoDateOfReadsOne)
{
    const std::pair<const char*, bool> literals[] = {
        {"2022-01-02", true},
        {"2022-01-02 10:30", true},
        {"2022-01-02T10:30:05", true},
        {"2022-01-02 10:30:05.250", true},
        {"2024-02-29 23:59:59.9", true},
        {"2023-02-29", false},
        {"2023-02-30", false},
        {"0000-01-01", false},
        {"2022-01-02 24:00", false},
        {"2022-01-02 10:60", false},
        {"2022-01-02 10:30:60", false},
        {"2022-01-02 10:30:05.", false},
        {"2022-01-02 10", false},
        {"2022-01-02 10:3", false},
        {"2022-01-02x", false},
        {"2022-01-02\n", false},
        {"2022-01-02  10:30", false},
        {"2022-1-2", false},
        {"01/02/2022", false},
        {"\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x92-01-02", false},  // full-width digits
        {"x", false},
        {"", false},
    };
    for (const auto& [text, date] : literals) {
        SCOPED_TRACE(text);
        EXPECT_EQ(operandOf((q("'") + q(text) + u'\'').toUtf8().constData()),
                  date ? DateOperand::Date : DateOperand::Other);
        EXPECT_EQ(IsoDateOf(q(text)).has_value(), date);
    }
}

TEST(DateOperand, AnExpressionIsReadWhenTheStatementRuns)
{
    for (const char* value : {"dated.d2", "\"d2\"", "(SELECT MAX(d2) FROM t)", "date('now')", "NULL"})
        EXPECT_EQ(operandOf(value), DateOperand::Expression) << value;
    for (const char* value : {"5", "1e5", "$5", "-2.5"}) EXPECT_EQ(operandOf(value), DateOperand::Other) << value;
    EXPECT_EQ(operandOf("#2022-01-02#", "#"), DateOperand::Other);  // the designer's delimiters: no SQLite date
}

}  // namespace
