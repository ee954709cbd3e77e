#pragma once
// The keys a control instance keeps in its property bag: 56 keys, read and written in this
// order, each with its kind, its default in the bag and the setting it holds.
#include <QFont>
#include <QString>
#include <QVariant>
#include <span>
#include <variant>

#include "control/HostValues.h"
#include "control/Tarvellv3Settings.h"
#include "platform/component/PropertyBag.h"

#include <optional>

namespace tvl::control {

using SettingMember = std::variant<bool Tarvellv3Settings::*, qint32 Tarvellv3Settings::*, QString Tarvellv3Settings::*,
                                   QVariant Tarvellv3Settings::*, QFont Tarvellv3Settings::*>;

struct PersistedKey {
    const char* name;
    component::PropertyKind kind;
    SettingMember member;
    // Boolean defaults are the integers 1 and 0; the picture's is no object; a font's default
    // is the host's ambient font at the time of the call, so it is not listed here.
    QVariant bagDefault;
    // The whole numbers the setting takes (none: any within 32 bits): the one range that a host's
    // set of the property and a read of the bag both hold a value to.
    std::optional<WholeRange> range = std::nullopt;
};

// The keys in bag order.
std::span<const PersistedKey> persistedKeys();
// The range of the whole-number key of that name (none for a key without one, or no such key).
std::optional<WholeRange> PersistedRange(const char* name);

}  // namespace tvl::control
