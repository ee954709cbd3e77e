#pragma once
// How this program talks to the control and the objects it hands out: by name only, through the
// meta-object system, as any host of the library does. Nothing of the library is linked.
//
// The library's objects do not throw and rarely fail a call outright; a collection or the
// connection maker records the failure of its last call in LastErrorNumber, LastErrorSource and
// LastErrorDescription. call() turns either kind of failure into a Status.
#include "platform/runtime/Error.h"

#include <QGenericArgument>
#include <QObject>
#include <QSharedPointer>
#include <QVariant>
#include <QVariantMap>

namespace tvl::demo {

// Sets a property by name; fails when the object has no such writable property.
Status setByName(QObject* object, const char* name, const QVariant& value);
// Reads a property by name; fails when the object has no such property.
Result<QVariant> getByName(QObject* object, const char* name);
// Reads an object-valued property (the library hands objects out as shared references).
Result<QSharedPointer<QObject>> objectByName(QObject* object, const char* name);

// Calls a method by name with up to five arguments (Q_ARG), then reads the object's record of
// the call's failure when it keeps one.
Status callByName(QObject* object, const char* method, QGenericArgument a0 = QGenericArgument(),
                  QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument(),
                  QGenericArgument a3 = QGenericArgument(), QGenericArgument a4 = QGenericArgument());

// The object's record of its last call's failure (success when it keeps none).
Status lastError(const QObject* object);

}  // namespace tvl::demo
