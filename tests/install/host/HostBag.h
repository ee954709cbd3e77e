#pragma once
// A property bag as a host keeps one: the control's settings in a map of the host's own, reached
// by the control through the installed interface (platform/component/PropertyBag.h).
#include "platform/component/PropertyBag.h"

#include <QObject>
#include <QVariantMap>

class HostBag : public QObject, public tvl::component::PropertyBag {
    Q_OBJECT
    Q_INTERFACES(tvl::component::PropertyBag)
public:
    QVariantMap values;

    tvl::Result<QVariant> ReadProperty(const QString& name, const QVariant& defaultValue) override
    {
        return values.contains(name) ? values.value(name) : defaultValue;
    }
    tvl::Status WriteProperty(const QString& name, const QVariant& value, const QVariant&) override
    {
        values.insert(name, value);
        return {};
    }
};
