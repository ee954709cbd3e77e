// What each operator asks of the panel: the lists per mode, the AND/OR default, the commit
// button after a value changes, and the preview text.
#include "designer/panel/rules/PanelOperators.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>

using namespace tvl::panel;

namespace {

// Builds a QString from a UTF-8 literal.
QString q(const char* s) { return QString::fromUtf8(s); }

TEST(PanelOperators, ListsPerMode)
{
    EXPECT_EQ(
        OperatorEntries(tvl::sqlgen::cmWhere),
        (QStringList{q("="), q("<>"), q(">"), q(">="), q("<"), q("<="), q("BETWEEN"), q("NOT BETWEEN"), q("LIKE"),
                     q("NOT LIKE"), q("CONTAINS"), q("DOES NOT CONTAIN"), q("BEGINS WITH"), q("DOES NOT BEGIN WITH"),
                     q("ENDS WITH"), q("DOES NOT END WITH"), q("IS NULL"), q("IS NOT NULL")}));
    EXPECT_EQ(OperatorEntries(tvl::sqlgen::cmGroup),
              (QStringList{q("GROUP BY"), q("SUM"), q("COUNT"), q("AVG"), q("MIN"), q("MAX")}));
    // With the second argument set, the group list holds COUNT alone.
    EXPECT_EQ(OperatorEntries(tvl::sqlgen::cmGroup, true), QStringList{q("COUNT")});
    EXPECT_EQ(OperatorEntries(tvl::sqlgen::cmOrder), (QStringList{q("ASC"), q("DESC")}));
}

TEST(PanelOperators, DefaultJoinIsAndForTheStackableOperatorsOnly)
{
    // Inequalities and the negated text matches default to AND.
    for (const char* e :
         {">", ">=", "<>", "<", "<=", "NOT LIKE", "DOES NOT CONTAIN", "DOES NOT BEGIN WITH", "DOES NOT END WITH"})
        EXPECT_TRUE(DefaultJoinIsAnd(q(e))) << e;
    // "=", ranges, positive matches, null tests, entries of the other modes and the empty entry
    // default to OR; "not like" in lower case does too, so the entry is matched case-sensitively.
    for (const char* e : {"=", "BETWEEN", "NOT BETWEEN", "LIKE", "CONTAINS", "BEGINS WITH", "ENDS WITH", "IS NULL",
                          "IS NOT NULL", "GROUP BY", "SUM", "ASC", "DESC", "", "not like"})
        EXPECT_FALSE(DefaultJoinIsAnd(q(e))) << e;
}

struct CommitCase {
    const char* entry;
    const char* v1;
    const char* v2;
    bool after1;  // after a change of value 1
    bool after2;  // after a change of value 2
};

// BETWEEN and NOT BETWEEN commit only once both values hold text; null tests and grouping or
// ordering entries commit with no value; the rest need value 1 not empty, a lone blank counting.
// In these cases a change of value 2 commits only when both values hold text.
const CommitCase kCommit[] = {
    {">", "100", "", true, false},
    {"=", "", "", false, false},
    {"=", " ", "", true, false},  // a blank is a value
    {"BETWEEN", "1", "", false, false},
    {"BETWEEN", "1", "5", true, true},
    {"NOT BETWEEN", "", "5", false, false},
    {"IS NULL", "", "", true, false},
    {"IS NOT NULL", "", "", true, false},
    {"GROUP BY", "", "", true, false},
    {"SUM", "", "", true, false},
    {"MAX", "", "", true, false},
    {"DESC", "", "", true, false},
    {"", "", "", false, false},
    {"", "x", "", true, false},
    {"LIKE", "Lon", "x", true, true},
};

TEST(PanelOperators, CommitButtonAfterAValueChange)
{
    for (const CommitCase& c : kCommit) {
        SCOPED_TRACE(std::string(c.entry) + " / " + c.v1 + " / " + c.v2);
        EXPECT_EQ(CommitAfterValue1(q(c.entry), q(c.v1), q(c.v2)), c.after1);
        EXPECT_EQ(CommitAfterValue2(q(c.entry), q(c.v1), q(c.v2)), c.after2);
    }
}

struct PreviewCase {
    int mode;
    const char* field;
    const char* entry;
    const char* v1;
    const char* v2;
    const char* expected;
};

// Where mode writes field, the operator word and the values, adding "AND" and value 2 only when
// value 2 is set; empty parts still leave their blanks, as "Customers.City  " shows. Group mode
// puts the entry before the field, except GROUP BY or no entry, which show the field alone; order
// mode puts the direction after it.
const PreviewCase kPreview[] = {
    {tvl::sqlgen::cmWhere, "Orders.Freight", ">", "100", "", "Orders.Freight IS GREATER THAN 100"},
    {tvl::sqlgen::cmWhere, "Orders.Freight", "BETWEEN", "1", "5", "Orders.Freight BETWEEN 1 AND 5"},
    {tvl::sqlgen::cmWhere, "Orders.Freight", "BETWEEN", "1", "", "Orders.Freight BETWEEN 1"},
    {tvl::sqlgen::cmWhere, "Customers.Fax", "IS NULL", "", "", "Customers.Fax IS NULL "},
    {tvl::sqlgen::cmWhere, "Customers.City", "LIKE", "Lon", "", "Customers.City LIKE Lon"},
    {tvl::sqlgen::cmWhere, "Customers.City", "", "", "", "Customers.City  "},
    {tvl::sqlgen::cmGroup, "Orders.Freight", "SUM", "", "", "SUM Orders.Freight"},
    {tvl::sqlgen::cmGroup, "Orders.ShipCountry", "GROUP BY", "", "", "Orders.ShipCountry"},
    {tvl::sqlgen::cmGroup, "Orders.ShipCountry", "", "", "", "Orders.ShipCountry"},
    {tvl::sqlgen::cmOrder, "Customers.CompanyName", "DESC", "", "", "Customers.CompanyName DESC"},
};

TEST(PanelOperators, PreviewText)
{
    for (const PreviewCase& c : kPreview) {
        const WhereOperator* op = FindWhereOperator(q(c.entry));
        // The word is taken from the operator table only in Where mode and only when the entry
        // names a Where operator; otherwise a null string goes in.
        const QString word = c.mode == tvl::sqlgen::cmWhere && op ? QString(op->word) : QString();
        EXPECT_EQ(CriterionPreview(c.mode, q(c.field), q(c.entry), word, q(c.v1), q(c.v2)), q(c.expected));
    }
}

}  // namespace
