/*
 * Converts a bag's raw QVariant values into the kinds of the settings, each returning an empty
 * optional when the value cannot be read as that kind. toBoolean and toLong both go through
 * toNumber, so numeric text works wherever a number does. Invalid values become an empty text or
 * "no object", never a failure.
 */
#include "platform/component/PropertyValue.h"

#include "platform/runtime/Convert.h"

#include <QIcon>
#include <QPixmap>

namespace tvl::component {

// Numbers as they are; a text as the runtime reads a number (blanks, sign, separators, exponent).
std::optional<double> toNumber(const QVariant& v)
{
    if (IsNumberType(v)) return v.toDouble();
    if (v.typeId() == QMetaType::QString) return ToNumber(v.toString());
    return std::nullopt;
}

std::optional<bool> toBoolean(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    }
    if (const auto d = toNumber(v)) return *d != 0.0;
    return std::nullopt;
}

std::optional<qint32> toLong(const QVariant& v)
{
    // Checked before toNumber, so True maps to -1 and False to 0 instead of whatever toNumber
    // would make of a bool.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
    const auto d = toNumber(v);
    // With no number there is no Long; otherwise the rounding and the 32-bit range are
    // RoundToLong's.
    return d ? RoundToLong(*d) : std::nullopt;
}

std::optional<QString> toText(const QVariant& v)
{
    if (!v.isValid()) return QString();
    if (v.typeId() == QMetaType::QString) return v.toString();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen significant digits, so 0.1 comes out as "0.1" rather than its full binary expansion.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    if (IsNumberType(v)) return v.toString();
    return std::nullopt;
}

std::optional<QVariant> toPicture(const QVariant& v)
{
    if (!v.isValid()) return QVariant();
    switch (v.typeId()) {
    case QMetaType::QImage: return v;
    case QMetaType::QPixmap: return QVariant(v.value<QPixmap>().toImage());
    case QMetaType::QIcon: {
        const QIcon icon = v.value<QIcon>();
        const QList<QSize> sizes = icon.availableSizes();
        if (icon.isNull() || sizes.isEmpty()) return QVariant(QImage());
        // The icon is rendered at the last size it reports. An icon with no sizes becomes an empty
        // picture rather than a failure.
        return QVariant(icon.pixmap(sizes.last()).toImage());
    }
    default: return std::nullopt;
    }
}

std::optional<QFont> toFont(const QVariant& v)
{
    if (v.typeId() == QMetaType::QFont) return v.value<QFont>();
    if (v.typeId() == QMetaType::QString) {
        QFont f;
        // Text not in QFont::toString() form makes fromString fail, and the value falls through to
        // nullopt.
        if (f.fromString(v.toString())) return f;
    }
    return std::nullopt;
}

}  // namespace tvl::component
