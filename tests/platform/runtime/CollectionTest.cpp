#include "platform/runtime/Collection.h"
#include "platform/runtime/FoldedIndex.h"

#include <QStringList>
#include <algorithm>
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

// Keys equal without regard to case hash alike, whether their ASCII runs are folded four at a
// time or a letter outside ASCII (the Kelvin sign, a letter past 0xFFFF) moves them off a word's
// start; a key differing in one letter does not.
TEST(Collection, KeysEqualIgnoringCaseHashAlike)
{
    const QString kelvin = QString::fromUtf8("\u212A");
    const QString deseretUpper = QString::fromUtf8("\U00010400");
    const QString deseretLower = QString::fromUtf8("\U00010428");
    const std::vector<std::pair<QString, QString>> same = {
        {"Table00123.Field07", "tABLE00123.fIELD07"},
        {"AZaz@[`{", "azAZ@[`{"},
        {"x" + kelvin + "ABCDEFG", "XkabcdefG"},
        {deseretUpper + "Orders.ID", deseretLower + "orders.id"},
        {"ab" + deseretUpper + "CDEFGHIJ", "AB" + deseretLower + "cdefghij"},
        {"ABC", "abc"},
        {"", ""}};
    for (const auto& [a, b] : same) {
        ASSERT_EQ(a.compare(b, Qt::CaseInsensitive), 0) << qPrintable(a);
        EXPECT_EQ(tvl::FoldedIndex::hashOf(a), tvl::FoldedIndex::hashOf(b)) << qPrintable(a);
    }
    EXPECT_NE(tvl::FoldedIndex::hashOf("Table00123.Field07"), tvl::FoldedIndex::hashOf("Table00123.Field08"));
    EXPECT_NE(tvl::FoldedIndex::hashOf("@"), tvl::FoldedIndex::hashOf("`"));  // next to the letters, not folded
}

TEST(Collection, FailuresAreDistinctAndChangeNothing)
{
    Collection<QString> c;
    ASSERT_TRUE(c.Add("a", "k"));
    struct Case {
        const char* what;
        tvl::Status status;
        long number;
    };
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

namespace {

// Long runs of every operation against a plain list searched one entry at a time: the keyed
// index (built as keys come or, after AppendDistinct, at the first look-up), the gaps left by
// removals and their closing must never change what the collection answers, and a copy taken on
// the way keeps its entries whatever happens to the original afterwards. Keys repeat in other
// letter cases and outside ASCII (the Kelvin sign folds to k). makeItem gives the item added at
// a step under a key.
template <class T, class MakeItem>
void answersAsAPlainList(const MakeItem& makeItem)
{
    struct Entry {
        T item;
        QString key;
    };
    std::vector<Entry> model;
    auto modelFind = [&](const QString& key) {
        for (size_t i = 0; i < model.size(); ++i)
            if (!key.isEmpty() && model[i].key.toCaseFolded() == key.toCaseFolded()) return int(i);
        return -1;
    };
    const QStringList spellings = {"T%1.Col", "t%1.col", "T%1.COL", QString::fromUtf8("\u212A%1"), "k%1", ""};
    Collection<T> c;
    Collection<T> snapshot;
    std::vector<Entry> snapshotModel;
    auto sameAs = [](const Collection<T>& col, const std::vector<Entry>& m) {
        if (col.Count() != int(m.size())) return false;
        for (int i = 1; i <= col.Count(); ++i)
            if (col.Item(i).value() != m[size_t(i - 1)].item || col.KeyAt(i) != m[size_t(i - 1)].key) return false;
        return std::equal(col.begin(), col.end(), m.begin(), m.end(),
                          [](const T& a, const Entry& e) { return a == e.item; });
    };
    quint32 seed = 12345;
    auto next = [&](quint32 n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 8000; ++step) {
        const QString key = spellings[int(next(6))].arg(next(300));
        const T item = makeItem(step, key, next(20) == 0);
        const int op = int(next(100));
        if (op < 38) {
            const bool dup = modelFind(key) >= 0;
            ASSERT_EQ(c.Add(item, key).failed(), dup) << step;
            if (!dup) model.push_back({item, key});
        } else if (op < 45) {
            if (modelFind(key) < 0) {
                c.AppendDistinct(item, key);
                model.push_back({item, key});
            }
        } else if (op < 70) {
            const int at = modelFind(key);
            ASSERT_EQ(c.Remove(key).failed(), at < 0) << step;
            if (at >= 0) model.erase(model.begin() + at);
        } else if (op < 78 && !model.empty()) {
            const int pos = int(next(quint32(model.size()))) + 1;
            ASSERT_TRUE(c.Remove(pos).isOk());
            model.erase(model.begin() + (pos - 1));
        } else if (op < 86) {
            const int pos = int(next(quint32(model.size()) + 2));
            const bool dup = modelFind(key) >= 0;
            const tvl::Status s = c.AddBefore(item, key, CollectionPos::at(pos));
            const bool valid = pos >= 1 && pos <= int(model.size());
            ASSERT_EQ(s.isOk(), valid && !dup) << step;
            if (s.isOk()) model.insert(model.begin() + (pos - 1), Entry{item, key});
        } else if (op < 92) {
            const QString anchor = spellings[int(next(5))].arg(next(300));
            const int at = modelFind(anchor);
            const bool dup = modelFind(key) >= 0;
            const tvl::Status s = c.AddAfter(item, key, CollectionPos::keyed(anchor));
            ASSERT_EQ(s.isOk(), at >= 0 && !dup) << step;
            if (s.isOk()) model.insert(model.begin() + at + 1, Entry{item, key});
        } else if (op < 96) {
            const int at = modelFind(key);
            ASSERT_EQ(c.Exists(key), at >= 0) << step;
            if (at >= 0) {
                ASSERT_EQ(c.Item(key).value(), model[size_t(at)].item) << step;
            }
        } else if (op < 98) {
            Collection<T> copy = c;
            c = std::move(copy);
        } else if (next(8) == 0) {
            c.Clear();  // and starts again, keyed by the items when they are texts
            model.clear();
        } else {
            ASSERT_EQ(c.Count(), int(model.size())) << step;
            for (int i = 1; i <= c.Count(); ++i) {
                ASSERT_EQ(c.Item(i).value(), model[size_t(i - 1)].item) << step;
                ASSERT_EQ(c.KeyAt(i), model[size_t(i - 1)].key) << step;
            }
        }
        ASSERT_EQ(c.Count(), int(model.size())) << step;
        if (step % 500 == 0) {
            ASSERT_TRUE(sameAs(snapshot, snapshotModel)) << step;
            snapshot = c;
            snapshotModel = model;
        }
    }
    ASSERT_TRUE(sameAs(c, model));
}

}  // namespace

TEST(Collection, ManyOperationsAnswerAsAPlainList)
{
    answersAsAPlainList<int>([](int step, const QString&, bool) { return step; });
}

// Texts keyed by themselves (lists of names), now and then one with a key of its own, which from
// then on keeps every key apart.
TEST(Collection, TextsKeyedByThemselvesAnswerAsAPlainList)
{
    answersAsAPlainList<QString>([](int step, const QString& key, bool ownKey) {
        return ownKey || key.isEmpty() ? QStringLiteral("v%1").arg(step) : key;
    });
}
