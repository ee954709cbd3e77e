/*
 * Holds the process-wide opt-in and the per-thread safety flags, and answers the safety queries
 * from them. setDeclareSafe stores the opt-in atomically. Main copies it into the calling thread's
 * flags, and ensureStarted runs Main only if the thread has not started yet. Both answers read
 * only the thread-local flags, so on a thread where Main never ran neither option is ever enabled.
 */
#include "platform/component/SafeCtl.h"

#include "platform/component/ComponentIds.h"
#include "platform/component/ObjectSafety.h"

#include <QtGlobal>
#include <atomic>

namespace tvl::component::basSafeCtl {

namespace {

// -1: the setter was never called; 0/1: its value.
std::atomic<int> gDeclareSafeSetting{-1};

struct ThreadFlags {
    bool started = false;
    bool safeForScripting = false;
    bool safeForInitializing = false;
};

ThreadFlags& flags()
{
    // thread_local: each thread begins with all three flags false, so Main on one thread never
    // affects another.
    thread_local ThreadFlags f;
    return f;
}

enum class Family { None, Dispatch, Persist };

Family familyOf(const QUuid& riid)
{
    // Matching is by text against the braced constants, so it depends on identifierText producing
    // that same form.
    const QString text = identifierText(riid);
    if (text == IID_IDispatch) return Family::Dispatch;
    if (text == IID_IPersistStorage || text == IID_IPersistStream || text == IID_IPersistPropertyBag)
        return Family::Persist;
    return Family::None;
}

}  // namespace

void setDeclareSafe(bool safe) { gDeclareSafeSetting.store(safe ? 1 : 0); }

bool declareSafe()
{
    const int setting = gDeclareSafeSetting.load();
    // The setter outranks the environment: setDeclareSafe(false) keeps threads unsafe even with
    // TVL_DECLARE_SAFE=1.
    if (setting >= 0) return setting == 1;
    // Only the exact text 1, after trimming, opts in; "true" or "2" do not.
    return qEnvironmentVariable("TVL_DECLARE_SAFE").trimmed() == QLatin1String("1");
}

void Main()
{
    ThreadFlags& f = flags();
    f.started = true;
    const bool safe = declareSafe();
    f.safeForScripting = safe;
    f.safeForInitializing = safe;
}

void ensureStarted()
{
    if (!flags().started) Main();
}

bool gSafeForScripting() { return flags().safeForScripting; }
bool gSafeForInitializing() { return flags().safeForInitializing; }

HResult GetInterfaceSafetyOptions(const QUuid* riid, quint32* supported, quint32* enabled)
{
    // A null identifier or output would leave the caller with undefined results while reporting
    // success; refuse it and write nothing.
    if (!riid || !supported || !enabled) return E_POINTER;
    *supported = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;
    switch (familyOf(*riid)) {
    // supported always lists both options, while enabled holds only the family's own option and
    // only when its thread flag is set.
    case Family::Dispatch: *enabled = gSafeForScripting() ? INTERFACESAFE_FOR_UNTRUSTED_CALLER : 0; return S_OK;
    case Family::Persist: *enabled = gSafeForInitializing() ? INTERFACESAFE_FOR_UNTRUSTED_DATA : 0; return S_OK;
    case Family::None: break;
    }
    return E_NOINTERFACE;
}

HResult SetInterfaceSafetyOptions(const QUuid* riid, quint32 optionSetMask, quint32 enabledOptions)
{
    // A null identifier is a success that changes nothing.
    if (!riid) return S_OK;
    // Only options both in the mask and enabled count; for example, mask 3 with enabled 1 asks for
    // caller safety alone.
    const quint32 asked = optionSetMask & enabledOptions;
    switch (familyOf(*riid)) {
    // Succeeds only when exactly the family's option is asked for and the flag already allows it.
    // Asking for nothing (0) or for both fails.
    case Family::Dispatch: return (asked == INTERFACESAFE_FOR_UNTRUSTED_CALLER && gSafeForScripting()) ? S_OK : E_FAIL;
    case Family::Persist: return (asked == INTERFACESAFE_FOR_UNTRUSTED_DATA && gSafeForInitializing()) ? S_OK : E_FAIL;
    case Family::None: break;
    }
    return E_NOINTERFACE;
}

}  // namespace tvl::component::basSafeCtl
