// The condition text of a criterion: each operator, each type family, one and two values,
// Nulls, apostrophes, dates, numbers in other notations, and values that try to add SQL.
#include "designer/panel/rules/CriterionCondition.h"
#include "platform/data/DataTypes.h"
#include "platform/runtime/CellText.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::panel;

namespace {

struct Case {
    const char* op;
    const char* v1;
    const char* v2;
    long type;
    const char* expected;
    bool stackable;
    const char* like = "%";
    const char* dateDelimiter = "'";
};

constexpr long kUnknown = 0;

const Case kCases[] = {
    // Each operator on a text column.
    {"=", "abc", "", adVarChar, "= 'abc'", false},
    {"<>", "abc", "", adVarChar, "<> 'abc'", true},
    {">", "abc", "", adVarWChar, "> 'abc'", true},
    {">=", "abc", "", adChar, ">= 'abc'", true},
    {"<", "abc", "", adWChar, "< 'abc'", true},
    {"<=", "abc", "", adLongVarChar, "<= 'abc'", true},
    {"BETWEEN", "a", "m", adVarChar, "BETWEEN 'a' AND 'm'", false},
    {"NOT BETWEEN", "a", "m", adLongVarWChar, "NOT BETWEEN 'a' AND 'm'", false},
    {"LIKE", "Lon%", "", adVarChar, "LIKE 'Lon%'", false},
    {"NOT LIKE", "Lon%", "", adVarChar, "NOT LIKE 'Lon%'", true},
    {"CONTAINS", "abc", "", adVarChar, "LIKE '%abc%'", false},
    {"DOES NOT CONTAIN", "abc", "", adVarChar, "NOT LIKE '%abc%'", true},
    {"BEGINS WITH", "abc", "", adVarChar, "LIKE 'abc%'", false},
    {"DOES NOT BEGIN WITH", "abc", "", adVarChar, "NOT LIKE 'abc%'", true},
    {"ENDS WITH", "son", "", adVarChar, "LIKE '%son'", false},
    {"DOES NOT END WITH", "son", "", adVarChar, "NOT LIKE '%son'", true},
    {"IS NULL", "", "", adVarChar, "IS NULL", false},
    {"IS NOT NULL", "", "", adVarChar, "IS NOT NULL", false},
    {"IS NULL", "ignored", "", adInteger, "IS NULL", false},
    // Apostrophes, doubled in each value on its own; blanks around a value go first.
    {"=", "can't", "", adVarChar, "= 'can''t'", false},
    {"=", "it's o'clock", "", adVarChar, "= 'it''s o''clock'", false},
    {"CONTAINS", "O'Brien", "", adVarChar, "LIKE '%O''Brien%'", false},
    {"BETWEEN", "a'b", "c'd", adVarChar, "BETWEEN 'a''b' AND 'c''d'", false},
    {"=", "  abc  ", "", adVarChar, "= 'abc'", false},
    {"=", "   ", "", adVarChar, "= ''", false},
    // The wildcard setting.
    {"CONTAINS", "abc", "", adVarChar, "LIKE '*abc*'", false, "*"},
    {"ENDS WITH", "abc", "", adVarChar, "LIKE '*abc'", false, "*"},
    // Numbers: bare only in SQL's own notation, on numeric, boolean and unknown types.
    {"BETWEEN", "1", "5", adInteger, "BETWEEN 1 AND 5", false},
    {"=", "12", "", adSmallInt, "= 12", false},
    {">", "-3.5", "", adDouble, "> -3.5", true},
    {">", "+7", "", adBigInt, "> +7", true},
    {"<", ".5", "", adSingle, "< .5", true},
    {"<", "5.", "", adCurrency, "< 5.", true},
    {"=", "1e3", "", adDecimal, "= 1e3", false},
    {"=", "2.5E-2", "", adTinyInt, "= 2.5E-2", false},
    {"=", "1", "", adBoolean, "= 1", false},
    {"=", " 12 ", "", adInteger, "= 12", false},
    // The number meant: currency sign and group separators taken out, never a parameter ($5) or a
    // row value (1,000); grouped other than in threes it is refused (no text) on a numeric field.
    {"=", "1,000", "", adInteger, "= 1000", false},
    {"=", "1,5", "", adDouble, "", false},
    {"=", "$5", "", adCurrency, "= 5", false},
    {"<", "-$1,000.50", "", adCurrency, "< -1000.50", true},
    {"=", "1,000", "", kUnknown, "= 1000", false},
    {"=", "$5", "", adVarChar, "= '$5'", false},
    {"=", "1,00", "", kUnknown, "", false},
    {"=", "1 000", "", adInteger, "", false},
    {"=", "1.000,50", "", adNumeric, "", false},
    {"=", "1 000", "", adVarChar, "= '1 000'", false},
    {"=", "007", "", adVarChar, "= '007'", false},
    {"=", "1/2/2022", "", adNumeric, "", false},
    {"BETWEEN", "$1", "2,500", adDouble, "BETWEEN 1 AND 2500", false},
    // A date that names no day is refused but on a text field.
    {">", "04/31/2022", "", adDBTimeStamp, "", true},
    {"=", "2023-02-29", "", kUnknown, "", false},
    {"=", "29/02/2023", "", adInteger, "", false},
    {"=", "29/02/2023", "", adVarChar, "= '29/02/2023'", false},
    // Anything but a number on a numeric field (a Boolean aside) is refused: no text.
    {"=", "0x1F", "", adInteger, "", false},
    {"=", "\xd9\xa3", "", adInteger, "", false},  // an Arabic-Indic digit
    {"=", "1e", "", adInteger, "", false},
    {"=", "- 5", "", adInteger, "", false},
    {"=",
     "\xc2\xa3"
     "20",
     "", adCurrency, "", false},  // a currency sign other than the settings'
    {"=", "15%", "", adDouble, "", false},
    {"=", "True", "", adBoolean, "= 'True'", false},
    {"=", "12", "", adVarChar, "= '12'", false},
    {"=", "12", "", adNumeric, "= 12", false},
    {"=", "abc", "", adNumeric, "", false},
    {"=", "12", "", adUnsignedInt, "= 12", false},
    // Values that try to add SQL stay one literal where a text can stand, and are refused where
    // the field takes numbers or dates only.
    {"=", "abc", "", adInteger, "", false},
    {"=", "1 OR 1=1", "", adInteger, "", false},
    {"=", "1; DROP TABLE Orders", "", kUnknown, "= '1; DROP TABLE Orders'", false},
    {"BETWEEN", "1", "1 OR 1=1", kUnknown, "BETWEEN 1 AND '1 OR 1=1'", false},
    {"BETWEEN", "1 OR 1=1", "5", kUnknown, "BETWEEN '1 OR 1=1' AND 5", false},
    {"=", "x' OR 'a'='a", "", adVarChar, "= 'x'' OR ''a''=''a'", false},
    {"BETWEEN", "2021-07-01", "x' OR 1=1 --", adDBTimeStamp, "", false},
    // The LIKE forms always quote their pattern, also on numeric fields.
    {"CONTAINS", "5", "", adInteger, "LIKE '%5%'", false},
    {"BEGINS WITH", "12", "", kUnknown, "LIKE '12%'", false},
    {"LIKE", "5%", "", adInteger, "LIKE '5%'", false},
    {"NOT LIKE", "1 OR 1=1", "", adInteger, "NOT LIKE '1 OR 1=1'", true},
    {"CONTAINS", "2021-07-01", "", adDBTimeStamp, "LIKE '%2021-07-01%'", false, "%", "#"},
    // Unknown type (calculated fields, group aliases): numbers bare, dates as the engine's date
    // literal (the date pattern between the date delimiters here), everything else a literal.
    {"=", "12", "", kUnknown, "= 12", false},
    {"=", "abc", "", kUnknown, "= 'abc'", false},
    {"=", "2004-12-31", "", kUnknown, "= #2004-12-31 12:00:00 am#", false, "%", "#"},
    {"=", "Dec 31, 2004", "", kUnknown, "= #2004-12-31 12:00:00 am#", false, "%", "#"},
    {"=", "2004-12-31", "", kUnknown, "= '2004-12-31 12:00:00 am'", false},
    {"=", "2004-12-31", "", adDBTime, "= #2004-12-31 12:00:00 am#", false, "%", "#"},
    // Dates: in the date pattern between the delimiters on a date field; a value that is not a
    // date keeps apostrophes; on a text field a date stays text.
    {"=", "2004-12-31", "", adDBTimeStamp, "= #2004-12-31 12:00:00 am#", false, "%", "#"},
    {">", "12/31/2004 3:05 pm", "", adDate, "> #2004-12-31 3:05:00 pm#", true, "%", "#"},
    {"=", "31 December 2004", "", adDBDate, "= '2004-12-31 12:00:00 am'", false},
    {"=", "tomorrow", "", adDBTimeStamp, "", false, "%", "#"},  // no whole date: refused
    {"=", "2004", "", adDBTimeStamp, "", false, "%", "#"},      // a number is no day either
    {"=", "Jan 2022", "", adDBDate, "", false},
    {"=", "2004-12-31", "", adVarChar, "= '2004-12-31'", false, "%", "#"},
    {"BETWEEN", "2004-01-01", "2004-12-31", adDBTimeStamp,
     "BETWEEN #2004-01-01 12:00:00 am# AND #2004-12-31 12:00:00 am#", false, "%", "#"},
    // Each value of a BETWEEN on a date field is decided on its own: one that is no whole date
    // refuses the condition.
    {"BETWEEN", "2004-01-01", "soon", adDBTimeStamp, "", false, "%", "#"},
    {"BETWEEN", "soon", "2004-12-31", adDBTimeStamp, "", false, "%", "#"},
    // An empty date delimiter still gives a literal, never a bare date.
    {"=", "2004-12-31", "", adDBTimeStamp, "= '2004-12-31 12:00:00 am'", false, "%", ""},
    {"=", "2004-12-31", "", kUnknown, "= '2004-12-31 12:00:00 am'", false, "%", ""},
};

class ConditionText : public ::testing::TestWithParam<Case> {};

TEST_P(ConditionText, IsExact)
{
    const Case& c = GetParam();
    ConditionSettings s;
    s.likeOperator = QString::fromUtf8(c.like);
    s.dateDelimiter = QString::fromUtf8(c.dateDelimiter);
    const std::optional<CriterionCondition> got =
        BuildCriterionCondition(QString::fromUtf8(c.op), QString::fromUtf8(c.v1), QString::fromUtf8(c.v2), c.type, s);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->text, QString::fromUtf8(c.expected));
    EXPECT_EQ(got->stackable, c.stackable);
}

