#include "platform/runtime/CellText.h"

#include "platform/runtime/Convert.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Each text reads back as the value, as a number typed into a cell or a criterion reads, and no
// text of fewer significant digits does.
TEST(NumberText, ShortestTextThatReadsBackAsTheValue)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {10116.99, "10116.99"},
        {13581.76, "13581.76"},
        {91598.97, "91598.97"},
        {111.760280842528, "111.760280842528"},
        {0.1 + 0.2, "0.30000000000000004"},
        {9007199254740992.0, "9007199254740992"},
        {-0.000123456789, "-0.000123456789"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {-1.5e21, "-1.5e+21"},
        {123456789012345680000.0, "123456789012345680000"},
        {-0.01, "-0.01"},
        {5, "5"},
        {0, "0"},
        {-0.0, "0"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
    };
    for (const Case& c : cases) {
        const QString text = tvl::NumberText(c.value);
        EXPECT_EQ(text, QLatin1String(c.text));
        EXPECT_EQ(text.toDouble(), c.value) << c.text;
        EXPECT_EQ(tvl::ToNumber(text).value_or(NAN), c.value) << c.text;
        const QString digits = QString(text)
                                   .remove(QRegularExpression(QStringLiteral("e.*|[-.]")))
                                   .remove(QRegularExpression(QStringLiteral("^0+|0+$")));
        if (digits.size() > 1) {
            EXPECT_NE(QString::number(c.value, 'g', int(digits.size()) - 1).toDouble(), c.value) << c.text;
        }
    }
    EXPECT_EQ(tvl::NumberText(QVariant(0.1f)), "0.1");
    EXPECT_EQ(tvl::NumberText(QVariant(qlonglong(-9007199254740993))), "-9007199254740993");
    EXPECT_EQ(tvl::NumberText(QVariant(qulonglong(18446744073709551615ULL))), "18446744073709551615");
    EXPECT_EQ(tvl::NumberText(QVariant(QStringLiteral("12"))), "");
}

TEST(CellShown, NumbersAsTextBooleansAsTrueFalseTheRestAsTheyAre)
{
    EXPECT_EQ(tvl::CellShown(QVariant(10116.99)), QVariant(QStringLiteral("10116.99")));
    EXPECT_EQ(tvl::CellShown(QVariant(true)), QVariant(QStringLiteral("True")));
    EXPECT_EQ(tvl::CellShown(QVariant(false)), QVariant(QStringLiteral("False")));
    EXPECT_FALSE(tvl::CellShown(QVariant()).isValid());
    const QDateTime when(QDate(2024, 2, 29), QTime(10, 30));
    EXPECT_EQ(tvl::CellShown(QVariant(when)), QVariant(when));
    EXPECT_EQ(tvl::CellEdited(QVariant()), QVariant(QString()));
    EXPECT_EQ(tvl::CellEdited(QVariant(qlonglong(9007199254740993))), QVariant(QStringLiteral("9007199254740993")));

    EXPECT_TRUE(tvl::CellAlignsRight(QVariant(2.5)));
    EXPECT_TRUE(tvl::CellAlignsRight(QVariant(when)));
    EXPECT_FALSE(tvl::CellAlignsRight(QVariant(true)));
    EXPECT_FALSE(tvl::CellAlignsRight(QVariant(QStringLiteral("7"))));
}

}  // namespace
