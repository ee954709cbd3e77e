// The library's C entry points: registration in the per-user registry file, the class object,
// and whether the library may be unloaded.
#include "core/HostReference.h"
#include "platform/component/ComponentIds.h"
#include "platform/component/ComponentResults.h"
#include "platform/component/ControlFactoryInterface.h"
#include "platform/component/LiveObjects.h"
#include "platform/component/RegistryFile.h"

#include <QFileInfo>
#include <QObject>
#include <dlfcn.h>

using namespace tvl::component;

// Made by the plugin's metadata (moc): the one root object of this library.
extern "C" QObject* qt_plugin_instance();

extern "C" {

Q_DECL_EXPORT HResult DllRegisterServer();
Q_DECL_EXPORT HResult DllUnregisterServer();
Q_DECL_EXPORT HResult DllGetClassObject(const char* classId, const char* interfaceId, void** object);
Q_DECL_EXPORT HResult DllCanUnloadNow();
}

namespace {

// The absolute path of this library file, as the dynamic loader opened it.
QString thisLibraryPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&DllRegisterServer), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
}

}  // namespace

// Records the control class, its identifier and this library's path for hosts to find.
HResult DllRegisterServer()
{
    const QString path = thisLibraryPath();
    if (path.isEmpty()) return SELFREG_E_CLASS;
    return registry::write({kControlClassName, kControlClassId, path}) ? S_OK : SELFREG_E_CLASS;
}

HResult DllUnregisterServer() { return registry::remove(kControlClassName) ? S_OK : SELFREG_E_CLASS; }

// classId: the control's identifier as text (any case, braces optional).
// interfaceId: null for the factory's QObject, or TVL_CONTROL_FACTORY_IID for its
// ControlFactoryInterface. The object stays owned by the library.
HResult DllGetClassObject(const char* classId, const char* interfaceId, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!classId || identifierText(QString::fromLatin1(classId)) != kControlClassId) return CLASS_E_CLASSNOTAVAILABLE;
    QObject* root = qt_plugin_instance();
    if (!root) return E_FAIL;
    if (!interfaceId) {
        *object = root;
        return S_OK;
    }
    if (qstrcmp(interfaceId, TVL_CONTROL_FACTORY_IID) == 0) {
        *object = qobject_cast<ControlFactoryInterface*>(root);
        return *object ? S_OK : E_NOINTERFACE;
    }
    return E_NOINTERFACE;
}

// S_OK when no control or object of this library is alive, S_FALSE otherwise.
HResult DllCanUnloadNow()
{
    // Objects a host still holds keep the library loaded as well as live controls do.
    return liveObjectCount() == 0 && tvl::hostReferenceCount() == 0 ? S_OK : S_FALSE;
}
