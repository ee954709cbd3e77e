#pragma once
// Rewrites a statement written with alias table and field names into the database's names.
//
// The designer builds every statement with the catalog names; when the host works with
// aliases those are alias names. TranslateAliasSQL treats the SELECT list apart from the rest
// of the statement and does not parse SQL: it is a fixed sequence of case-insensitive
// replacements whose result shape hosts compare, so blanks and line breaks are exact (the
// kind's aliasJoin in core/StatementKind.h):
//   SELECT, MAKE TABLE  select part (aliased) & " " & rest
//   APPEND              head CRLF select part CRLF "FROM ..." (the other line breaks become blanks)
//   UPDATE, DELETE      the rest alone (their texts hold no select list)
// With no map rows only blanks and line breaks change.
//
// Matching rules (what makes the replacement safe on real statements):
//  - a name is replaced only as a whole name: no letter, digit or underscore right before or
//    after it, and no point before it (a name after a point is part of a qualified name);
//  - the longest name that fits at a position wins, whatever the row order;
//  - nothing inside a literal, a quoted name or a comment is touched, as the engine reads them
//    (the reading of its criteria, CriterionReading.h), names in the configured quoting
//    characters included;
//  - all replacements of one step happen in one pass, so a replacement is never rewritten again.
// A mapped table name is rewritten wherever it stands as a whole name (before a comma, a
// closing parenthesis, a point, at the start or the end of the text).
#include "core/SqlNames.h"
#include "core/StatementKind.h"
#include "platform/data/SqlEngine.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tvl {

class DesignerGlobalDeclarations;
class Recordset;
class clsMapFieldToDBField;
class clsMapTableToDBTable;
template <class T>
class OnFirstUse;

// One row of the field map (its recordset's columns of the same names).
struct AliasFieldRow {
    QString FieldName;
    QString TableandFieldNames;
    QString DBFieldName;
    QString DBTableandFieldNames;
};

// One row of the table map.
struct AliasTableRow {
    QString TableName;
    QString DBTableName;
};

// One row of the grouping recordset: the grouping or aggregate expression and its output name.
struct AliasGroupByRow {
    QString GroupBy;
    QString FieldAlias;
};

// Everything the translation reads, in row order.
struct AliasTranslationModel {
    std::vector<AliasFieldRow> fieldMap;
    std::vector<AliasTableRow> tableMap;
    QString selectClause;    // the SELECT list as the generator last wrote it
    QStringList calcFields;  // expressions of the calculated fields
    std::vector<AliasGroupByRow> groupBy;
    QString leftQuote = QStringLiteral("[");  // quoting characters of names
    QString rightQuote = QStringLiteral("]");
    SqlEngine engine = SqlEngine::Other;  // whose reading of literals, names and comments applies
};

// The translation of a statement of the given kind over an explicit model. Never fails. A
// statement of blanks only, as the designer leaves one it could not write (its criteria
// refused), has nothing to translate and stays as it is: never a SELECT list without the rest.
QString TranslateAliasSQL(const QString& sql, StatementKind kind, const AliasTranslationModel& model);

// The members of the shared state the translation's model is read from. Made from the shared
// state where a caller passes it (G()); it holds references, so it lives no longer than that
// state. The maps and recordsets are created on their first use, as in the state.
struct AliasTranslationSources {
    AliasTranslationSources(DesignerGlobalDeclarations& g);  // not explicit: callers pass G()
    const QString& selectClause;                             // gSelectClause
    QuoteChars quotes;  // gLeft/RightFieldorTableSpaceChr as written for the connection's engine, and that engine
    OnFirstUse<clsMapFieldToDBField>& fieldMap;  // gFieldMap
    OnFirstUse<clsMapTableToDBTable>& tableMap;  // gTableMap
    OnFirstUse<Recordset>& calcFields;           // rsCalcFields
    OnFirstUse<Recordset>& groupBy;              // rsGroupBy
};

// Reads the model from the shared state: the two alias maps (through clones of their
// recordsets), the SELECT list, the calculated fields and the grouping rows, and the quoting
// characters. A map or recordset that is missing or unreadable counts as empty. It leaves the
// calculated-field and grouping recordsets on their first row, where the designer's next
// reader expects them.
AliasTranslationModel AliasTranslationModelFromState(const AliasTranslationSources& s);

// The translation over the shared state.
QString TranslateAliasSQL(const AliasTranslationSources& s, const QString& sql, StatementKind kind);

}  // namespace tvl
