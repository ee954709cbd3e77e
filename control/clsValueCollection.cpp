/*
 * AddValue appends each value the host passes to mValues and returns an empty QVariant.
 */
#include "control/clsValueCollection.h"

namespace tvl {

clsValueCollection::clsValueCollection(QObject* parent) : QObject(parent) {}

QVariant clsValueCollection::AddValue(const QVariant& Value)
{
    mValues.Add(Value);
    return QVariant();
}

}  // namespace tvl
