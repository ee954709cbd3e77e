#pragma once
// The interface of the control library's class factory (the plugin's root object).
//
// Header-only: a host includes it, loads libTVLv3.so with QPluginLoader (see ControlLoader.h),
// casts the root object with qobject_cast<tvl::component::ControlFactoryInterface*>() and creates
// controls by class name. The host links nothing of the library; it then drives a control only
// through Qt's meta-object system (properties, invokable methods, signals).
//
// Ownership: a control returned by createControl belongs to its parent widget (or to the caller
// when parent is null); an object returned by createObject belongs to the caller.
// Threads: call on the thread that owns the host's user-interface (the QApplication thread or a
// thread with its own widgets); controls are per thread like the library's shared state.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtPlugin>

class QWidget;

namespace tvl::component {

class ControlFactoryInterface {
public:
    virtual ~ControlFactoryInterface() = default;

    // A new control of the named class, or null when the factory has no such control class.
    virtual QWidget* createControl(const QString& className, QWidget* parent) = 0;
    // A new object of a creatable public class, or null when the class is unknown or not creatable.
    virtual QObject* createObject(const QString& className) = 0;
    // The class names createControl and createObject accept.
    virtual QStringList controlClassNames() const = 0;
    virtual QStringList objectClassNames() const = 0;
};

}  // namespace tvl::component

#define TVL_CONTROL_FACTORY_IID "org.tvl.TVLv3.ControlFactoryInterface/1.0"
Q_DECLARE_INTERFACE(tvl::component::ControlFactoryInterface, TVL_CONTROL_FACTORY_IID)
