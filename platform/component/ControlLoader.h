#pragma once
// Host-side loader: finds the library that serves a control class through the per-user registry
// file (RegistryFile.h), loads it with QPluginLoader and creates the control by class name.
//
// Header-only; a host includes it and links only QtCore/QtWidgets, never the control library.
//
//   tvl::component::ControlLoader loader;
//   QWidget* control = loader.createControl("Tarvellv3", parentWidget);
//   if (!control) qWarning() << loader.errorString();
//   control->setProperty("TVLAllowJoinCreation", false);
//
// The loader keeps the library loaded for its own lifetime and never unloads it (Qt plugins
// stay resident); controls it created may outlive it.
#include <QFileInfo>
#include <QLibrary>
#include <QPluginLoader>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/component/ControlFactoryInterface.h"
#include "platform/component/RegistryFile.h"

namespace tvl::component {

class ControlLoader {
public:
    // The factory of the library registered for className (loading it on first use), or null.
    ControlFactoryInterface* factoryFor(const QString& className)
    {
        const registry::Entry entry = registry::find(className);
        if (entry.className.isEmpty()) {
            error_ = QStringLiteral("Class \"%1\" is not registered in %2").arg(className, registry::filePath());
            return nullptr;
        }
        return loadFactory(entry.libraryPath);
    }

    // The factory of the library at an explicit path (no registry look-up), or null.
    ControlFactoryInterface* loadFactory(const QString& libraryPath)
    {
        if (!QFileInfo(libraryPath).isAbsolute() || !QFileInfo::exists(libraryPath)) {
            error_ = QStringLiteral("Library \"%1\" does not exist").arg(libraryPath);
            return nullptr;
        }
        if (!loader_ || loader_->fileName() != QFileInfo(libraryPath).canonicalFilePath())
            loader_ = std::make_unique<QPluginLoader>(libraryPath);
        QObject* root = loader_->instance();
        if (!root) {
            error_ = loader_->errorString();
            return nullptr;
        }
        auto* factory = qobject_cast<ControlFactoryInterface*>(root);
        if (!factory) error_ = QStringLiteral("Library \"%1\" holds no control factory").arg(libraryPath);
        return factory;
    }

    // A new control of the registered class, or null (see errorString()).
    QWidget* createControl(const QString& className, QWidget* parent = nullptr)
    {
        ControlFactoryInterface* factory = factoryFor(className);
        if (!factory) return nullptr;
        QWidget* control = factory->createControl(className, parent);
        if (!control) error_ = QStringLiteral("The factory cannot create \"%1\"").arg(className);
        return control;
    }

    QString errorString() const { return error_; }

    // Runs a library's own registration (DllRegisterServer) or unregistration
    // (DllUnregisterServer), as a set-up step does. False when the library cannot be loaded,
    // lacks the entry point or reports a failure.
    static bool registerLibrary(const QString& libraryPath) { return runEntryPoint(libraryPath, "DllRegisterServer"); }
    static bool unregisterLibrary(const QString& libraryPath)
    {
        return runEntryPoint(libraryPath, "DllUnregisterServer");
    }

private:
    static bool runEntryPoint(const QString& libraryPath, const char* name)
    {
        QLibrary library(libraryPath);
        using EntryPoint = qint32 (*)();
        auto entry = reinterpret_cast<EntryPoint>(library.resolve(name));
        return entry && entry() == 0;  // the library stays loaded: Qt keeps it resident
    }

    std::unique_ptr<QPluginLoader> loader_;
    QString error_;
};

}  // namespace tvl::component
