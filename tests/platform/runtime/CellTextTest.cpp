#include "platform/runtime/CellText.h"

#include "platform/runtime/Convert.h"

#include <QDateTime>
#include <QLocale>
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
        {-0.0, "-0"},  // its sign too: it reads back as -0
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

// What a person reads of a number: a floating-point value to 15 significant digits, as sqlite3
// prints it (its "12.0" and "1.0e-07" aside), whole numbers in full, whatever the desktop's
// language; each text reads back as a number where one is typed.
TEST(ShownNumberText, FifteenSignificantDigitsForFloatingPointAndWholeNumbersInFull)
{
    struct Case {
        QVariant value;
        const char* text;
    };
    const Case cases[] = {
        {356299.92999999993, "356299.93"},  // sums of the sample's Orders by country
        {203298.09999999995, "203298.1"},
        {38635.310000000005, "38635.31"},
        {10116.99, "10116.99"},
        {111.760280842528, "111.760280842528"},
        {0.1 + 0.2, "0.3"},
        {0.12345678901234567, "0.123456789012346"},
        {9.9999999999999995, "10"},
        {999999999999999.0, "999999999999999"},
        {123456789012345.67, "123456789012346"},
        {9007199254740992.0, "9.00719925474099e+15"},  // no digit the rounding made up
        {1e15, "1e+15"},
        {-1.5e21, "-1.5e+21"},
        {0.000001, "0.000001"},
        {-0.000123456789, "-0.000123456789"},
        {1e-7, "1e-7"},
        {12.0, "12"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::max(), "1.79769313486232e+308"},
        {QVariant(0.1f), "0.1"},
        {QVariant(16777217.0f), "16777216"},
        {QVariant(qlonglong(9007199254740993)), "9007199254740993"},
        {QVariant(qlonglong(-9007199254740993)), "-9007199254740993"},
        {QVariant(qulonglong(18446744073709551615ULL)), "18446744073709551615"},
        {QVariant(-2147483647), "-2147483647"},
        {QVariant(QStringLiteral("12.0000000000000001")), ""},
    };
    for (const char* language : {"C", "de_DE"}) {
        const QLocale before;
        QLocale::setDefault(QLocale(QString::fromLatin1(language)));
        for (const Case& c : cases) {
            const QString text = tvl::ShownNumberText(c.value);
            EXPECT_EQ(text, QLatin1String(c.text)) << language;
            if (!text.isEmpty() && std::isfinite(c.value.toDouble())) {
                EXPECT_TRUE(tvl::ReadTypedNumber(text).kind == tvl::TypedNumber::Kind::Plain) << c.text;
            }
            if (tvl::IsNumberType(c.value)) {
                EXPECT_EQ(tvl::CellShown(c.value), QVariant(text)) << c.text;
            }
        }
        QLocale::setDefault(before);
    }
}

// What a person reads of a date: the year first with four digits, the time with its seconds and
// milliseconds where there are any, the day alone at midnight, every day with its day (30 December
// 1899 too) and only a time value without a day, under every desktop language. Each text is read
// back as the same moment by the designer's date reading in either order of day and month, the
// editor's text too.
TEST(ShownDateText, TheYearFirstWithFourDigitsAndTheSecondsOfEveryTime)
{
    struct Case {
        QVariant value;
        const char* shown;
        const char* edited;
    };
    const Case cases[] = {
        {QDateTime(QDate(2016, 8, 25), QTime(22, 48, 45)), "2016-08-25 22:48:45", nullptr},
        {QDateTime(QDate(1999, 12, 31), QTime(0, 0)), "1999-12-31", nullptr},
        {QDateTime(QDate(2016, 8, 25), QTime(22, 48)), "2016-08-25 22:48:00", nullptr},
        {QDateTime(QDate(2016, 8, 5), QTime(0, 0, 0, 250)), "2016-08-05 00:00:00.250", nullptr},
        {QDateTime(QDate(2016, 8, 25), QTime(22, 48, 45, 5)), "2016-08-25 22:48:45.005", nullptr},
        {QDateTime(QDate(1899, 12, 30), QTime(22, 48, 45)), "1899-12-30 22:48:45", nullptr},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "1899-12-30", nullptr},
        {QDate(1999, 12, 31), "1999-12-31", nullptr},
        {QTime(6, 5, 4, 3), "06:05:04.003", nullptr},
        {QTime(0, 0), "00:00:00", nullptr},
        {QDateTime(QDate(2016, 8, 25), QTime(22, 48, 45), Qt::UTC), "2016-08-25 22:48:45", nullptr},
    };
    for (const char* language : {"C", "de_DE"}) {
        const QLocale before;
        QLocale::setDefault(QLocale(QString::fromLatin1(language)));
        for (const Case& c : cases) {
            const QString edited = QLatin1String(c.edited ? c.edited : c.shown);
            EXPECT_EQ(tvl::ShownDateText(c.value), QLatin1String(c.shown)) << language;
            EXPECT_EQ(tvl::CellShown(c.value), QVariant(QLatin1String(c.shown))) << language;
            EXPECT_EQ(tvl::CellEdited(c.value), QVariant(edited)) << language;
            EXPECT_TRUE(tvl::CellAlignsRight(c.value)) << c.shown;
            const QDateTime moment = c.value.typeId() == QMetaType::QTime
                                         ? QDateTime(tvl::ZeroDate(), c.value.toTime())
                                         : QDateTime(c.value.toDateTime().date(), c.value.toDateTime().time());
            for (const tvl::DateOrder order : {tvl::DateOrder::MonthFirst, tvl::DateOrder::DayFirst}) {
                EXPECT_EQ(tvl::ToDate(edited, order), moment) << c.shown;
                EXPECT_EQ(tvl::ToDate(QLatin1String(c.shown), order), moment) << c.shown;
            }
        }
        QLocale::setDefault(before);
    }
    EXPECT_EQ(tvl::ShownDateText(QVariant(QDateTime())), "");
    EXPECT_EQ(tvl::ShownDateText(QVariant(QStringLiteral("2016-08-25"))), "");
}

TEST(CellShown, BooleansAsTrueFalseTheEditorNumbersExactTheRestAsTheyAre)
{
    EXPECT_EQ(tvl::CellShown(QVariant(true)), QVariant(QStringLiteral("True")));
    EXPECT_EQ(tvl::CellShown(QVariant(false)), QVariant(QStringLiteral("False")));
    EXPECT_FALSE(tvl::CellShown(QVariant()).isValid());
    EXPECT_EQ(tvl::CellShown(QVariant(QStringLiteral("2016-08-25 22:48:45.000"))),
              QVariant(QStringLiteral("2016-08-25 22:48:45.000")));
    EXPECT_EQ(tvl::CellEdited(QVariant()), QVariant(QString()));
    EXPECT_EQ(tvl::CellEdited(QVariant(356299.92999999993)), QVariant(QStringLiteral("356299.92999999993")));
    EXPECT_EQ(tvl::CellEdited(QVariant(qlonglong(9007199254740993))), QVariant(QStringLiteral("9007199254740993")));

    EXPECT_TRUE(tvl::CellAlignsRight(QVariant(2.5)));
    EXPECT_FALSE(tvl::CellAlignsRight(QVariant(true)));
    EXPECT_FALSE(tvl::CellAlignsRight(QVariant(QStringLiteral("7"))));
}

}  // namespace
