#pragma once
// The collection a host fills in answer to a value search (SearchFieldValueCriteria): the
// values it adds are offered in the criterion value lists instead of a database search.
// Public and creatable: hosts create it by name through the class factory, or fill the one
// the event hands them. Hosts see only AddValue; the designer reads ValueList().
#include "core/clsAutomationBase.h"
#include "platform/component/HostEventTypes.h"
#include "platform/runtime/Collection.h"

#include <QObject>
#include <QVariant>

namespace tvl {

// QObject stays at the start of its one line of bases: hosts convert the event's pointer with
// component::valueCollectionObject (HostEventTypes.h).
class clsValueCollection : public clsAutomationBase {
    Q_OBJECT

public:
    Q_INVOKABLE explicit clsValueCollection(QObject* parent = nullptr);

    // Appends Value without a key; values keep their order, duplicates included. The result
    // is always an empty variant. A text that is not well-formed (a lone surrogate, which a
    // driver would join with the quote after it once the value is in a criterion) is not added:
    // LastErrorNumber and its partners say why.
    Q_INVOKABLE QVariant AddValue(const QVariant& Value);

    // The values themselves, not a copy (library-internal).
    Collection<QVariant>& ValueList() { return mValues; }
    const Collection<QVariant>& ValueList() const { return mValues; }

private:
    Collection<QVariant> mValues;
};

}  // namespace tvl
