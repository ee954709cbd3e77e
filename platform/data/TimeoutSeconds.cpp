#include "platform/data/TimeoutSeconds.h"

#include "platform/runtime/Convert.h"

namespace tvl {

std::optional<qint32> TimeoutSeconds(const QString& text)
{
    const std::optional<double> n = ToNumber(text);
    if (!n || *n < 0) return std::nullopt;  // a negative number is refused before rounding: "-0.4" too
    return RoundToLong(*n);
}

}  // namespace tvl
