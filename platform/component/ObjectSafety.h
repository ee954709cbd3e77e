#pragma once
// Safety answers: a container asks a control, per interface, whether it may be called by untrusted
// callers (scripting) and loaded from untrusted data (initialisation).
//
// Header-only, so a host can ask through qobject_cast<tvl::component::IObjectSafety*>(control)
// without linking the library.
//
// The control claims to be safe only when the embedding application opts in (see SafeCtl.h):
// a component that runs SQL and deletes files must not declare itself harmless by default.
#include <QLatin1StringView>
#include <QObject>
#include <QUuid>
#include <QtPlugin>

#include "platform/component/ComponentResults.h"

namespace tvl::component {

// Safety options.
inline constexpr quint32 INTERFACESAFE_FOR_UNTRUSTED_CALLER = 1;
inline constexpr quint32 INTERFACESAFE_FOR_UNTRUSTED_DATA = 2;

// Interfaces the answers recognise, as braced upper-case text.
inline constexpr QLatin1StringView IID_IDispatch{"{00020400-0000-0000-C000-000000000046}"};
inline constexpr QLatin1StringView IID_IPersistStorage{"{0000010A-0000-0000-C000-000000000046}"};
inline constexpr QLatin1StringView IID_IPersistStream{"{00000109-0000-0000-C000-000000000046}"};
inline constexpr QLatin1StringView IID_IPersistPropertyBag{"{37D84F60-42CB-11CE-8135-00AA004BB851}"};

class IObjectSafety {
public:
    virtual ~IObjectSafety() = default;

    // riid may be null. supported and enabled must not be null (E_POINTER otherwise).
    // With a null riid nothing is written and E_POINTER is returned.
    virtual HResult GetInterfaceSafetyOptions(const QUuid* riid, quint32* supported, quint32* enabled) = 0;
    // riid may be null (success, nothing happens).
    virtual HResult SetInterfaceSafetyOptions(const QUuid* riid, quint32 optionSetMask, quint32 enabledOptions) = 0;
};

}  // namespace tvl::component

#define TVL_OBJECT_SAFETY_IID "org.tvl.TVLv3.IObjectSafety/1.0"
Q_DECLARE_INTERFACE(tvl::component::IObjectSafety, TVL_OBJECT_SAFETY_IID)
