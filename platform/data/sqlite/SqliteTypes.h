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

}  // namespace tvl::sqlite
