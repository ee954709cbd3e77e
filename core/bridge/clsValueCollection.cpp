#include "core/bridge/clsValueCollection.h"

namespace tvl {

clsValueCollection::clsValueCollection(QObject* parent) : QObject(parent) {}

QVariant clsValueCollection::AddValue(const QVariant& Value)
{
    (void)mValues.Add(Value);  // without a key an Add cannot fail
    return QVariant();
}

}  // namespace tvl
