#pragma once
// The statement heads and the five statement texts. Lines are joined with CR LF ("\r\n");
// hosts compare these texts, so every blank and line break is part of the contract.
#include "core/CriterionReading.h"
#include "core/SqlModel.h"
#include "core/SqlNames.h"
#include "platform/runtime/Error.h"

#include <QString>

namespace tvl::sqlgen {

inline const QString kCrLf = QStringLiteral("\r\n");

// Every CR LF pair replaced by one blank: the form reported to the host and compared.
QString OneLine(const QString& text);

struct Clauses {
    QString select, from, where, groupBy, having, orderBy;
};

// The value part of an UPDATE SET entry: a leading "=" typed as an operator (blanks around it
// included) is dropped; an "=" inside the value ('a=b') stays.
QString SetValueText(const QString& value);

// "UPDATE " + the tables of the FROM text + " SET " + column=value for every filled cell.
QString UpdateHeadText(const QString& fromClause, const NamedCells& update);
// Why the SET list cannot be written (a saved query may hold any text): the first filled cell
// that is not one closed value (SetValueFault, core/ValueMeaning.h, the SET grid's check), with its
// column and what was found where; empty when every cell is one. Read under the syntax's rules.
QString UnwritableSetValue(const NamedCells& update, const CriterionSyntax& syntax);

// "INSERT INTO " + table + " ( " + the filled target fields + " )"; the list left out when no
// target is chosen. Target field names are written by the identifier-quoting rule with q.
QString AppendHeadText(const QString& table, const NamedCells& append, const QuoteChars& q);

QString SelectStatementText(const Clauses& c);
QString UpdateStatementText(const QString& updateHead, const QString& where);
QString DeleteStatementText(const QString& deleteHead, const QString& target, const Clauses& c);
QString AppendStatementText(const QString& appendHead, const Clauses& c);
// tableName is written as given: callers pass it through the identifier-quoting rule.
QString MakeTableStatementText(const QString& intoHead, const QString& tableName, const Clauses& c);

// The MAKE TABLE name names one new table: it is not empty or blanks only, holds no NUL, and the
// identifier-quoting rule with q writes it as one identifier (a point outside quoting characters
// would make it a name in another schema; without quoting characters only a plain word can be
// written). A refusal's description says why, for the user.
Status CheckMakeTableName(const QString& name, const QuoteChars& q);

}  // namespace tvl::sqlgen
