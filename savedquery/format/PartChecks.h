#pragma once
// Checks on a part recordset read from a saved query before it replaces a model recordset or an
// alias map.
//
// Layout: the parts the designer reads by column name or position must carry those columns in
// their places (names without regard to case): rsGroupBy, rsOrderBy, rsCalcFields, rsAlias,
// rsJoinTable, rsJoinTablesUsed, rsAliasTables and rsAliasFields by name, rsJoins as six columns
// (its names follow the language file in use when it was saved). The criteria, UPDATE SET,
// APPEND and query values parts carry whatever columns they were saved with. No text of any part
// (a field name, a criterion, a column name) may hold a NUL character.
//
// Alias maps: the alias translation writes their database names into the SQL that runs while
// the user sees only the alias names, so every database name must be an identifier in the
// catalog's form: one or more parts joined by ".", each either a plain name (letters, digits,
// "_", "$", "#", "@") or one name wrapped in the quoting characters with every closing character
// inside doubled. Alias names must not be empty. Anything else (a blank outside quotes, a
// semicolon, an operator, a comment) refuses the whole part.
#include "core/SqlNames.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Error.h"

namespace tvl::savedquery {

// Whether a name is an identifier in the catalog's form, qualified or not (see above).
bool IsQualifiedIdentifier(const QString& name, const QuoteChars& q);

// Succeeds when the recordset read for the part (an index of kParts) may be used; otherwise the
// description says what is wrong, without the part's name. Its layout, then, for an alias map,
// its names read with the quoting characters q.
Status CheckPartRecordset(int part, const Recordset& rs, const QuoteChars& q);
Status CheckPartLayout(int part, const Recordset& rs);
Status CheckMapNames(int part, const Recordset& rs, const QuoteChars& q);

}  // namespace tvl::savedquery