INSTANTIATE_TEST_SUITE_P(All, ConditionText, ::testing::ValuesIn(kCases));

TEST(ConditionTextOther, UnknownOperatorGivesNothing)
{
    EXPECT_FALSE(BuildCriterionCondition(QString(), QStringLiteral("1"), QString(), adInteger, {}).has_value());
    EXPECT_FALSE(BuildCriterionCondition(QStringLiteral("GROUP BY"), QString(), QString(), adInteger, {}).has_value());
    EXPECT_FALSE(
        BuildCriterionCondition(QStringLiteral("like"), QStringLiteral("a"), QString(), adInteger, {}).has_value());
}

TEST(ConditionTextOther, RefusalsNameTheValue)
{
    const struct {
        const char* value;
        long type;
        const char* reason;
    } cases[] = {
        {"1,5", adDouble, "1,5 is not a number"},
        {"834,86", adDouble,
         "834,86 is not a number: the thousands separator (,) stands only between groups of "
         "three digits, and the decimals follow a point (.). If the comma marks the decimals, "
         "write 834.86."},
        {"12,34,567", adInteger, "Write the number without the separators: 1234567."},
        {"\xc2\xa3"
         "20",
         adCurrency,
         "\xc2\xa3"
         "20 is not a number, and the column holds numbers"},
        {"15%", adDouble, "15% is not a number"},
        {"", adInteger, "A blank value is not a number"},
        {"Jan 2022", adDBDate, "Jan 2022 is not a whole date"},
        {"1/2", adDBTimeStamp, "1/2 is not a whole date"},
        {"2022-01", adDBDate, "2022-01 is not a whole date"},
        {"04/31/2022", adDBDate, "04/31/2022 is not a date: there is no such day"},
        {"2023-02-29", kUnknown, "2023-02-29 is not a date: there is no such day"},
        {"1 000", adInteger, "1 000 is not a number as the display settings write one"},
        {"1/2/2022", adNumeric, "1/2/2022 is a date, but the column holds numbers"},
        {"1/2/2022 10:30", adDBDate, "1/2/2022 10:30 holds a time of day"},
        {"a\xed\xa0\x80", adVarChar, "not valid text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QString value = QString::fromUtf8(c.value);
        if (value.startsWith(u'a')) value = QStringLiteral("a") + QChar(0xd800);  // a lone surrogate
        const auto got = BuildCriterionCondition(QStringLiteral("="), value, QString(), c.type, {});
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(got->text.isEmpty()) << got->text.toStdString();
        EXPECT_TRUE(got->refusal.contains(QString::fromUtf8(c.reason))) << got->refusal.toStdString();
    }
}

TEST(ConditionTextOther, DatePatternComesFromTheSetting)
{
    ConditionSettings s;
    s.dateFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss");
    const auto got =
        BuildCriterionCondition(QStringLiteral(">="), QStringLiteral("7/3/2021"), QString(), adDBTimeStamp, s);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->text, QStringLiteral(">= '2021-07-03 00:00:00'"));
}

