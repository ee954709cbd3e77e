// Stores that share one list of fields, each on its own thread: one reads the fields and lets its
// store go while the other adds fields to its own. Run under the thread sanitizer
// (scripts/sanitize.sh thread), a list changed in place before the other store's last read is
// reported; without it the answers are still checked.
#include "platform/data/RecordsetStore.h"

#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace tvl;

namespace {

constexpr int kFields = 3000;

QStringList fieldNames()
{
    QStringList out;
    for (int i = 0; i < kFields; ++i) out << QStringLiteral("T%1.F%2").arg(i / 20).arg(i % 20);
    return out;
}

int wrongFields(const RecordsetStore& s, const QStringList& names)
{
    int wrong = 0;
    for (int c = 0; c < names.size(); ++c) {
        if (s.field(c).name != names[c]) ++wrong;
        if (s.fieldIndex(names[c].toLower()) != c) ++wrong;
    }
    return wrong;
}

}  // namespace

// The second store shares the first's list and its name index is made on its thread's first
// look-up; the first store adds fields at once (its list is copied while shared) or only once the
// second has let go (changed in place, after the second's last read).
TEST(RecordsetFieldsThreads, AStoreAddsFieldsWhileASharerLetsGoOnItsThread)
{
    const QStringList names = fieldNames();
    for (int round = 0; round < 20; ++round) {
        const bool waitForLetGo = round % 2 == 0;
        RecordsetStore mine;
        mine.appendDistinctFields(names, adVarChar, 50, adFldUpdatable);
        auto theirs = std::make_unique<RecordsetStore>();
        theirs->appendFieldsOf(mine, kFields);
        std::atomic<bool> letGo{false};
        int theirWrong = 0;
        std::thread other([&] {
            theirWrong = wrongFields(*theirs, names);
            theirs.reset();
            letGo.store(true, std::memory_order_relaxed);  // tells, but orders nothing
        });
        if (waitForLetGo)
            while (!letGo.load(std::memory_order_relaxed)) std::this_thread::yield();
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(mine.appendField(FieldInfo(QStringLiteral("added%1").arg(i), adInteger, 4, 0)).isOk());
        other.join();
        EXPECT_EQ(theirWrong, 0);
        ASSERT_EQ(mine.fieldCount(), kFields + 50);
        EXPECT_EQ(wrongFields(mine, names), 0);
        EXPECT_EQ(mine.fieldIndex(QStringLiteral("ADDED49")), kFields + 49);
    }
}
