#include "designer/run/rules/ActionTexts.h"

#include <utility>

namespace tvl::run {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The word each box uses for its kind: the statement kind's name; a DROP TABLE is no kind.
QString boxWord(ActionQueryKind kind)
{
    if (kind == ActionQueryKind::akDropTable) return QStringLiteral("DROP TABLE");
    return QString::fromLatin1(statementKindSyntax(TranslationKindOf(kind)).name);
}

QString twoParts(const QString& first, const QString& last) { return first + kCrLf + kCrLf + last; }

// The statement kinds the runner executes and its kinds for them (DROP TABLE is no statement
// kind); both mappings read it.
constexpr std::pair<StatementKind, ActionQueryKind> kActionKinds[] = {
    {StatementKind::Update, ActionQueryKind::akUpdate},
    {StatementKind::Delete, ActionQueryKind::akDelete},
    {StatementKind::Append, ActionQueryKind::akAppend},
    {StatementKind::MakeTable, ActionQueryKind::akMakeTable},
};

}  // namespace

std::optional<ActionQueryKind> ActionKindOfStatement(StatementKind kind)
{
    for (const auto& [statement, action] : kActionKinds)
        if (statement == kind) return action;
    return std::nullopt;
}

StatementKind TranslationKindOf(ActionQueryKind kind)
{
    for (const auto& [statement, action] : kActionKinds)
        if (action == kind) return statement;
    return StatementKind::MakeTable;
}

QString ActionQuestionText(ActionQueryKind kind, long rows, const QString& name)
{
    const QString n = QString::number(rows);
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
    return twoParts(QStringLiteral("If successful, this MAKE TABLE query will append ") + n +
                        QStringLiteral(" row(s) to the specified Table '") + name + QLatin1Char('\''),
                    QStringLiteral("Are you sure that you want to MAKE this new TABLE?"));
}

QString ZeroRowsText(ActionQueryKind kind, const QString& name)
{
    if (kind == ActionQueryKind::akMakeTable || kind == ActionQueryKind::akDropTable)
        return twoParts(QStringLiteral("There are 0 rows to MAKE TABLE '") + name +
                            QStringLiteral("' based on the criteria entered."),
                        QStringLiteral("MAKE TABLE command cancelled."));
    const QString word = boxWord(kind);
    return twoParts(QStringLiteral("There are 0 rows to ") + word + QStringLiteral(" based on the criteria entered."),
                    word + QStringLiteral(" command cancelled."));
}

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
        if (tableName.isEmpty())
            return n + QStringLiteral(" record(s) have been successfully appended to the new table.");
        return n + QStringLiteral(" record(s) have been successfully appended to the new table '") + tableName +
               QStringLiteral("'.") + kCrLf + kCrLf + QLatin1Char('\'') + tableName +
               QStringLiteral("' has been added to the Available Tables list.");
    case ActionQueryKind::akDropTable:
        return QLatin1Char('\'') + droppedTable + QStringLiteral("' has been successfully dropped.");
    }
    return QString();
}

QString ActionSuccessTitle(std::optional<ActionQueryKind> kind)
{
    if (!kind) return QStringLiteral("SQL Scratch Pad");
    return ActionTitle(*kind);
}

QString FailureDescription(long number, const QString& description)
{
    if (!description.isEmpty()) return description;
    return QStringLiteral("The statement failed without a description (error %1).").arg(number);
}

}  // namespace tvl::run