// A value picked from the value list is the value as stored: a text keeps its blanks, the empty
// text is a value, a Boolean the engine's, a Null is asked with IS NULL; typed, the same text is
// read as typed (trimmed).
TEST(ConditionTextOther, APickedValueIsWrittenAsStored)
{
    struct Case {
        const char* op;
        QVariant picked;
        long type;
        SqlEngine engine;
        const char* expected;  // "": refused
    };
    const QString blank = QStringLiteral(" Leeds");
    const Case cases[] = {
        {"=", QVariant(blank), adVarChar, SqlEngine::SQLite, "= ' Leeds'"},
        {"=", QVariant(QStringLiteral("Pending ")), adVarChar, SqlEngine::PostgreSQL, "= 'Pending '"},
        {"=", QVariant(QStringLiteral(" 5")), adVarChar, SqlEngine::SQLite, "= ' 5'"},
        {"=", QVariant(QStringLiteral(" 5")), adInteger, SqlEngine::SQLite, "= ' 5'"},
        {"=", QVariant(QString(QLatin1String(""))), adVarChar, SqlEngine::SQLite, "= ''"},
        {"=", QVariant(QStringLiteral("O'Brien ")), adVarChar, SqlEngine::Other, "= 'O''Brien '"},
        {"=", QVariant(), adVarChar, SqlEngine::SQLite, "IS NULL"},
        {"<>", QVariant(), adInteger, SqlEngine::PostgreSQL, "IS NOT NULL"},
        {">", QVariant(), adInteger, SqlEngine::SQLite, ""},
        {"=", QVariant(true), adBoolean, SqlEngine::SQLite, "= 1"},
        {"=", QVariant(false), adBoolean, SqlEngine::SQLite, "= 0"},
        {"=", QVariant(true), adBoolean, SqlEngine::PostgreSQL, "= TRUE"},
        {"<>", QVariant(false), adVarChar, SqlEngine::PostgreSQL, "<> FALSE"},
        {"=", QVariant(0.10000000149011612), adDouble, SqlEngine::SQLite, "= 0.10000000149011612"},
        {"=", QVariant(QDateTime(QDate(2022, 1, 2), QTime(10, 0, 0, 500))), adDBTimeStamp, SqlEngine::SQLite,
         "= '2022-01-02 10:00:00.500'"},
        {"CONTAINS", QVariant(blank), adVarChar, SqlEngine::SQLite, "LIKE '% Leeds%'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.picked.toString().toStdString());
        ConditionSettings s;
        s.engine = c.engine;
        const auto got = BuildCriterionCondition(
            QString::fromLatin1(c.op), PanelValue{CellEdited(c.picked).toString(), c.picked}, PanelValue{}, c.type, s);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->text, QString::fromUtf8(c.expected));
        EXPECT_EQ(got->refusal.isEmpty(), *c.expected != 0) << got->refusal.toStdString();
    }
    // Typed, the same text is trimmed.
    ConditionSettings s;
    s.engine = SqlEngine::SQLite;
    EXPECT_EQ(BuildCriterionCondition(QStringLiteral("="), blank, QString(), adVarChar, s)->text,
              QStringLiteral("= 'Leeds'"));
}

