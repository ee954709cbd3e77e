#pragma once
// SQLite declared column types (free text) mapped to the data layer's type numbers, by the
// words the type holds, in the spirit of SQLite's own affinity rules.
#include <QStringView>

namespace tvl::sqlite {

struct DeclaredType {
    int type = 0;   // DataTypeEnum; 0 when nothing was declared
    long size = 0;  // the first number in parentheses for text and binary types
    int precision = 0;
    int scale = 0;
};

DeclaredType mapDeclaredType(QStringView declared);

// The type affinity SQLite gives a column of that declared type (its own rules, in their order):
// which storage classes its values can have. A column of INTEGER, REAL or NUMERIC affinity
// stores a text that reads as a number as that number, one of TEXT affinity a number as its text,
// one of BLOB affinity (no declared type, an expression) every value as given.
enum class Affinity { Integer, Text, Blob, Real, Numeric };
Affinity affinityOf(QStringView declared);

}  // namespace tvl::sqlite
