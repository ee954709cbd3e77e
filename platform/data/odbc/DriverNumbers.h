#pragma once
// An ODBC driver writes the numbers it hands over as text (a NUMERIC value, which the provider reads
// as text to keep every digit) by the C library's numeric conventions of the calling thread, and
// the program runs under the desktop's: where the desktop's language writes a decimal comma,
// PostgreSQL's driver gives 9007199254740993,1234, which is no number the engine or the designer
// reads back. Around the reading of rows the thread writes numbers in C's conventions, so the
// driver hands over the engine's own notation whatever the desktop's language; the other
// conventions (the character set among them) stay the desktop's.
#include <locale.h>

namespace tvl::odbc {

class CNumbersScope {
public:
    CNumbersScope();
    ~CNumbersScope();
    CNumbersScope(const CNumbersScope&) = delete;
    CNumbersScope& operator=(const CNumbersScope&) = delete;

private:
    locale_t own_ = locale_t(nullptr);       // the conventions in force meanwhile; none when they were C's
    locale_t previous_ = locale_t(nullptr);  // the thread's before
};

}  // namespace tvl::odbc
