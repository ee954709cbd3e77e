// WHERE and HAVING texts: the field written before every operator of a criteria cell.
#include "designer/sqlgen/CriteriaText.h"
#include "platform/data/DataTypes.h"

#include <QDate>
#include <gtest/gtest.h>
#include <vector>

using namespace tvl;
using namespace tvl::sqlgen;

namespace {

struct InsertCase {
    const char* cell;
    const char* expected;
};

class InsertField : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertField, WritesTheFieldBeforeEachOperator)
{
    const InsertCase& c = GetParam();
    EXPECT_EQ(InsertFieldBeforeOperators(QString::fromUtf8(c.cell), QStringLiteral("F"),
                                         CriterionSyntax{SqlEngine::Other, QStringLiteral("#")}),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, InsertField,
    ::testing::Values(
        InsertCase{"> 100", "F > 100"}, InsertCase{">= 5 AND <= 10", "F >= 5 AND F <= 10"},
        InsertCase{"<> 3", "F <> 3"}, InsertCase{"NOT LIKE 'A%'", "F NOT LIKE 'A%'"},
        InsertCase{"IS NOT NULL", "F IS NOT NULL"}, InsertCase{"IS NULL", "F IS NULL"},
        InsertCase{"NOT BETWEEN 1 AND 2", "NOT F BETWEEN 1 AND 2"},
        InsertCase{"BETWEEN 10 AND 20", "F BETWEEN 10 AND 20"},
        InsertCase{"= (SELECT MAX(Freight) FROM Orders WHERE ShipVia = 1)",
                   "F = (SELECT MAX(Freight) FROM Orders WHERE ShipVia = 1)"},
        InsertCase{"   = 5", "   F = 5"}, InsertCase{" LIKE 'x%'", " F LIKE 'x%'"},
        InsertCase{"like 'A%'", "F like 'A%'"}, InsertCase{"between 1 and 2", "F between 1 and 2"},
        // A list test that begins the cell compares the field too; EXISTS needs none.
        InsertCase{"IN (1, 2)", "F IN (1, 2)"}, InsertCase{"  not in ('a', 'b')", "  F not in ('a', 'b')"},
        InsertCase{"IN (SELECT x FROM t WHERE y = 1)", "F IN (SELECT x FROM t WHERE y = 1)"},
        InsertCase{"EXISTS (SELECT 1 FROM t)", "EXISTS (SELECT 1 FROM t)"},
        // A value alone is compared with the field, as it is typed.
        InsertCase{"INDIA", "F = 'INDIA'"}, InsertCase{"5", "F = 5"}, InsertCase{"  O'Brien", "  F = 'O''Brien'"},
        // Values are never rewritten: operators inside literals and date values are not operators.
        InsertCase{"= 'a=b'", "F = 'a=b'"}, InsertCase{"= 'it''s <> that'", "F = 'it''s <> that'"},
        InsertCase{"= 'CASE 1'", "F = 'CASE 1'"}, InsertCase{"LIKE 'somewhere > here'", "F LIKE 'somewhere > here'"},
        InsertCase{"> #2024-01-01# AND < #2024-12-31#", "F > #2024-01-01# AND F < #2024-12-31#"},
        // A refused occurrence does not hide a later condition of the same cell.
        InsertCase{">= 5 AND > 3", "F >= 5 AND F > 3"},
        InsertCase{"NOT LIKE 'a%' AND LIKE 'b%'", "F NOT LIKE 'a%' AND F LIKE 'b%'"},
        // Characters whose upper case is longer (ß, ŉ, ﬁ, ǰ) or differs in other ways
        // (İ, ı) keep every position, in literals and in names.
        InsertCase{"NOT LIKE '%Straße%' AND <> 'Spain'", "F NOT LIKE '%Straße%' AND F <> 'Spain'"},
        InsertCase{"= 'ŉ' AND > 'ﬁ' OR < 'ǰİ'", "F = 'ŉ' AND F > 'ﬁ' OR F < 'ǰİ'"},
        InsertCase{"= straße AND <> ﬁeld", "F = straße AND F <> ﬁeld"},
        InsertCase{"> [Maßeinheit] AND BETWEEN ǰ1 AND İ2", "F > [Maßeinheit] AND F BETWEEN ǰ1 AND İ2"},
        InsertCase{"= #ßß# AND < 5", "F = #ßß# AND F < 5"},
        // Keywords are read in ASCII only, as the engines read them: a text.
        InsertCase{"lıke 'a%'", "F = 'lıke ''a%'''"}));

// The field goes before each comparison of the engine's reading, never inside a literal, a quoted
// name or a subquery.
TEST(InsertFieldByReading, OnlyBeforeTheCellsOwnComparisons)
{
    struct Case {
        SqlEngine engine;
        const char* cell;
        const char* expected;
    };
    const Case cases[] = {
        {SqlEngine::SQLite, "= \"a<b\"", "F = \"a<b\""},
        {SqlEngine::SQLite, "<> \"x>y\" AND <> 'Madrid'", "F <> \"x>y\" AND F <> 'Madrid'"},
        {SqlEngine::SQLite, "= [a<b] OR = `c=d`", "F = [a<b] OR F = `c=d`"},
        {SqlEngine::PostgreSQL, "= E'a\\'<b' OR = $$c>d$$", "F = E'a\\'<b' OR F = $$c>d$$"},
        {SqlEngine::SQLite, "LIKE \"%=%\"", "F LIKE \"%=%\""},
        {SqlEngine::SQLite, "BETWEEN 1 AND 5 OR = 1000", "F BETWEEN 1 AND 5 OR F = 1000"},
        {SqlEngine::SQLite, "IS NULL OR NOT BETWEEN 2 AND 3", "F IS NULL OR NOT F BETWEEN 2 AND 3"},
        {SqlEngine::SQLite, "EXISTS (SELECT 1 FROM t JOIN u ON t.a = u.a)",
         "EXISTS (SELECT 1 FROM t JOIN u ON t.a = u.a)"},
        {SqlEngine::SQLite, "= 5 OR=6 AND(<7)", "F = 5 OR F =6 AND(F <7)"},  // never run into a word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(
            InsertFieldBeforeOperators(QString::fromUtf8(c.cell), QStringLiteral("F"), {c.engine, QStringLiteral("'")}),
            QString::fromUtf8(c.expected));
    }
}

