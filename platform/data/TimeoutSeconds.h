#pragma once
// The one reading of a timeout typed in a box or stored in a file: a number (as ToNumber reads
// it) of at least 0, rounded half to even ("2.5" gives 2, "3.5" gives 4); nothing for any other
// text, "" included, and for a number that does not fit a 32-bit property. A caller that needs
// a value uses 0, the provider's default, never an endless wait from a damaged text.
#include <QString>
#include <optional>

namespace tvl {

std::optional<qint32> TimeoutSeconds(const QString& text);

}  // namespace tvl
