#pragma once
// The keys a control instance keeps in its property bag: 56 keys, read and written in this
// order, each with its kind, its default in the bag and the setting it holds.
#include <QFont>
#include <QString>
#include <QVariant>
#include <span>
#include <variant>

#include "control/Tarvellv3Settings.h"
#include "platform/component/PropertyBag.h"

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
};

// The keys in bag order.
std::span<const PersistedKey> persistedKeys();

}  // namespace tvl::control
