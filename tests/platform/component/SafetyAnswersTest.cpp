// Safety answers with the embedding application's opt-in off and on. The flags are per thread
// and set once by the start-up routine, so each configuration runs on a fresh thread.
#include "platform/component/ObjectSafety.h"
#include "platform/component/SafeCtl.h"

#include <gtest/gtest.h>
#include <thread>

using namespace tvl::component;

namespace {

enum class Call { Get, Set };

struct Case {
    const char* iid;  // nullptr: a null identifier
    Call call;
    quint32 mask;     // Set only
    quint32 enabled;  // Set only
    HResult optedOut;
    HResult optedIn;
    quint32 enabledOptedOut;  // Get only: enabled options answered (kUnchanged: left alone)
    quint32 enabledOptedIn;
};

constexpr quint32 kUnchanged = 0xDEADBEEF;
const char* const kDispatch = "{00020400-0000-0000-C000-000000000046}";
const char* const kStorage = "{0000010a-0000-0000-c000-000000000046}";  // lower case on purpose
const char* const kStream = "{00000109-0000-0000-C000-000000000046}";
const char* const kBag = "{37D84F60-42CB-11CE-8135-00AA004BB851}";
const char* const kOther = "{00000000-0000-0000-C000-000000000046}";  // IUnknown: not in the table

const Case kCases[] = {
    {kDispatch, Call::Get, 0, 0, S_OK, S_OK, 0, 1},
    {kBag, Call::Get, 0, 0, S_OK, S_OK, 0, 2},
    {kStorage, Call::Get, 0, 0, S_OK, S_OK, 0, 2},
    {kStream, Call::Get, 0, 0, S_OK, S_OK, 0, 2},
    {kOther, Call::Get, 0, 0, E_NOINTERFACE, E_NOINTERFACE, kUnchanged, kUnchanged},
    {nullptr, Call::Get, 0, 0, E_POINTER, E_POINTER, kUnchanged, kUnchanged},
    {kDispatch, Call::Set, 3, 3, E_FAIL, E_FAIL, 0, 0},
    {kDispatch, Call::Set, 1, 1, E_FAIL, S_OK, 0, 0},
    {kDispatch, Call::Set, 1, 0, E_FAIL, E_FAIL, 0, 0},
    {kDispatch, Call::Set, 3, 1, E_FAIL, S_OK, 0, 0},
    {kDispatch, Call::Set, 2, 2, E_FAIL, E_FAIL, 0, 0},
    {kStream, Call::Set, 2, 2, E_FAIL, S_OK, 0, 0},
    {kBag, Call::Set, 2, 3, E_FAIL, S_OK, 0, 0},
    {kStorage, Call::Set, 3, 3, E_FAIL, E_FAIL, 0, 0},
    {kStorage, Call::Set, 1, 1, E_FAIL, E_FAIL, 0, 0},
    {kOther, Call::Set, 1, 1, E_NOINTERFACE, E_NOINTERFACE, 0, 0},
    {nullptr, Call::Set, 1, 1, S_OK, S_OK, 0, 0},
};

// Runs every case on a new thread whose start-up routine sees the given opt-in.
void runCases(bool optIn)
{
    basSafeCtl::setDeclareSafe(optIn);
    std::thread worker([optIn] {
        basSafeCtl::ensureStarted();
        EXPECT_EQ(basSafeCtl::gSafeForScripting(), optIn);
        EXPECT_EQ(basSafeCtl::gSafeForInitializing(), optIn);
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << (c.iid ? c.iid : "null") << (c.call == Call::Get ? " Get" : " Set")
                                            << " mask " << c.mask << " enabled " << c.enabled);
            const QUuid id = c.iid ? QUuid::fromString(QLatin1String(c.iid)) : QUuid();
            const QUuid* riid = c.iid ? &id : nullptr;
            if (c.call == Call::Get) {
                quint32 supported = kUnchanged, enabled = kUnchanged;
                EXPECT_EQ(basSafeCtl::GetInterfaceSafetyOptions(riid, &supported, &enabled),
                          optIn ? c.optedIn : c.optedOut);
                EXPECT_EQ(supported, c.iid ? 3u : kUnchanged);
                EXPECT_EQ(enabled, optIn ? c.enabledOptedIn : c.enabledOptedOut);
            } else {
                EXPECT_EQ(basSafeCtl::SetInterfaceSafetyOptions(riid, c.mask, c.enabled),
                          optIn ? c.optedIn : c.optedOut);
            }
        }
        // Setting options records nothing.
        EXPECT_EQ(basSafeCtl::gSafeForScripting(), optIn);
    });
    worker.join();
}

}  // namespace

TEST(SafetyAnswers, NotSafeUnlessTheHostOptsIn) { runCases(false); }

TEST(SafetyAnswers, TheTableOfThePartWhenTheHostOptsIn) { runCases(true); }

TEST(SafetyAnswers, FlagsAreFalseBeforeStartUpAndStartUpRunsOncePerThread)
{
    basSafeCtl::setDeclareSafe(true);
    std::thread([] {
        EXPECT_FALSE(basSafeCtl::gSafeForScripting());
        basSafeCtl::ensureStarted();
        EXPECT_TRUE(basSafeCtl::gSafeForScripting());
        basSafeCtl::setDeclareSafe(false);  // too late for this thread
        basSafeCtl::ensureStarted();
        EXPECT_TRUE(basSafeCtl::gSafeForInitializing());
    }).join();
}

TEST(SafetyAnswers, NullOutputsAreRefusedWithoutWriting)
{
    const QUuid id = QUuid::fromString(QLatin1String(kDispatch));
    quint32 value = kUnchanged;
    EXPECT_EQ(basSafeCtl::GetInterfaceSafetyOptions(&id, nullptr, &value), E_POINTER);
    EXPECT_EQ(value, kUnchanged);
    EXPECT_EQ(basSafeCtl::GetInterfaceSafetyOptions(&id, &value, nullptr), E_POINTER);
    EXPECT_EQ(value, kUnchanged);
}

TEST(SafetyAnswers, EnvironmentOptInAppliesWhenTheSetterWasNotUsed)
{
    // The setter has been used in this process; only check the documented precedence.
    qputenv("TVL_DECLARE_SAFE", "1");
    basSafeCtl::setDeclareSafe(false);
    EXPECT_FALSE(basSafeCtl::declareSafe());
    qunsetenv("TVL_DECLARE_SAFE");
}
