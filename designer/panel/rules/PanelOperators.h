#pragma once
// The operators of the Build Query panel and what each asks of the panel: the lists per clause
// mode, the values a WHERE operator needs, the word the preview shows for it, its AND/OR
// default, when the commit button may be pressed, and the preview text of a pending entry.
#include "designer/sqlgen/SqlViewState.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <array>

namespace tvl::panel {

enum class Wildcard { None, Front, Back, Both };

struct WhereOperator {
    QLatin1String shown;  // the list entry
    QLatin1String sql;    // the SQL operator written
    int values;           // 0, 1 or 2
    Wildcard wildcard;    // where the LIKE wildcard goes around value 1
    // Stacks onto an earlier condition of its field (AND-ed into every OR row); the same
    // operators propose AND as the join of the next criterion.
    bool stackable;
    QLatin1String word;  // what the preview says in place of the operator ("" = the entry)
    bool isLike() const { return sql == QLatin1String("LIKE") || sql == QLatin1String("NOT LIKE"); }
};

// The 18 WHERE operators in list order.
const std::array<WhereOperator, 18>& WhereOperatorTable();
// The entry of that text (exact), or nullptr.
const WhereOperator* FindWhereOperator(const QString& shown);

// The operator list of a mode; GROUP offers COUNT alone for the "*" line.
QStringList OperatorEntries(int mode, bool starLine = false);

// Whether an entry proposes AND (the stackable operators) rather than OR (everything else,
// the empty choice included).
bool DefaultJoinIsAnd(const QString& entry);

// Entries that need no value: the NULL tests and every GROUP and ORDER entry.
bool NeedsNoValue(const QString& entry);
bool IsBetween(const QString& entry);

// The commit button after a change of value 1 or of value 2 (a value is present when its text
// is not empty; blanks count).
bool CommitAfterValue1(const QString& entry, const QString& value1, const QString& value2);
bool CommitAfterValue2(const QString& entry, const QString& value1, const QString& value2);
// The same by whether each value is present (a text, or an entry picked from the list: the empty
// text picked is a value).
bool CommitAfterValue1(const QString& entry, bool value1, bool value2);
bool CommitAfterValue2(const QString& entry, bool value1, bool value2);

// The preview of the pending entry. word: the operator list's tool tip (the preview uses it
// in place of the entry when it is not empty).
QString CriterionPreview(int mode, const QString& field, const QString& entry, const QString& word,
                         const QString& value1, const QString& value2);

}  // namespace tvl::panel
