#pragma once
// A host sets a property with QObject::setProperty and any QVariant. For a property declared
// bool or qint32 Qt converts that variant before the control sees it, and loses what it cannot
// convert without a word: 1e300 becomes 0, "nope" becomes True. So the control's Boolean and
// whole-number properties are declared QVariant for the meta-object, and each is read as its own
// type and written through the one check here (Tarvellv3::setHostValue): a value that is one, read
// as a stored setting is read (platform/component/PropertyValue.h), or a refusal with the reason.
//
//   TVL_HOST_VALUE(qint32, TVLFormTop)   // in the class: hostTVLFormTop / setHostTVLFormTop
#include "platform/component/PropertyValue.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Errors.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <type_traits>

namespace tvl::control {

template <class T>
std::optional<T> HostValueOf(const QVariant& v)
{
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, qint32>);
    if constexpr (std::is_same_v<T, bool>)
        return component::toBoolean(v);
    else
        return component::toLong(v);
}

template <class T>
const char* HostValueKind()
{
    return std::is_same_v<T, bool> ? "True or False" : "a whole number within 32 bits";
}

// Error 380 with the property's name as source: the property keeps its value.
inline Status HostValueRefused(const char* property, const QVariant& value, const char* kind)
{
    constexpr qsizetype kShown = 40;  // of a text, enough to recognise it
    QString shown = value.isValid() ? value.toString() : QString();
    if (shown.size() > kShown) shown = shown.left(kShown) + QStringLiteral("...");
    const QString type = QLatin1String(value.typeName());
    const QString given = !value.isValid()  ? QStringLiteral("no value")
                          : shown.isEmpty() ? QStringLiteral("a value of type %1").arg(type)
                                            : QStringLiteral("%1 (%2)").arg(shown, type);
    return errors::invalidPropertyValue(QLatin1String(property),
                                        QStringLiteral("%1 is not changed: it takes %2, not %3.")
                                            .arg(QLatin1String(property), QLatin1String(kind), given));
}

}  // namespace tvl::control

// The meta-object's read and write of one Boolean or whole-number property of Tarvellv3.
#define TVL_HOST_VALUE(Type, Name)                                                                                     \
    QVariant host##Name() { return QVariant::fromValue<Type>(Name()); }                                                \
    void setHost##Name(const QVariant& v) { setHostValue<Type>(#Name, v, &Tarvellv3::set##Name); }