// On a Boolean column the Boolean words typed are the engine's Boolean, in any case and the same
// words on every engine that stores Booleans; any other value alone there is refused. On an engine
// that stores Booleans in no way of its own they stay text.
TEST(ConditionTextOther, BooleanWordsAreTheEnginesBoolean)
{
    struct Case {
        const char* typed;
        SqlEngine engine;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"True", SqlEngine::SQLite, "= 1"},
        {"false", SqlEngine::SQLite, "= 0"},
        {" TRUE ", SqlEngine::SQLite, "= 1"},
        {"yes", SqlEngine::SQLite, "= 1"},
        {"No", SqlEngine::SQLite, "= 0"},
        {"-1", SqlEngine::SQLite, "= 1"},
        {"1", SqlEngine::SQLite, "= 1"},
        {"0", SqlEngine::SQLite, "= 0"},
        {"fAlSe", SqlEngine::PostgreSQL, "= FALSE"},
        {"True", SqlEngine::PostgreSQL, "= TRUE"},
        {"YES", SqlEngine::PostgreSQL, "= TRUE"},
        {"no", SqlEngine::PostgreSQL, "= FALSE"},
        {"-1", SqlEngine::PostgreSQL, "= TRUE"},
        {"0", SqlEngine::PostgreSQL, "= FALSE"},
        {"t", SqlEngine::PostgreSQL, nullptr},
        {"t", SqlEngine::SQLite, nullptr},
        {"off", SqlEngine::PostgreSQL, nullptr},
        {"2", SqlEngine::SQLite, nullptr},
        {"maybe", SqlEngine::PostgreSQL, nullptr},
        {"True", SqlEngine::Other, "= 'True'"},
        {"True", SqlEngine::MySQL, "= 'True'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(int(c.engine)));
        ConditionSettings s;
        s.engine = c.engine;
        const auto got =
            BuildCriterionCondition(QStringLiteral("="), QString::fromUtf8(c.typed), QString(), adBoolean, s);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->text, QString::fromUtf8(c.expected)) << got->refusal.toStdString();
        if (!c.expected) EXPECT_TRUE(got->refusal.contains("is not True or False")) << got->refusal.toStdString();
    }
    // On a text column a word is the text.
    ConditionSettings s;
    s.engine = SqlEngine::SQLite;
    EXPECT_EQ(BuildCriterionCondition(QStringLiteral("="), QStringLiteral("True"), QString(), adVarChar, s)->text,
              QStringLiteral("= 'True'"));
}

}  // namespace
