#include "platform/runtime/Collection.h"

#include <gtest/gtest.h>

using tvl::Collection;
using tvl::CollectionPos;

TEST(Collection, OneBasedKeysIgnoreCase)
{
    Collection<QString> c;
    ASSERT_TRUE(c.Add("a", "Orders"));
    ASSERT_TRUE(c.Add("b"));
    ASSERT_TRUE(c.Add("c", "Customers"));
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Item(1).value(), "a");
    EXPECT_EQ(c.Item(3).value(), "c");
    EXPECT_EQ(c.Item("ORDERS").value(), "a");
    EXPECT_TRUE(c.Exists("customers"));
}

TEST(Collection, FailuresAreDistinctAndChangeNothing)
{
    Collection<QString> c;
    ASSERT_TRUE(c.Add("a", "k"));
    struct Case { const char* what; tvl::Status status; long number; };
    const Case cases[] = {
        {"duplicate key, other case", c.Add("x", "K"), 457},
        {"item at 0", c.Item(0).status(), 9},
        {"item past the end", c.Item(2).status(), 9},
        {"item of an absent key", c.Item("nope").status(), 5},
        {"remove at 2", c.Remove(2), 9},
        {"remove an absent key", c.Remove("nope"), 5},
        {"add before an absent key", c.AddBefore("x", "", CollectionPos::keyed("nope")), 5},
        {"add after position 7", c.AddAfter("x", "", CollectionPos::at(7)), 9},
    };
    for (const auto& cs : cases) {
        EXPECT_TRUE(cs.status.failed()) << cs.what;
        EXPECT_EQ(cs.status.number(), cs.number) << cs.what;
        EXPECT_FALSE(cs.status.description().isEmpty()) << cs.what;
    }
    EXPECT_EQ(c.Count(), 1);
}

TEST(Collection, BeforeAfterRemoveKeepOrder)
{
    Collection<int> c;
    ASSERT_TRUE(c.Add(1, "one"));
    ASSERT_TRUE(c.Add(3, "three"));
    ASSERT_TRUE(c.AddBefore(2, "two", CollectionPos::keyed("THREE")));
    ASSERT_TRUE(c.AddAfter(4, "", CollectionPos::at(3)));
    ASSERT_TRUE(c.AddBefore(0, "zero", CollectionPos::at(1)));
    std::vector<int> seen(c.begin(), c.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_TRUE(c.Remove("Two"));
    ASSERT_TRUE(c.Remove(1));
    seen.assign(c.begin(), c.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
    // a removed key may be used again
    EXPECT_TRUE(c.Add(5, "two"));
    EXPECT_FALSE(c.Exists("zero"));
}
