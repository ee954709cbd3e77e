#pragma once
// GoogleTest prints a QString in failure messages as its text in quotes, not as the bytes of
// the object.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
