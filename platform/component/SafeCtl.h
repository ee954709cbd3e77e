#pragma once
// basSafeCtl: the library's start-up routine and the two per-thread safety flags behind the
// safety answers (ObjectSafety.h).
//
// Opting in. The flags stay False, so the control answers "not safe" for every interface,
// unless the embedding application declares it safe before the first control is created on
// a thread, in either way:
//   - call tvl::component::basSafeCtl::setDeclareSafe(true) (takes precedence), or
//   - set the environment variable TVL_DECLARE_SAFE=1 for the process.
// Main() reads the setting once per user-interface thread, when the first object of the library
// is created there; changing it later affects only threads that have not started yet.
#include <QString>
#include <QUuid>

#include "platform/component/ComponentResults.h"

namespace tvl::component::basSafeCtl {

// The embedding application's opt-in. Thread-safe; meant to be called once at start-up.
void setDeclareSafe(bool safe);
// The opt-in as Main() will see it: the setter's value if it was called, else TVL_DECLARE_SAFE=1.
bool declareSafe();

// Runs Main() once on the calling thread; every object of the library calls it when created.
void ensureStarted();
// The start-up routine: sets both flags to the opt-in. Normally reached through ensureStarted().
void Main();

// The flags of the calling thread (False until Main ran).
bool gSafeForScripting();
bool gSafeForInitializing();

// The answers, as the control gives them through IObjectSafety.
HResult GetInterfaceSafetyOptions(const QUuid* riid, quint32* supported, quint32* enabled);
HResult SetInterfaceSafetyOptions(const QUuid* riid, quint32 optionSetMask, quint32 enabledOptions);

}  // namespace tvl::component::basSafeCtl
