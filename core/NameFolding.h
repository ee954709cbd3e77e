#pragma once
// Whether the connected engine reads a name written without quoting characters back as that
// same name. PostgreSQL folds an unquoted name to lower case, reads only letters, digits, "_"
// and "$" (not first) as one name, and reads its reserved words as SQL: a name of its catalog
// such as ProductInfo, 2024sales or order names nothing, or something else, unless it is quoted.
// Other engines read names as they are written (the quoting rule of SqlNames.h covers them).
#include "platform/data/SqlEngine.h"

#include <QString>

namespace tvl {

// A dotted name is a qualified name and is left to the quoting rule as it stands.
bool ReadsBackUnquoted(const QString& name, SqlEngine engine);

}  // namespace tvl
