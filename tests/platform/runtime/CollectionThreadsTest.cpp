// Collections read from two threads at once: the look-ups that build the key index or the table
// of positions on first use, copies that share their entries, and a copy that changes its entries
// while the last other holder lets them go on another thread. Run under the thread sanitizer
// (scripts/sanitize.sh thread), any unguarded first use or change in place is reported; without
// it the answers are still checked.
#include "platform/runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using tvl::Collection;

namespace {

constexpr int kNames = 2000;

QString nameAt(int i) { return QStringLiteral("Table%1.Field%2").arg(i / 10).arg(i % 10); }

QStringList names()
{
    QStringList out;
    for (int i = 0; i < kNames; ++i) out << nameAt(i);
    return out;
}

// Every look-up of a collection holding nameAt(i) keyed by itself (or by its upper-case form),
// gaps at the positions removed skipped; counts the answers that were wrong.
int wrongAnswers(const Collection<QString>& c, const std::vector<int>& expected)
{
    int wrong = 0;
    for (size_t p = 0; p < expected.size(); ++p) {
        const QString name = nameAt(expected[p]);
        if (!c.Exists(name.toUpper()) || c.Item(name).valueOr(QString()) != name) ++wrong;
        if (c.at(int(p) + 1) != name || c.KeyAt(int(p) + 1).compare(name, Qt::CaseInsensitive) != 0) ++wrong;
    }
    int p = 0;
    for (const QString& item : c) wrong += item == nameAt(expected[size_t(p++)]) ? 0 : 1;
    if (c.values().size() != int(expected.size())) ++wrong;
    return wrong;
}

// Runs `read` on two threads at once, started together; the sum of what they answer.
template <class Read>
int onTwoThreads(const Read& read)
{
    std::atomic<int> ready{0};
    std::atomic<int> wrong{0};
    const auto run = [&] {
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
        wrong.fetch_add(read());
    };
    std::thread a(run), b(run);
    a.join();
    b.join();
    return wrong.load();
}

std::vector<int> allNames()
{
    std::vector<int> out;
    out.reserve(kNames);
    for (int i = 0; i < kNames; ++i) out.push_back(i);
    return out;
}

}  // namespace

// Names appended unindexed (a catalog's list) and a list keyed by itself are indexed by whichever
// thread looks up first; a copy shares the entries, so its look-ups meet the original's.
TEST(CollectionThreads, FirstLookUpsOnTwoThreadsIndexOnce)
{
    Collection<QString> appended;
    for (const QString& n : names()) appended.AppendDistinct(n, n);
    EXPECT_EQ(onTwoThreads([&] { return wrongAnswers(appended, allNames()); }), 0);

    const Collection<QString> listed = Collection<QString>::keyedByThemselves(names());
    const Collection<QString> copy = listed;  // shares the entries, not indexed yet
    std::atomic<int> turn{0};
    EXPECT_EQ(onTwoThreads([&] { return wrongAnswers(turn.fetch_add(1) == 0 ? listed : copy, allNames()); }), 0);
}

// After removals by key the entries have gaps until the next change by position; reads by
// position on two threads meanwhile find the same items and move none.
TEST(CollectionThreads, ReadsByPositionAfterRemovalsOnTwoThreads)
{
    Collection<QString> c;
    for (const QString& n : names()) ASSERT_TRUE(c.Add(n, n));
    std::vector<int> kept;
    for (int i = 0; i < kNames; ++i) {
        if (i % 3 == 1)
            ASSERT_TRUE(c.Remove(nameAt(i)));
        else
            kept.push_back(i);
    }
    EXPECT_EQ(onTwoThreads([&] { return wrongAnswers(c, kept); }), 0);

    // The next change closes the gaps and answers the same.
    ASSERT_TRUE(c.Add(QStringLiteral("last"), QStringLiteral("last")));
    EXPECT_EQ(c.at(int(kept.size()) + 1), QStringLiteral("last"));
    ASSERT_TRUE(c.Remove(int(kept.size()) + 1));
    EXPECT_EQ(wrongAnswers(c, kept), 0);
}

// Copies on two threads: one reads its copy and lets it go while the other reads and changes its
// own. A change made while the entries are shared copies them (reading them as the other thread
// does); one made after the other copy let go changes them in place, and must come after that
// copy's last read, though nothing but the letting go orders the two threads.
TEST(CollectionThreads, ACopyChangesWhileAnotherLetsGoOnItsThread)
{
    for (int round = 0; round < 20; ++round) {
        const bool waitForLetGo = round % 2 == 0;
        Collection<QString> mine;
        for (const QString& n : names()) mine.AppendDistinct(n, n);
        auto theirs = std::make_unique<Collection<QString>>(mine);
        std::atomic<bool> letGo{false};
        int theirWrong = 0;
        std::thread other([&] {
            theirWrong = wrongAnswers(*theirs, allNames());
            theirs.reset();
            letGo.store(true, std::memory_order_relaxed);  // tells, but orders nothing
        });
        int added = 0;
        if (waitForLetGo) {
            EXPECT_EQ(wrongAnswers(mine, allNames()), 0);
            while (!letGo.load(std::memory_order_relaxed)) std::this_thread::yield();
        }
        for (int i = 0; i < 200; ++i) {
            const QString n = QStringLiteral("new%1").arg(i);
            added += mine.Add(n, n).isOk() ? 1 : 0;
        }
        other.join();
        EXPECT_EQ(theirWrong, 0);
        EXPECT_EQ(added, 200);
        EXPECT_EQ(mine.Count(), kNames + 200);
        EXPECT_EQ(mine.Item(nameAt(kNames - 1)).valueOr(QString()), nameAt(kNames - 1));
    }
}