// Where the engine stores dates as text in several forms (SQLite), a comparison with a date on a
// date column or a field of unknown type, and with a time on a TIME column, compares moments
// (DateComparisonText.h; its rows are proved in DateComparisonBackends): date literals through the
// spans of texts and day numbers their moments may lie in (the column's index serves it), a
// computed value once in a subquery, a list with expressions and IN (subquery) item by item over a
// table of the items; text columns, other engines, LIKE patterns and comparisons with a number, a
// text or a day that does not exist are left as they are. Each case gives the whole text where the
// cell is written as stored, else pieces the text written by moment holds.
TEST(InsertFieldByReading, ComparesDateValuesWhereTheEngineStoresDatesAsText)
{
    struct Case {
        SqlEngine engine;
        long type;
        const char* cell;
        const char* expected;                  // the whole text: written as stored
        std::vector<const char*> pieces = {};  // written by moment: what it holds
    };
    const Case cases[] = {
        // The day's texts from 15:59 before it (a time of 24:mm is on the day before) to 14:59 after.
        {SqlEngine::SQLite,
         adDBDate,
         "= '2021-07-03'",
         nullptr,
         {"(+F >= '2021-07-02' AND +F < '2021-07-03~' AND F >= '2021-07-02' AND F < '2021-07-03~' AND CASE WHEN "
          "julianday(F) = julianday('2021-07-03') THEN ",
          " OR +F < julianday('2021-07-03') + 0.001 AND +F >= julianday('2021-07-03') - 0.001 AND F < "
          "julianday('2021-07-03') + 0.001 AND F >= julianday('2021-07-03') - 0.001 AND julianday(F) = "
          "julianday('2021-07-03'))"}},
        {SqlEngine::SQLite,
         adDBTimeStamp,
         "<> '2021-07-03 12:00:00'",
         nullptr,
         {"NOT (+F >= '2021-07-02' AND +F < '2021-07-04~' AND F >= '2021-07-02' AND F < '2021-07-04~' AND CASE WHEN "
          "julianday(F) = julianday('2021-07-03 12:00:00') ",
          " OR +F < julianday('2021-07-03 12:00:00') + 0.001 AND +F >= julianday('2021-07-03 12:00:00') - 0.001 AND F "
          "< julianday('2021-07-03 12:00:00') + 0.001 AND F >= julianday('2021-07-03 12:00:00') - 0.001 AND "
          "julianday(F) = julianday('2021-07-03 12:00:00'))"}},
        {SqlEngine::SQLite,
         adDBDate,
         "NOT BETWEEN '2021-07-01' AND '2021-07-31'",
         nullptr,
         {"NOT CASE WHEN +F >= '2021-07-01~' AND +F < '2021-07-30' THEN 1 ELSE CASE WHEN +F < '2021-06-30' THEN CASE "
          "WHEN +F < julianday('2021-07-31') - 0.001 THEN CASE WHEN +F < "
          "julianday('2021-07-01') + 0.001 THEN CASE WHEN +F < julianday('2021-07-01') - 0.001 THEN 0 ELSE CASE "
          "coalesce(",
          " END END ELSE 1 END ELSE CASE WHEN +F < julianday('2021-07-31') + 0.001 THEN CASE coalesce(",
          " WHEN +F < '2021-07-30' THEN CASE WHEN +F < '2021-07-01~' THEN CASE coalesce(",
          " END ELSE 1 END ELSE CASE WHEN +F < '2021-07-31~' THEN CASE coalesce("}},
        {SqlEngine::SQLite,
         adDBDate,
         "NOT IN ('2021-07-01','2021-07-02' )",
         nullptr,
         {"NOT (julianday(F) IN (julianday('2021-07-01'), julianday('2021-07-02')) AND (+F >= '2021-06-30' AND +F < "
          "'2021-07-02~' AND F >= '2021-06-30' AND F < '2021-07-02~' AND CASE WHEN julianday(F) IN "
          "(julianday('2021-07-01'), julianday('2021-07-02')) THEN ",
          " OR +F < julianday('2021-07-01') + 0.001 AND +F >= julianday('2021-07-01') - 0.001 AND F < "
          "julianday('2021-07-01') + 0.001 AND F >= julianday('2021-07-01') - 0.001 AND julianday(F) = "
          "julianday('2021-07-01') OR +F < julianday('2021-07-02') + 0.001 AND +F >= julianday('2021-07-02') - 0.001 "
          "AND F < julianday('2021-07-02') + 0.001 AND F >= julianday('2021-07-02') - 0.001 AND "
          "julianday(F) = julianday('2021-07-02')))"}},
        {SqlEngine::SQLite,
         0,
         "= '2021-07-03 00:00:00'",
         nullptr,
         {"+F >= '2021-07-02' AND +F < '2021-07-03~' AND F >= '2021-07-02' AND F < '2021-07-03~'"}},
        // A fraction of a second beyond the millisecond is compared too.
        {SqlEngine::SQLite,
         adDBTimeStamp,
         "> '2022-01-02 10:00:00.5'",
         nullptr,
         {"((+F >= '2022-01-01' AND F >= '2022-01-01' OR +F < 5373485 AND +F >= julianday('2022-01-02 10:00:00.5') - "
          "0.001 AND F < 5373485 AND F >= julianday('2022-01-02 10:00:00.5') - 0.001) AND (+F >= "
          "'2022-01-03~' OR CASE coalesce((julianday(F), CASE WHEN F GLOB ",
          ") > (julianday('2022-01-02 10:00:00.5'), 0), (F > '2022-01-02 10:00:00.5')) WHEN"}},
        {SqlEngine::SQLite,
         adDBTimeStamp,
         "< '2022-01-02 10:00:00.123456'",
         nullptr,
         {"(+F < '2022-01-03~' AND F < '2022-01-03~' AND (+F >= '' AND +F < '2022-01-01' OR CASE coalesce(",
          "< (julianday('2022-01-02 10:00:00.123456'), CASE WHEN '2022-01-02 10:00:00.123456' GLOB "}},
        // A time on a TIME column: its texts from 00:00 (14:59 before) to 24:59; no day numbers.
        {SqlEngine::SQLite,
         adDBTime,
         "= '10:30'",
         nullptr,
         {"(+F >= '00:00' AND +F < '24:59~' AND F >= '00:00' AND F < '24:59~' AND CASE WHEN julianday(F) = "
          "julianday('10:30') THEN "}},
        {SqlEngine::SQLite, adDBTime, "BETWEEN '01:00' AND 5", "F BETWEEN '01:00' AND 5"},
        {SqlEngine::SQLite, adVarWChar, "= '10:30'", "F = '10:30'"},
        // Every value of a comparison with dates, expressions and fractions of a second as well;
        // an expression is compared by moment only where it has one.
        {SqlEngine::SQLite,
         adDBDate,
         "BETWEEN '2022-01-01' AND date('now')",
         nullptr,
         {"(SELECT CASE coalesce((julianday(F), ", " BETWEEN (julianday('2022-01-01'), 0) AND (julianday(tvl_v2), ",
          "(F BETWEEN '2022-01-01' AND tvl_v2)", "(julianday(tvl_v2) IS NOT NULL AND ",
          " FROM (SELECT date('now') AS tvl_v2))"}},
        {SqlEngine::SQLite,
         adDBDate,
         "IN ('2022-01-02', date('now'))",
         nullptr,
         {"(SELECT F AS tvl_v))) IN (WITH tvl_q(tvl_v) AS (VALUES ('2022-01-02'), (date('now'))) SELECT tvl_h, "}},
        {SqlEngine::SQLite,
         adDBDate,
         ">= date('now', '-7 days')",
         nullptr,
         {"(SELECT CASE coalesce(", " FROM (SELECT date('now', '-7 days') AS tvl_v1))"}},
        // Another column and a subquery: by moment where both have one, else as stored.
        {SqlEngine::SQLite,
         adDBDate,
         "= Orders.D2",
         nullptr,
         {"CASE coalesce((julianday(F), ", ") = (julianday(Orders.D2), ", "(F = Orders.D2)",
          "(julianday(Orders.D2) IS NOT NULL AND "}},
        {SqlEngine::SQLite,
         adDBDate,
         "=(SELECT MAX(D2) FROM t)",
         nullptr,
         {" FROM (SELECT (SELECT MAX(D2) FROM t) AS tvl_v1))"}},
        {SqlEngine::SQLite,
         adDBDate,
         "> '2021-01-01' OR='2022-01-02'",
         nullptr,
         {"((+F >= '2020-12-31' AND F >= '2020-12-31' OR ", ") AND (+F >= '2021-01-01~' OR ",
          "(+F >= '2022-01-01' AND +F < '2022-01-02~' AND F >= '2022-01-01' AND F < '2022-01-02~' AND CASE WHEN "}},
        {SqlEngine::SQLite, 0, "> date('now')", "F > date('now')"},
        // A CASE is read through the function whole; one without its END (no engine runs it) runs
        // past its ')' in the reading, and its comparison is written as typed.
        {SqlEngine::SQLite,
         adDBDate,
         "= CASE WHEN 1 THEN '2022-01-02' END",
         nullptr,
         {" FROM (SELECT CASE WHEN 1 THEN '2022-01-02' END AS tvl_v1))"}},
        {SqlEngine::SQLite,
         adDBDate,
         "IN (CASE '2022-01-02') OR NOT BETWEEN '2023-01-01' AND '2023-02-01'",
         nullptr,
         {"F IN (CASE '2022-01-02') OR NOT CASE WHEN +F >= '2023-01-01~' AND +F < '2023-01-31' THEN 1 ELSE CASE WHEN "
          "+F < '2022-12-31' THEN "}},
        {SqlEngine::SQLite, adDBDate, "(= CASE date('now')) OR > 5", "(F = CASE date('now')) OR > 5"},
        {SqlEngine::SQLite, adDBDate, "IS NULL", "F IS NULL"},
        {SqlEngine::SQLite,
         adDBDate,
         "IN (SELECT d FROM t)",
         nullptr,
         {") IN (WITH tvl_q(tvl_v) AS (SELECT d FROM t) SELECT tvl_h, "}},
        {SqlEngine::SQLite, adDBDate, "LIKE '2021-07%'", "F LIKE '2021-07%'"},
        // A value the value rule does not take for a date leaves the comparison as stored: a text;
        // on a column of unknown type a day that does not exist (julianday() would read
        // '2023-02-30' as 2 March) and a number.
        {SqlEngine::SQLite,
         0,
         ">= '2021-07-03T10:30' AND < 5",
         nullptr,
         {"((+F >= '2021-07-02' AND F >= '2021-07-02' OR ", ") AND (+F >= '2021-07-04~' OR ", ")) AND F < 5"}},
        {SqlEngine::SQLite, 0, "> 5", "F > 5"},
        {SqlEngine::SQLite, adVarWChar, "= '2023-02-29'", "F = '2023-02-29'"},
        {SqlEngine::SQLite, 0, "IN ('2021-07-01', 5)", "F IN ('2021-07-01', 5)"},
        {SqlEngine::SQLite, adDBDate, "NOT IN ('2021-07-01', 'x')", "F NOT IN ('2021-07-01', 'x')"},
        {SqlEngine::SQLite, adVarWChar, "= '2021-07-03'", "F = '2021-07-03'"},
        {SqlEngine::SQLite, adInteger, "= '2021-07-03'", "F = '2021-07-03'"},
        {SqlEngine::PostgreSQL, adDBDate, "= '2021-07-03'", "F = '2021-07-03'"},
        {SqlEngine::Other, adDBDate, "= '2021-07-03'", "F = '2021-07-03'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        QString unwritable;
        const QString written = InsertFieldBeforeOperators(QString::fromUtf8(c.cell), QStringLiteral("F"),
                                                           {c.engine, QStringLiteral("'")}, c.type, &unwritable);
        EXPECT_TRUE(unwritable.isEmpty()) << unwritable.toStdString();
        if (c.expected) EXPECT_EQ(written.toStdString(), c.expected);
        for (const char* piece : c.pieces)
            EXPECT_TRUE(written.contains(QString::fromUtf8(piece))) << piece << "\n" << written.toStdString();
    }
    // On a date column the value rule refuses a number and a day that does not exist, stored as
    // well as typed: the cell is never written.
    for (const char* cell : {"> 5", ">= '2021-07-03' AND < 5", "= '2023-02-29'",
                             "BETWEEN '2023-02-01' AND '2023-02-30'", "IN ('2021-07-01', 5)"}) {
        SCOPED_TRACE(cell);
        QString unwritable;
        EXPECT_TRUE(InsertFieldBeforeOperators(QString::fromUtf8(cell), QStringLiteral("F"),
                                               {SqlEngine::SQLite, QStringLiteral("'")}, adDBDate, &unwritable)
                        .isEmpty());
        EXPECT_TRUE(unwritable.contains(QStringLiteral("is not a"))) << unwritable.toStdString();
    }
}

// The bounds of the spans are compared on the field as stored (+F, no affinity): a column's name
// takes the + as it is, a calculated field's expression in parentheses, so that the + applies to
// the whole value.
TEST(InsertFieldByReading, TheFieldAsStoredIsTheWholeField)
{
    const struct {
        const char* name;
        const char* piece;
    } cases[] = {
        {"\"My T\".\"d\"", "+\"My T\".\"d\" >= '2021-07-02' AND "},
        {"t.[d d]", "+t.[d d] >= '2021-07-02' AND "},
        {"t.d || ''", "+(t.d || '') >= '2021-07-02' AND "},
        {"d = e", "+(d = e) >= '2021-07-02' AND "},
    };
    for (const auto& c : cases) {
        const QString written = InsertFieldBeforeOperators(QStringLiteral("= '2021-07-03'"), QString::fromUtf8(c.name),
                                                           {SqlEngine::SQLite, QStringLiteral("'")}, adDBDate);
        EXPECT_TRUE(written.contains(QString::fromUtf8(c.piece))) << c.piece << "\n" << written.toStdString();
    }
}

// A comparison short of the values its operator takes is never written by moment, whatever the
// cell holds: the writer reads only the values the reading found (the refusal of such a cell is the
// value rule's). What is written, if anything, is the cell with the field before each comparison,
// or, where the cell reads as a value alone (a column of unknown type takes any text), that text.
TEST(InsertFieldByReading, AComparisonShortOfItsValuesIsWrittenAsStored)
{
    const struct {
        const char* cell;
        const char* ending;  // how the written text ends
    } cases[] = {
        {"BETWEEN '2022-01-01'", "F BETWEEN '2022-01-01'"},
        {"= '2022-01-03' OR BETWEEN '2022-01-01' AND  OR 1", ") OR F BETWEEN '2022-01-01' AND  OR 1"},
        {"BETWEEN AND '2022-01-01'", "F BETWEEN AND '2022-01-01'"},
        {"IN ()", "F IN ()"},
        {">", "F >"},
        {"< '2022-01-02' AND BETWEEN '2022-01-01'", ") AND F BETWEEN '2022-01-01'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        for (const long type : {long(adDBDate), long(adDBTimeStamp), 0L}) {
            const QString written = InsertFieldBeforeOperators(QString::fromUtf8(c.cell), QStringLiteral("F"),
                                                               {SqlEngine::SQLite, QStringLiteral("'")}, type);
            const QString alone =
                QStringLiteral("F = '%1'")
                    .arg(QString::fromUtf8(c.cell).replace(QStringLiteral("'"), QStringLiteral("''")));
            if (!written.isEmpty())
                EXPECT_TRUE(written.endsWith(QLatin1String(c.ending)) || (type == 0 && written == alone))
                    << written.toStdString();
        }
    }
}

// What the engine would refuse as a whole (its dialect row's limits) is refused with the reason:
// SQLite reads an expression at most 1000 high; PostgreSQL names no such limit. A list of any
// length is one comparison.
TEST(CriteriaClause, WhatPassesTheEnginesLimitsIsRefusedWithItsReason)
{
    QString chain = QStringLiteral("= 0");
    for (int i = 1; i < 1000; ++i) chain += QStringLiteral(" OR = %1").arg(i);
    QString list = QStringLiteral("IN (0");
    for (int i = 1; i < 32000; ++i)
        list += QStringLiteral(", '%1'").arg(QDate(1950, 1, 1).addDays(i).toString(Qt::ISODate));
    list += u')';
    const auto write = [](const QString& cell, SqlEngine engine, QString* why) {
        const CriteriaGrid side{{QStringLiteral("t.d")}, {{cell}}};
        return CriteriaClauseText(
            side, {}, QStringLiteral("WHERE "), {engine, QStringLiteral("'")},
            [](const QString&) { return long(adInteger); }, why);
    };
    QString why;
    EXPECT_TRUE(write(chain, SqlEngine::SQLite, &why).isEmpty());
    EXPECT_TRUE(why.contains(QStringLiteral("SQLite reads at most 1000"))) << why.toStdString();
    why.clear();
    EXPECT_FALSE(write(chain, SqlEngine::PostgreSQL, &why).isEmpty());
    EXPECT_TRUE(why.isEmpty());
    EXPECT_FALSE(write(list, SqlEngine::SQLite, &why).isEmpty());
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_TRUE(EngineLimitReason({SqlEngine::SQLite, QStringLiteral("'")}, QStringLiteral("WHERE "), 10, 1000000001)
                    .contains(QStringLiteral("1000000000 bytes")));
}

AliasRow alias(const char* field, const char* name) { return {QString::fromUtf8(field), QString::fromUtf8(name)}; }

TEST(CriteriaClause, RowsAreOredAndCellsAnded)
{
    CriteriaGrid g;
    g.columns = {QStringLiteral("Orders.Freight"), QStringLiteral("Orders.ShipCountry")};
    g.rows = {{QStringLiteral("> 100"), QStringLiteral("= 'UK'")}, {QStringLiteral("BETWEEN 10 AND 20"), QString()}};
    EXPECT_EQ(CriteriaClauseText(g, {}, QStringLiteral("WHERE "), CriterionSyntax{}),
              QStringLiteral("WHERE (Orders.Freight > 100) AND (Orders.ShipCountry = 'UK') OR "
                             "(Orders.Freight BETWEEN 10 AND 20)"));
}

TEST(CriteriaClause, AliasColumnsWriteTheirExpression)
{
    CriteriaGrid g;
    g.columns = {QStringLiteral("Double")};
    g.rows = {{QStringLiteral("> 10")}};
    EXPECT_EQ(CriteriaClauseText(g, {alias("Orders.Freight*2", "Double")}, QStringLiteral("WHERE "), CriterionSyntax{}),
              QStringLiteral("WHERE (Orders.Freight*2 > 10)"));
}

TEST(CriteriaClause, HavingFindsLowerCaseOperatorsToo)
{
    CriteriaGrid g;
    g.columns = {QStringLiteral("SUMOFPrice")};
    g.rows = {{QStringLiteral("like 'A%'")}};
    EXPECT_EQ(
        CriteriaClauseText(g, {alias("SUM(Orders.Price)", "SUMOFPrice")}, QStringLiteral("HAVING "), CriterionSyntax{}),
        QStringLiteral("HAVING (SUM(Orders.Price) like 'A%')"));
}

TEST(CriteriaClause, EmptyCellsAndRowsGiveNothing)
{
    CriteriaGrid g;
    g.columns = {QStringLiteral("F")};
    EXPECT_EQ(CriteriaClauseText(g, {}, QStringLiteral("WHERE "), CriterionSyntax{}), QString());
    g.rows = {{QString()}, {QStringLiteral("")}};
    EXPECT_EQ(CriteriaClauseText(g, {}, QStringLiteral("WHERE "), CriterionSyntax{}), QString());
    EXPECT_EQ(CriteriaClauseText(CriteriaGrid{}, {}, QStringLiteral("HAVING "), CriterionSyntax{}), QString());
}

// A stored cell (a saved query may hold any text) is written only as one closed condition: one
// that would reach past its parentheses, run a second statement or hold a comment some engine the
// statement may run on reads leaves the clause empty, with the reason naming the cell.
TEST(CriteriaClause, ACellThatIsNotOneClosedConditionIsNeverWritten)
{
    const struct {
        SqlEngine engine;
        const char* cell;
        const char* reason;
    } cases[] = {
        {SqlEngine::SQLite, "= 1 OR (= 2", "the '(' at position 8 is never closed"},
        {SqlEngine::SQLite, "= 'x')", "the ')' at position 6 closes no '('"},
        {SqlEngine::SQLite, "= 5) UNION SELECT name, type FROM sqlite_master WHERE (1 = 1",
         "the ')' at position 4 closes no '('"},
        {SqlEngine::PostgreSQL, "= 1 WHERE 1 = 1", "WHERE at position 5 stands outside a subquery"},
        {SqlEngine::SQLite, "= 1; DELETE FROM t", "the ';' at position 4 stands outside a quoted text"},
        {SqlEngine::SQLite, "= 'abc", "the ' at position 3 is never closed"},
        {SqlEngine::Other, "= 'a\\' OR = '#1'",
         "# at position 14 opens a comment as some of the engines the statement may run on read it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        CriteriaGrid g;
        g.columns = {QStringLiteral("t.i"), QStringLiteral("t.s")};
        g.rows = {{QStringLiteral("> 0"), QString::fromUtf8(c.cell)}};
        QString reason;
        EXPECT_EQ(CriteriaClauseText(g, {}, QStringLiteral("WHERE "), {c.engine, QStringLiteral("'")}, {}, &reason),
                  QString());
        EXPECT_TRUE(
            reason.contains(QStringLiteral("under t.s is not one closed condition: ") + QString::fromUtf8(c.reason)))
            << reason.toStdString();
    }
    // The same cells read as one closed condition where they are: written.
    CriteriaGrid g;
    g.columns = {QStringLiteral("t.s")};
    g.rows = {{QStringLiteral("= 'a\\' OR = '#1'")}, {QStringLiteral("= (SELECT MAX(s) FROM u WHERE (v = 1))")}};
    QString reason;
    EXPECT_EQ(
        CriteriaClauseText(g, {}, QStringLiteral("WHERE "), {SqlEngine::SQLite, QStringLiteral("'")}, {}, &reason),
        QStringLiteral("WHERE (t.s = 'a\\' OR t.s = '#1') OR (t.s = (SELECT MAX(s) FROM u WHERE (v = 1)))"));
    EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
}

// A stored cell means what the same text typed means: what the typed cell refuses (a comment, an
// operand where a condition begins, an operator short of its values, a value the value rule
// refuses) is never written, and what it rewrites is written rewritten.
TEST(CriteriaClause, AStoredCellIsRefusedAndWrittenAsTheTypedCellIs)
{
    const struct {
        SqlEngine engine;
        long type;
        const char* cell;
        const char* reason;
    } refused[] = {
        {SqlEngine::SQLite, 0, "= 5 -- x", "-- at position 5 opens a comment"},
        {SqlEngine::SQLite, 0, "CASE WHEN t.i > 1 THEN 1 END = 1", "Found a condition: = at position 30."},
        {SqlEngine::SQLite, 0, "x = 5", "Found a condition: = at position 3."},
        {SqlEngine::SQLite, adInteger, "> 5 AND qty < 10",
         "Found qty at position 9, where a condition must begin with its operator."},
        {SqlEngine::SQLite, adInteger, "BETWEEN 1 AND", "BETWEEN at position 1 needs two values joined by AND"},
        {SqlEngine::PostgreSQL, adInteger, "  BETWEEN AND 5", "BETWEEN at position 3 needs two values joined by AND"},
        {SqlEngine::SQLite, adInteger, ">", "> at position 1 has no value"},
        {SqlEngine::SQLite, adInteger, "= 5 OR <", "< at position 8 has no value"},
        {SqlEngine::SQLite, adInteger, "IN ()", "IN at position 1 has a list with an empty item"},
        {SqlEngine::PostgreSQL, adInteger, "NOT IN (1, , 2)", "NOT IN at position 1 has a list with an empty item"},
        {SqlEngine::SQLite, adInteger, "> \u00a320", "\u00a320 is not a number"},
        {SqlEngine::PostgreSQL, adInteger, "\u00a320", "\u00a320 is not a number"},
        {SqlEngine::SQLite, adDBTimeStamp, "> 1/2022", "1/2022 is not a whole date"},
        {SqlEngine::PostgreSQL, adDBDate, "1/2022", "1/2022 is not a whole date"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.cell);
        const CriteriaGrid g{{QStringLiteral("t.i")}, {{QString::fromUtf8(c.cell)}}};
        QString reason;
        EXPECT_EQ(CriteriaClauseText(
                      g, {}, QStringLiteral("WHERE "), {c.engine, QStringLiteral("'")},
                      [&c](const QString&) { return c.type; }, &reason),
                  QString());
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
    }
    const struct {
        long type;
        const char* cell;
        const char* written;
    } written[] = {
        {adDBTimeStamp, "> 1/2/2022", "t.i > '2022-01-02 00:00:00'"},
        {adDBDate, "= '01/02/2022'", "t.i = '2022-01-02'"},
        {adInteger, "IN (1,000, 2,000)", "t.i IN (1000, 2000)"},
        {adInteger, "$1,000", "t.i = 1000"},
        {adVarWChar, "> 5", "t.i > '5'"},
        {adVarWChar, "> \u00a320", "t.i > '\u00a320'"},
    };
    for (const auto& c : written) {
        SCOPED_TRACE(c.cell);
        const CriteriaGrid g{{QStringLiteral("t.i")}, {{QString::fromUtf8(c.cell)}}};
        EXPECT_EQ(CriteriaClauseText(g, {}, QStringLiteral("WHERE "), {SqlEngine::PostgreSQL, QStringLiteral("'")},
                                     [&c](const QString&) { return c.type; }),
                  QStringLiteral("WHERE (") + QString::fromUtf8(c.written) + u')');
    }
}

}  // namespace
