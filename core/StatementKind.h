#pragma once
// The kinds of statement the designer assembles from one query model. The value of a kind is its
// number everywhere: the index of its statement-kind option button (optSQLCom), the tab of the
// SQL window that holds its statement box, and the number a saved query records for it.
#include <array>
#include <optional>
#include <string_view>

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

// How the alias translation puts a statement back together from its select part and the rest.
enum class AliasJoin {
    SelectThenRest,  // the select part, a blank, the rest
    AppendLines,     // the head, the select part on its own line, then FROM and the clauses
    RestOnly,        // the rest alone: the statement holds no select list
};

// What the window-free layers know of a kind, one row per kind in the order of its number. The
// designer's own table (designer/sqlgen/StatementKindTable.h: box, assembler, focus) builds on it.
struct StatementKindSyntax {
    StatementKind kind;
    const char* name;  // SELECT, UPDATE ...: its option's caption, its tab's as " [name]"
    // The keywords its box colours as its own (the coloured keywords common to every kind are
    // not listed): each is the literal of one colour pass that runs for this kind's box.
    std::array<std::string_view, 4> keywords;
    AliasJoin aliasJoin;
    bool aliasBareFieldNames;  // its text names columns without their table (the APPEND column list)
    // The host's GetSQL answers its text, and opening the scratch pad keeps it as the pad's
    // reference; an APPEND or MAKE TABLE text is neither (the pad keeps the last reference).
    bool textOffered;
};

inline constexpr std::array<StatementKindSyntax, kStatementKindCount> kStatementKindSyntax{{
    {StatementKind::Select, "SELECT", {"SELECT"}, AliasJoin::SelectThenRest, false, true},
    {StatementKind::Update, "UPDATE", {"UPDATE", " SET "}, AliasJoin::RestOnly, false, true},
    {StatementKind::Delete, "DELETE", {"DELETE", " SET "}, AliasJoin::RestOnly, false, true},
    {StatementKind::Append, "APPEND", {"SELECT", "INSERT", " INTO ", " SET "}, AliasJoin::AppendLines, true, false},
    {StatementKind::MakeTable,
     "MAKE TABLE",
     {"SELECT", "DROP TABLE", "INTO", " SET "},
     AliasJoin::SelectThenRest,
     false,
     false},
}};

// The row of a kind.
constexpr const StatementKindSyntax& statementKindSyntax(StatementKind kind)
{
    return kStatementKindSyntax[static_cast<size_t>(indexOf(kind))];
}

// Whether the kind's statement holds a select list, and so takes grouping and ordering.
constexpr bool holdsSelectList(StatementKind kind)
{
    return statementKindSyntax(kind).aliasJoin != AliasJoin::RestOnly;
}

// Whether the kind's box colours the keyword as its own.
constexpr bool hasKeyword(StatementKind kind, std::string_view keyword)
{
    for (std::string_view k : statementKindSyntax(kind).keywords)
        if (!k.empty() && k == keyword) return true;
    return false;
}

// One bit per kind, for sets of kinds.
constexpr unsigned kindBit(StatementKind kind) { return 1u << indexOf(kind); }
inline constexpr unsigned kAllStatementKinds = (1u << kStatementKindCount) - 1;

// The kinds whose box colours the keyword as its own.
constexpr unsigned kindsWithKeyword(std::string_view keyword)
{
    unsigned kinds = 0;
    for (StatementKind k : kStatementKinds)
        if (hasKeyword(k, keyword)) kinds |= kindBit(k);
    return kinds;
}

constexpr bool syntaxRowsInKindOrder()
{
    for (int i = 0; i < kStatementKindCount; ++i)
        if (indexOf(kStatementKindSyntax[static_cast<size_t>(i)].kind) != i) return false;
    return true;
}
static_assert(syntaxRowsInKindOrder(), "kStatementKindSyntax holds one row per kind, in the order of its number");

}  // namespace tvl
