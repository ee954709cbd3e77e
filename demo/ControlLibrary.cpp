/*
 * Loads the control's class factory from the library that the per-user registry names, and
 * registers the library in libraryFolder_ first when the registry has no usable entry. Both
 * factory and createControl leave the reason for a null result in error_.
 */
#include "demo/ControlLibrary.h"

#include "platform/component/ComponentIds.h"
#include "platform/component/RegistryFile.h"

#include <QDir>
#include <QFileInfo>

namespace tvl::demo {

QString ControlLibrary::fallbackLibrary() const
{
    return QDir(libraryFolder_).absoluteFilePath(QStringLiteral("lib%1.so").arg(component::kLibraryName));
}

component::ControlFactoryInterface* ControlLibrary::factory()
{
    const QString className(component::kControlClassName);
    const component::registry::Entry entry = component::registry::find(className);
    // An entry whose library file is gone is treated like no entry.
    if (entry.className.isEmpty() || !QFileInfo::exists(entry.libraryPath)) {
        const QString fallback = fallbackLibrary();
        // When the fallback file is missing too, nothing is registered and the lookup below
        // reports the loader's error; only a failed registration returns early.
        if (QFileInfo::exists(fallback) && !component::ControlLoader::registerLibrary(fallback)) {
            error_ = QStringLiteral("The control library %1 could not be registered in %2.")
                         .arg(fallback, component::registry::filePath());
            return nullptr;
        }
    }
    component::ControlFactoryInterface* f = loader_.factoryFor(className);
    // A success clears any earlier error.
    error_ = f ? QString() : loader_.errorString();
    return f;
}

QWidget* ControlLibrary::createControl(QWidget* parent)
{
    component::ControlFactoryInterface* f = factory();
    if (!f) return nullptr;
    QWidget* control = f->createControl(QString(component::kControlClassName), parent);
    // The factory can load while the class still cannot be created; this message then replaces the
    // error that factory() cleared.
    if (!control)
        error_ =
            QStringLiteral("The control library cannot create the control \"%1\".").arg(component::kControlClassName);
    return control;
}

}  // namespace tvl::demo
