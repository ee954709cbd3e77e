/*
 * Checks each value a host adds and appends it to the list the designer reads for criterion value
 * lists.
 */
#include "core/bridge/clsValueCollection.h"

#include "platform/runtime/Errors.h"
#include "platform/runtime/WellFormedText.h"

namespace tvl {

clsValueCollection::clsValueCollection(QObject* parent) : clsAutomationBase(parent) {}

QVariant clsValueCollection::AddValue(const QVariant& Value)
{
    // Clearing first means a successful add leaves LastErrorNumber at 0.
    clearLastError();
    // Only text values are checked; numbers, dates and other types are appended as given.
    if (Value.typeId() == QMetaType::QString) {
        if (const QString why = IllFormedTextReason(Value.toString()); !why.isEmpty()) {
            record(errors::invalidCall(
                QStringLiteral("AddValue"),
                QStringLiteral("The value is not added: it is not well-formed Unicode (%1).").arg(why)));
            // A refused value returns the same empty variant as a success, so only LastError tells
            // the two apart.
            return QVariant();
        }
    }
    (void)mValues.Add(Value);  // without a key an Add cannot fail
    return QVariant();
}

}  // namespace tvl
