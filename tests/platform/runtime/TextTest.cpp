/*
 * Checks the text helpers, whose positions count from 1 and whose searches give 0 for no match.
 * Compare::Text matches without regard to case, including non-ASCII letters such as Ü, and
 * Compare::Binary matches exactly. Replace returns only the text from its start position onward.
 */
#include "platform/runtime/Text.h"

#include <gtest/gtest.h>

using tvl::Compare;

namespace {

// A start past the last match or past the end gives 0. An empty search text matches at the start
// itself for any start up to length + 1 (4 for "abc"), and 0 beyond that.
TEST(InStr, Table)
{
    struct Case {
        int start;
        const char* text;
        const char* find;
        Compare compare;
        int expected;
    };
    const Case cases[] = {
        {1, "Hello World", "world", Compare::Text, 7},
        {1, "Hello World", "world", Compare::Binary, 0},
        {1, "Hello World", "o", Compare::Binary, 5},
        {6, "Hello World", "o", Compare::Binary, 8},
        {9, "Hello World", "o", Compare::Binary, 0},
        {20, "Hello World", "o", Compare::Binary, 0},
        {1, "abc", "", Compare::Binary, 1},
        {4, "abc", "", Compare::Binary, 4},
        {5, "abc", "", Compare::Binary, 0},
        {1, "", "a", Compare::Binary, 0},
        {1, "SELECT a\r\nFROM t", "select ", Compare::Text, 1},
        {1, "Müller", "MÜLLER", Compare::Text, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tvl::InStr(c.start, c.text, c.find, c.compare), c.expected)
            << c.text << " / " << c.find << " from " << c.start;
}

// The third argument is the position to search back from, with -1 meaning the end; from 3, the dot
// in "a.b.c" is found at 2.
TEST(InStrRev, FindsTheLastOccurrence)
{
    EXPECT_EQ(tvl::InStrRev("a.b.c", "."), 4);
    EXPECT_EQ(tvl::InStrRev("a.b.c", ".", 3), 2);
    EXPECT_EQ(tvl::InStrRev("a.b.c", "x"), 0);
    EXPECT_EQ(tvl::InStrRev("Orders.Amount", "ORDERS", -1, Compare::Text), 1);
}

// count limits the number of replacements: -1 means all and 0 means none. An empty search text
// changes nothing, and inserted text is not searched again, so "aa" becomes "aaaa". Text before
// start is cut from the result, so "abcabc" from 3 becomes "caXc".
TEST(Replace, Table)
{
    struct Case {
        const char* text;
        const char* find;
        const char* with;
        int start;
        int count;
        Compare compare;
        const char* expected;
    };
    const Case cases[] = {
        {"Persist Security Info=False;DSN=x", "persist security info=false", "Persist Security Info=True", 1, -1,
         Compare::Text, "Persist Security Info=True;DSN=x"},
        {"Persist Security Info=False", "persist security info=false", "X", 1, -1, Compare::Binary,
         "Persist Security Info=False"},
        {"aAa", "A", "b", 1, -1, Compare::Text, "bbb"},
        {"aAa", "A", "b", 1, -1, Compare::Binary, "aba"},
        {"aaa", "a", "b", 1, 2, Compare::Binary, "bba"},
        {"aaa", "a", "b", 1, 0, Compare::Binary, "aaa"},
        {"abcabc", "b", "X", 3, -1, Compare::Binary, "caXc"},  // the part before start is dropped
        {"abc", "", "X", 1, -1, Compare::Binary, "abc"},
        {"aa", "a", "aa", 1, -1, Compare::Binary, "aaaa"},
        {"a\r\nb\r\nc", "\r\n", " ", 1, -1, Compare::Binary, "a b c"},
        {"FROM Orders, FROM x", "from ", "", 1, -1, Compare::Text, "Orders, x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tvl::Replace(c.text, c.find, c.with, c.start, c.count, c.compare).toStdString(), c.expected)
            << c.text;
}

// Counts past the end are clipped, Mid starting after the last character gives empty text, and the
// trims remove spaces but not tabs.
TEST(Substrings, LeftMidRightTrim)
{
    EXPECT_EQ(tvl::Left("Orders", 3), "Ord");
    EXPECT_EQ(tvl::Left("Orders", 0), "");
    EXPECT_EQ(tvl::Left("Orders", 99), "Orders");
    EXPECT_EQ(tvl::Right("Orders", 2), "rs");
    EXPECT_EQ(tvl::Mid("Orders", 2, 3), "rde");
    EXPECT_EQ(tvl::Mid("Orders", 4), "ers");
    EXPECT_EQ(tvl::Mid("Orders", 7), "");
    EXPECT_EQ(tvl::Trim("  a b  "), "a b");
    EXPECT_EQ(tvl::LTrim("  a "), "a ");
    EXPECT_EQ(tvl::RTrim(" a  "), " a");
    EXPECT_EQ(tvl::Trim("\ta\t"), "\ta\t");  // only blanks are trimmed
}

}  // namespace
