/*
 * Switches the calling thread to C's numeric notation for a scope, keeping its other conventions,
 * and puts the thread's previous locale back afterwards.
 */
#include "DriverNumbers.h"

#include <cstring>

namespace tvl::odbc {

CNumbersScope::CNumbersScope()
{
    // Already a '.' point without grouping: nothing is switched, own_ stays null and the
    // destructor returns at once.
    if (std::strcmp(localeconv()->decimal_point, ".") == 0 && localeconv()->thousands_sep[0] == '\0') return;
    const locale_t current = duplocale(uselocale(locale_t(nullptr)));
    if (current == locale_t(nullptr)) return;
    own_ = newlocale(LC_NUMERIC_MASK, "C", current);  // takes `current` over when it succeeds
    if (own_ == locale_t(nullptr)) {
        freelocale(current);
        return;
    }
    previous_ = uselocale(own_);
}

CNumbersScope::~CNumbersScope()
{
    if (own_ == locale_t(nullptr)) return;
    uselocale(previous_);
    freelocale(own_);
}

}  // namespace tvl::odbc
