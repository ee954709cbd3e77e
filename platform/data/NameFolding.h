#pragma once
// Whether an engine reads a name written without quoting characters back as that same name.
// PostgreSQL folds an unquoted name to lower case, reads only letters, digits, "_" and "$" (not
// first) as one name, and reads its reserved words as SQL: a name of its catalog such as
// ProductInfo, 2024sales or order names nothing, or something else, unless it is quoted. Other
// engines read names as they are written (the quoting rule of core/SqlNames.h covers them). Each
// engine's rule is named by its row in EngineDialect.h.
#include "SqlEngine.h"

#include <QString>

namespace tvl {

// A dotted name is a qualified name and is left to the quoting rule as it stands.
bool ReadsBackUnquoted(const QString& name, SqlEngine engine);

// The rules of the rows.
bool NamesReadAsWritten(const QString& name);         // every name
bool PostgresReadsBackUnquoted(const QString& name);  // lower-case letters, digits, _ and $, no reserved word

}  // namespace tvl
