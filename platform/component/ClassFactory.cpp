/*
 * Keeps a table of creatable classes keyed by lower-cased name. Registering stores each creator
 * with the name as given, creating looks it up and calls basSafeCtl::ensureStarted() before each
 * creator, and the name lists return the registered spellings.
 */
#include "platform/component/ClassFactory.h"

#include "platform/component/SafeCtl.h"

#include <QWidget>

namespace tvl::component {

ClassFactory::ClassFactory(QObject* parent) : QObject(parent) {}

void ClassFactory::registerControl(const QString& className, ControlCreator creator)
{
    // A later registration whose name matches apart from case replaces the earlier one and its
    // spelling: "Grid" then "GRID" leaves one entry shown as "GRID".
    controls_.insert(className.toLower(), Named{className, std::move(creator), {}});
}

void ClassFactory::registerObject(const QString& className, ObjectCreator creator)
{
    objects_.insert(className.toLower(), Named{className, {}, std::move(creator)});
}

QWidget* ClassFactory::createControl(const QString& className, QWidget* parent)
{
    const auto it = controls_.constFind(className.toLower());
    // An unknown name or an empty creator returns null before anything is started.
    if (it == controls_.constEnd() || !it->control) return nullptr;
    basSafeCtl::ensureStarted();
    return it->control(parent);
}

QObject* ClassFactory::createObject(const QString& className)
{
    const auto it = objects_.constFind(className.toLower());
    if (it == objects_.constEnd() || !it->object) return nullptr;
    basSafeCtl::ensureStarted();
    return it->object();
}

QStringList ClassFactory::controlClassNames() const
{
    QStringList names;
    for (const Named& n : controls_) names << n.name;
    // Hash order is unspecified, so sorting gives callers a stable list.
    names.sort();
    return names;
}

QStringList ClassFactory::objectClassNames() const
{
    QStringList names;
    for (const Named& n : objects_) names << n.name;
    names.sort();
    return names;
}

}  // namespace tvl::component
