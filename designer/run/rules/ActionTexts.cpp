/*
 * Builds the English texts of an action statement's boxes and maps between the runner's kinds and
 * the statement kinds through one table, kActionKinds. The table is checked at compile time to be
 * indexed by ActionQueryKind's number, and its reverse, kActionOfStatement, is computed from it at
 * compile time. A new runner kind therefore needs only one row, in order. Each box's word is the
 * statement kind's syntax name, except DROP TABLE, which has no statement kind of its own.
 */
#include "designer/run/rules/ActionTexts.h"

#include <array>
#include <iterator>

namespace tvl::run {

namespace {

// Box lines are split with CR LF; twoParts puts two of them between a box's parts, leaving an
// empty line.
const QString kCrLf = QStringLiteral("\r\n");

// The word each box uses for its kind: the statement kind's name; a DROP TABLE is no kind.
QString boxWord(ActionQueryKind kind)
{
    if (kind == ActionQueryKind::akDropTable) return QStringLiteral("DROP TABLE");
    // TranslationKindOf picks the statement kind, and that kind's syntax name is the word, so
    // APPEND's boxes show the Append kind's name.
    return QString::fromLatin1(statementKindSyntax(TranslationKindOf(kind)).name);
}

QString twoParts(const QString& first, const QString& last) { return first + kCrLf + kCrLf + last; }

// The runner's kinds in the order of their number (ActionQueryKind), each with the statement kind
// whose name its boxes show and whose alias translation serves it, and whether a built statement
// of that kind runs as it (DROP TABLE is no statement kind and borrows MAKE TABLE's translation).
struct ActionKindRow {
    ActionQueryKind action;
    StatementKind statement;
    // False only for DROP TABLE, so kActionOfStatement never maps a statement kind back to it, and
    // MakeTable maps to akMakeTable alone.
    bool runsStatementKind;
};

constexpr ActionKindRow kActionKinds[] = {
    {ActionQueryKind::akUpdate, StatementKind::Update, true},
    {ActionQueryKind::akDelete, StatementKind::Delete, true},
    {ActionQueryKind::akAppend, StatementKind::Append, true},
    {ActionQueryKind::akMakeTable, StatementKind::MakeTable, true},
    {ActionQueryKind::akDropTable, StatementKind::MakeTable, false},
};

// Each row's action number must equal its position, because TranslationKindOf indexes the table by
// that number; a row out of order stops the build.
constexpr bool actionRowsInOrder()
{
    for (size_t i = 0; i < std::size(kActionKinds); ++i)
        if (static_cast<size_t>(kActionKinds[i].action) != i) return false;
    return true;
}
static_assert(actionRowsInOrder(), "kActionKinds holds one row per runner kind, in the order of its number");

// The runner's kind of each statement kind, by the statement kind's number: the rows read backwards.
constexpr std::array<std::optional<ActionQueryKind>, kStatementKindCount> kActionOfStatement = [] {
    std::array<std::optional<ActionQueryKind>, kStatementKindCount> actions{};
    for (const ActionKindRow& row : kActionKinds)
        if (row.runsStatementKind) actions[static_cast<size_t>(indexOf(row.statement))] = row.action;
    return actions;
}();

}  // namespace

std::optional<ActionQueryKind> ActionKindOfStatement(StatementKind kind)
{
    const auto i = static_cast<size_t>(indexOf(kind));
    // A statement kind numbered past the array yields nothing instead of an entry.
    return i < kActionOfStatement.size() ? kActionOfStatement[i] : std::nullopt;
}

StatementKind TranslationKindOf(ActionQueryKind kind)
{
    const auto i = static_cast<size_t>(kind);
    // A number past the table falls back to MAKE TABLE's translation.
    return i < std::size(kActionKinds) ? kActionKinds[i].statement : StatementKind::MakeTable;
}

QString ActionQuestionText(ActionQueryKind kind, long rows, const QString& name)
{
    const QString n = QString::number(rows);
    // MAKE TABLE and DROP TABLE both fall through to the MAKE TABLE question after the switch,
    // which also names the table.
    switch (kind) {
    case ActionQueryKind::akUpdate:
        return twoParts(QStringLiteral("If successful, this UPDATE query will update ") + n +
                            QStringLiteral(" row(s) to the specified table."),
                        QStringLiteral("Are you sure you want to UPDATE these records?"));
    case ActionQueryKind::akDelete:
        return twoParts(QStringLiteral("If successful, this DELETE query will delete ") + n +
                            QStringLiteral(" row(s) from the specified table."),
                        QStringLiteral("Are you sure you want to DELETE these records?"));
    case ActionQueryKind::akAppend:
        return twoParts(QStringLiteral("If successful, this APPEND query will affect ") + n +
                            QStringLiteral(" row(s)."),
                        QStringLiteral("Are you sure you want to APPEND these records?"));
    case ActionQueryKind::akMakeTable:
    case ActionQueryKind::akDropTable: break;
    }
    // For example, 12 rows and the name Orders give "If successful, this MAKE TABLE query will
    // append 12 row(s) to the specified Table 'Orders'", an empty line, then the question.
    return twoParts(QStringLiteral("If successful, this MAKE TABLE query will append ") + n +
                        QStringLiteral(" row(s) to the specified Table '") + name + QLatin1Char('\''),
                    QStringLiteral("Are you sure that you want to MAKE this new TABLE?"));
}

QString ZeroRowsText(ActionQueryKind kind, const QString& name)
{
    // DROP TABLE shares MAKE TABLE's zero-row text, which names the table; the other kinds use
    // their box word in both parts.
    if (kind == ActionQueryKind::akMakeTable || kind == ActionQueryKind::akDropTable)
        return twoParts(QStringLiteral("There are 0 rows to MAKE TABLE '") + name +
                            QStringLiteral("' based on the criteria entered."),
                        QStringLiteral("MAKE TABLE command cancelled."));
    const QString word = boxWord(kind);
    return twoParts(QStringLiteral("There are 0 rows to ") + word + QStringLiteral(" based on the criteria entered."),
                    word + QStringLiteral(" command cancelled."));
}

// For example, akDropTable gives "[DROP TABLE] SQL".
QString ActionTitle(ActionQueryKind kind) { return QLatin1Char('[') + boxWord(kind) + QStringLiteral("] SQL"); }

QString ActionErrorText(std::optional<ActionQueryKind> kind, const QString& description)
{
    if (!kind) return QStringLiteral("SQL Error: ") + description;
    return ActionTitle(*kind) + QStringLiteral(" Error: ") + description;
}

QString ActionErrorTitle(std::optional<ActionQueryKind> kind)
{
    if (!kind) return QStringLiteral("SQL Error");
    return ActionTitle(*kind) + QStringLiteral(" Error");
}

QString ActionSuccessText(std::optional<ActionQueryKind> kind, long affected, const QString& tableName,
                          const QString& droppedTable)
{
    const QString n = QString::number(affected);
    if (!kind) return QStringLiteral("The SQL statement has been executed successfully.");
    switch (*kind) {
    case ActionQueryKind::akUpdate: return n + QStringLiteral(" record(s) updated successfully.");
    case ActionQueryKind::akDelete: return n + QStringLiteral(" record(s) deleted successfully.");
    case ActionQueryKind::akAppend: return n + QStringLiteral(" record(s) have been appended successfully.");
    case ActionQueryKind::akMakeTable:
        // An empty name gives the short text; a named table's text adds a second part saying the
        // table joined the Available Tables list.
        if (tableName.isEmpty())
            return n + QStringLiteral(" record(s) have been successfully appended to the new table.");
        return n + QStringLiteral(" record(s) have been successfully appended to the new table '") + tableName +
               QStringLiteral("'.") + kCrLf + kCrLf + QLatin1Char('\'') + tableName +
               QStringLiteral("' has been added to the Available Tables list.");
    case ActionQueryKind::akDropTable:
        return QLatin1Char('\'') + droppedTable + QStringLiteral("' has been successfully dropped.");
    }
    // Reached only by a value outside ActionQueryKind's enumerators, which gets an empty text.
    return QString();
}

QString ActionSuccessTitle(std::optional<ActionQueryKind> kind)
{
    if (!kind) return QStringLiteral("SQL Scratch Pad");
    return ActionTitle(*kind);
}

QString FailureDescription(long number, const QString& description)
{
    // For example, number 5 with no description gives "The statement failed without a description
    // (error 5)."
    if (!description.isEmpty()) return description;
    return QStringLiteral("The statement failed without a description (error %1).").arg(number);
}

}  // namespace tvl::run
