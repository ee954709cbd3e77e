#pragma once
// The collection a host fills in answer to a value search (SearchFieldValueCriteria): the
// values it adds are offered in the criterion value lists instead of a database search.
// Public and creatable: hosts create it by name through the class factory, or fill the one
// the event hands them. Hosts see only AddValue; the designer reads ValueList().
#include "platform/component/HostEventTypes.h"
#include "platform/runtime/Collection.h"

#include <QObject>
#include <QVariant>

namespace tvl {

// QObject stays its only base: hosts convert the event's pointer with
// component::valueCollectionObject (HostEventTypes.h).
class clsValueCollection : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE explicit clsValueCollection(QObject* parent = nullptr);

    // Appends Value without a key; values keep their order, duplicates included. The result
    // is always an empty variant.
    Q_INVOKABLE QVariant AddValue(const QVariant& Value);

    // The values themselves, not a copy (library-internal).
    Collection<QVariant>& ValueList() { return mValues; }
    const Collection<QVariant>& ValueList() const { return mValues; }

private:
    Collection<QVariant> mValues;
};

}  // namespace tvl
