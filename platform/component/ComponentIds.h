#pragma once
// Names and identifiers under which the control library registers itself. Hosts need only this
// header (no link) to find and create the control.
#include <QLatin1StringView>
#include <QString>
#include <QUuid>

namespace tvl::component {

// The class a host asks the factory for.
inline constexpr QLatin1StringView kControlClassName{"Tarvellv3"};
// Base name of the library file (libTVLv3.so).
inline constexpr QLatin1StringView kLibraryName{"TVLv3"};
// Fixed class identifier of the control, in its braced upper-case text form.
inline constexpr QLatin1StringView kControlClassId{"{17D06519-A579-4C41-9DEC-F2A38A1EAAC6}"};

// The text form used for every identifier comparison: braces, upper case.
inline QString identifierText(const QUuid& id) { return id.toString(QUuid::WithBraces).toUpper(); }

// Normalises an identifier given as text (any case, braces optional); empty when it is no identifier.
inline QString identifierText(const QString& text)
{
    const QUuid id = QUuid::fromString(text.trimmed());
    if (id.isNull() && text.trimmed() != QLatin1String("{00000000-0000-0000-0000-000000000000}")) return {};
    return identifierText(id);
}

}  // namespace tvl::component
