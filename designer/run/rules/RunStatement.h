#pragma once
// What an Execute click runs, decided from the texts alone (no widgets, no database).
#include <QString>
#include <optional>

namespace tvl::run {

// The action statements the action runner executes, numbered as it numbers them (one lower than
// the statement kinds UPDATE to MAKE TABLE).
enum class ActionQueryKind : int { akUpdate = 0, akDelete = 1, akAppend = 2, akMakeTable = 3, akDropTable = 4 };

// The Execute click is refused (nothing selected to run): the SELECT list is exactly "SELECT "
// and the scratch pad offers nothing better (it is empty, or it holds "SELECT " CR LF "FROM" in
// any case, the text of an empty select list).
bool RunRefused(const QString& selectClause, const QString& scratchSQL);

// What a statement typed into the scratch pad is, read from its leading keyword after blanks and
// comments (never from a word found somewhere in the text: a value such as 'update later' or a
// field named LastUpdate decides nothing): UPDATE, DELETE, INSERT INTO, a SELECT with an INTO at
// its outer level (SELECT ... INTO t FROM ..., a MAKE TABLE); a SELECT or WITH gives rows; any
// other statement is Other.
enum class PadStatement { Rows, Update, Delete, Append, MakeTable, Other };
PadStatement ScratchStatementKind(const QString& sql);

// The runner's kind of a pad statement; nothing for Rows and Other.
std::optional<ActionQueryKind> ActionKindOf(PadStatement statement);

// The table a SELECT ... INTO statement creates: the name after the INTO at its outer level
// (after TEMP, TEMPORARY or UNLOGGED and after TABLE, where the statement says so), split into its
// qualifying parts without their quotes. Nothing when the statement names no table there.
struct TableName {
    QString table;
    QString schema;   // empty unless the name is qualified
    QString catalog;  // empty unless the name has three parts
};
std::optional<TableName> MakeTableTarget(const QString& sql);

}  // namespace tvl::run
