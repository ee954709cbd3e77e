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

// The action kind of a statement typed into the scratch pad, or nothing for a query that returns
// rows. The statement's own keywords decide, read as words outside literals, quoted names and
// comments (a value such as 'update later' or a field named LastUpdate is no keyword): an UPDATE,
// DELETE or INSERT INTO statement (also after a WITH list), else a SELECT with an INTO at its
// outer level (SELECT ... INTO t FROM ..., a MAKE TABLE).
std::optional<ActionQueryKind> ScratchActionKind(const QString& sql);

}  // namespace tvl::run
