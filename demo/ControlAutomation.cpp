/*
 * Reaches objects only by property and method name, through Qt's meta-object system. setByName and
 * getByName check that the property is declared (and, for setting, writable) before touching it.
 * objectByName unwraps a shared object held in such a property. callByName invokes a method at
 * once and then asks lastError for the object's own failure record, so both kinds of failure come
 * back as a Status.
 */
#include "demo/ControlAutomation.h"

#include "platform/runtime/Errors.h"

#include <QMetaObject>
#include <QMetaProperty>

namespace tvl::demo {

namespace {

QString objectName(const QObject* object)
{
    // Used only in messages: the class name, not the Qt objectName, and "Nothing" for null.
    return object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("Nothing");
}

}  // namespace

Status setByName(QObject* object, const char* name, const QVariant& value)
{
    if (!object) return errors::objectNotSet(QString::fromLatin1(name));
    const int index = object->metaObject()->indexOfProperty(name);
    // setProperty on a name that is not declared would add a dynamic property instead of failing,
    // hence this check first.
    if (index < 0 || !object->metaObject()->property(index).isWritable())
        return errors::memberNotSupported(objectName(object), QString::fromLatin1(name));
    // The property exists and is writable here, so false means the value could not be converted to
    // its type.
    if (!object->setProperty(name, value))
        return errors::invalidPropertyValue(
            QString::fromLatin1(name), QStringLiteral("Invalid property value for %1").arg(QString::fromLatin1(name)));
    return {};
}

Result<QVariant> getByName(QObject* object, const char* name)
{
    if (!object) return errors::objectNotSet(QString::fromLatin1(name));
    if (object->metaObject()->indexOfProperty(name) < 0)
        return errors::memberNotSupported(objectName(object), QString::fromLatin1(name));
    return object->property(name);
}

Result<QSharedPointer<QObject>> objectByName(QObject* object, const char* name)
{
    const Result<QVariant> value = getByName(object, name);
    if (!value.isOk()) return value.status();
    // A null pointer, also what a variant holding no shared object gives, is reported as object
    // not set.
    QSharedPointer<QObject> shared = qSharedPointerFromVariant<QObject>(value.value());
    if (!shared) return errors::objectNotSet(QString::fromLatin1(name));
    return shared;
}

Status lastError(const QObject* object)
{
    // An object without LastErrorNumber keeps no record, and 0 means its last call succeeded; both
    // count as success.
    if (!object || object->metaObject()->indexOfProperty("LastErrorNumber") < 0) return {};
    const qint64 number = object->property("LastErrorNumber").toLongLong();
    if (number == 0) return {};
    return Status(long(number), object->property("LastErrorSource").toString(),
                  object->property("LastErrorDescription").toString());
}

Status callByName(QObject* object, const char* method, QGenericArgument a0, QGenericArgument a1, QGenericArgument a2,
                  QGenericArgument a3, QGenericArgument a4)
{
    if (!object) return errors::objectNotSet(QString::fromLatin1(method));
    // DirectConnection runs the method now, on this thread, so lastError reads the record this
    // very call left. invokeMethod fails when no method matches the name and argument types.
    if (!QMetaObject::invokeMethod(object, method, Qt::DirectConnection, a0, a1, a2, a3, a4))
        return errors::memberNotSupported(objectName(object), QString::fromLatin1(method));
    return lastError(object);
}

}  // namespace tvl::demo
