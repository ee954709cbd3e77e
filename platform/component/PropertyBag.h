#pragma once
// A property bag: named, typed values that a control saves its settings into and loads them
// from. The host decides where the bag lives (FilePropertyBag keeps one in a file).
//
// Value kinds and their QVariant forms:
//   Boolean  bool (readers also accept numbers: nonzero is True)
//   Long     qint32
//   String   QString
//   Picture  QImage (a null QImage is an empty picture); an invalid QVariant is "no object"
//   Font     QFont
// A password never goes into a bag.
//
// A host that reaches the control only through the meta-object system hands it a QObject that
// implements this interface (Q_INTERFACES); the control finds it with qobject_cast.
#include <QObject>
#include <QString>
#include <QtPlugin>
#include <QVariant>

#include "platform/runtime/Error.h"

namespace tvl::component {

enum class PropertyKind { Boolean, Long, String, Picture, Font };

class PropertyBag {
public:
    virtual ~PropertyBag() = default;

    // The stored value as the bag holds it (not converted), or defaultValue when the key is absent.
    virtual Result<QVariant> ReadProperty(const QString& name, const QVariant& defaultValue) = 0;
    // Stores value under name. defaultValue lets a bag leave out values equal to it.
    virtual Status WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) = 0;
};

}  // namespace tvl::component

#define TVL_PROPERTY_BAG_IID "org.tvl.TVLv3.PropertyBag/1.0"
Q_DECLARE_INTERFACE(tvl::component::PropertyBag, TVL_PROPERTY_BAG_IID)
