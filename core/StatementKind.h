#pragma once
// The kinds of statement the designer assembles from one query model. The value of a kind is its
// number everywhere: the index of its statement-kind option button (optSQLCom), the tab of the
// SQL window that holds its statement box, and the number a saved query records for it.
#include <optional>

namespace tvl {

enum class StatementKind : int { Select = 0, Update = 1, Delete = 2, Append = 3, MakeTable = 4 };

inline constexpr int kStatementKindCount = 5;
inline constexpr StatementKind kStatementKinds[kStatementKindCount] = {StatementKind::Select, StatementKind::Update,
                                                                       StatementKind::Delete, StatementKind::Append,
                                                                       StatementKind::MakeTable};

// The kind's number (option index, tab, saved-query value).
constexpr int indexOf(StatementKind kind) { return static_cast<int>(kind); }

// The kind with that number; nothing outside 0 to 4.
constexpr std::optional<StatementKind> statementKindAt(int index)
{
    if (index < 0 || index >= kStatementKindCount) return std::nullopt;
    return static_cast<StatementKind>(index);
}

// One bit per kind, for sets of kinds.
constexpr unsigned kindBit(StatementKind kind) { return 1u << indexOf(kind); }
inline constexpr unsigned kAllStatementKinds = (1u << kStatementKindCount) - 1;

}  // namespace tvl
