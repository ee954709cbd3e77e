#pragma once
// The boxes of an action statement's run: the question before a built statement runs, the box
// when its preview has no rows, the error box of a failed statement and the runner's success
// box; and the kind numbers between the statement kinds and the runner. English only (these
// texts have no message key).
#include "core/StatementKind.h"
#include "designer/run/rules/RunStatement.h"

#include <QString>
#include <optional>

namespace tvl::run {

// The runner's kind of a built action statement (UPDATE to MAKE TABLE); nothing for SELECT.
std::optional<ActionQueryKind> ActionKindOfStatement(StatementKind kind);

// The statement kind whose alias translation serves a runner kind: UPDATE, DELETE and APPEND
// their own, every other kind MAKE TABLE's.
StatementKind TranslationKindOf(ActionQueryKind kind);

// The question before a built statement runs (Yes runs it): its first line with the preview's
// row count, an empty line, and the question. name is the MAKE TABLE name as typed.
QString ActionQuestionText(ActionQueryKind kind, long rows, const QString& name);
// The box when the preview has no rows (nothing runs).
QString ZeroRowsText(ActionQueryKind kind, const QString& name);
// Title of the question and of the zero-row box: "[UPDATE] SQL" and so on.
QString ActionTitle(ActionQueryKind kind);

// The error box of a statement that failed: the prefix and the error's description, under its
// title. Without a kind (a statement of the scratch pad that is none of the four) the run's
// own "SQL Error" words.
QString ActionErrorText(std::optional<ActionQueryKind> kind, const QString& description);
QString ActionErrorTitle(std::optional<ActionQueryKind> kind);

// The runner's success box: the affected row count n, the new table's name for MAKE TABLE
// (empty: the table is not known, and the box says only what ran), and for DROP TABLE the
// table dropped. Without a kind: a box that the statement ran.
QString ActionSuccessText(std::optional<ActionQueryKind> kind, long affected, const QString& tableName,
                          const QString& droppedTable);
QString ActionSuccessTitle(std::optional<ActionQueryKind> kind);

// The description a failure is reported with: its own, or, when it has none, a text that names
// its number, so a failure never reaches the host as an empty text.
QString FailureDescription(long number, const QString& description);

}  // namespace tvl::run
