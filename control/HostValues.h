#pragma once
// A host sets a property with QObject::setProperty and any QVariant. For a property declared
// bool or qint32 Qt converts that variant before the control sees it, and loses what it cannot
// convert without a word: 1e300 becomes 0, "nope" becomes True. So the control's Boolean and
// whole-number properties are declared QVariant for the meta-object, and each is read as its own
// type and written through the one check here (Tarvellv3::setHostValue): a value that is one, read
// as a stored setting is read (platform/component/PropertyValue.h), or a refusal with the reason.
// A host's whole number is whole: a fraction (3.5, "3.5") is refused, not rounded as a bag's
// stored number is. The named arguments of NewQuery are read by the same rules.
//
//   TVL_HOST_VALUE(qint32, TVLFormTop)   // in the class: hostTVLFormTop / setHostTVLFormTop
#include "platform/component/PropertyValue.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Errors.h"

#include <QString>
#include <QVariant>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace tvl::control {

template <class T>
std::optional<T> HostValueOf(const QVariant& v)
{
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, qint32> || std::is_same_v<T, QString>);
    if constexpr (std::is_same_v<T, bool>) {
        return component::toBoolean(v);
    } else if constexpr (std::is_same_v<T, qint32>) {
        const std::optional<double> number = component::toNumber(v);
        if (number && std::trunc(*number) != *number) return std::nullopt;
        return component::toLong(v);
    } else {
        // A text is a text: a number is not taken for the text of its digits. No value is "".
        if (!v.isValid()) return QString();
        if (v.typeId() == QMetaType::QString) return v.toString();
        return std::nullopt;
    }
}

template <class T>
const char* HostValueKind()
{
    if constexpr (std::is_same_v<T, bool>) return "True or False";
    if constexpr (std::is_same_v<T, qint32>) return "a whole number within 32 bits";
    return "a text";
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

// The whole numbers a setting takes, both ends included: the members of its enumeration, or
// none below 0 for a count of seconds or records (0: the default, or no limit).
struct WholeRange {
    qint32 low;
    qint32 high;
    bool holds(qint32 v) const { return v >= low && v <= high; }
    QString text() const
    {
        if (high == std::numeric_limits<qint32>::max()) return QStringLiteral("%1 or more").arg(low);
        return QStringLiteral("%1 to %2").arg(low).arg(high);
    }
};
inline constexpr WholeRange kEnumOfThree{0, 2};  // TVLTableTypesEnum, TVLTableQualifierEnum
inline constexpr WholeRange kZeroOrOne{0, 1};    // a check box's value: unticked or ticked
inline constexpr WholeRange kNotNegative{0, std::numeric_limits<qint32>::max()};

// Error 380 for a whole number outside the property's range: the property keeps its value.
inline Status HostValueOutOfRange(const char* property, qint32 value, WholeRange range)
{
    return errors::invalidPropertyValue(QLatin1String(property),
                                        QStringLiteral("%1 is not changed: it takes %2, not %3.")
                                            .arg(QLatin1String(property), range.text())
                                            .arg(value));
}

}  // namespace tvl::control

// The meta-object's read and write of one Boolean or whole-number property of Tarvellv3.
#define TVL_HOST_VALUE(Type, Name)                                                                                     \
    QVariant host##Name() { return QVariant::fromValue<Type>(Name()); }                                                \
    void setHost##Name(const QVariant& v) { setHostValue<Type>(#Name, v, &Tarvellv3::set##Name); }

// The same for a whole-number property that takes the values of its bag key's range only
// (control/PersistedKeys.h), so that a host's set and a read of the bag hold it to one range.
#define TVL_HOST_RANGED(Name)                                                                                          \
    QVariant host##Name() { return QVariant::fromValue<qint32>(Name()); }                                              \
    void setHost##Name(const QVariant& v)                                                                              \
    {                                                                                                                  \
        setHostValue<qint32>(#Name, v, &Tarvellv3::set##Name, PersistedRange(#Name));                                  \
    }
