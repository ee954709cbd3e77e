#pragma once
// Conversions of a bag's raw values to the kinds of the settings. An empty optional means the
// value cannot be read as that kind; the caller then keeps the setting's empty value.
#include <QFont>
#include <QImage>
#include <QString>
#include <QVariant>
#include <optional>

namespace tvl::component {

// bool; numbers (nonzero is True); the texts "True"/"False" in any case, or numeric text.
std::optional<bool> toBoolean(const QVariant& v);
// integers within 32 bits; doubles rounded half to even; Boolean True -1; numeric text.
std::optional<qint32> toLong(const QVariant& v);
// A number as it is, or a text read as the runtime reads a number; nothing for any other value
// (a Boolean included).
std::optional<double> toNumber(const QVariant& v);
// texts; numbers as decimal text; Boolean as "True"/"False"; an empty value as "".
std::optional<QString> toText(const QVariant& v);
// QImage, QPixmap, QIcon as a QImage; an invalid QVariant stays "no object".
std::optional<QVariant> toPicture(const QVariant& v);
// QFont, or a text in QFont::toString() form.
std::optional<QFont> toFont(const QVariant& v);

}  // namespace tvl::component
