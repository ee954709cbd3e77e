#pragma once
// The statement kinds as the generator and the designer window handle them, one row per kind:
// the text of its statement box in the view state, the box's name in the window, its
// assembler, and the control that takes the focus when the kind is chosen. The rows stand in
// the order every caller assembles the statements (AssembleAllStatements): SELECT, UPDATE,
// APPEND, DELETE, MAKE TABLE. The kind's number is its option index and tab, and its name, its
// own coloured keywords and its alias translation are its row of kStatementKindSyntax
// (core/StatementKind.h).
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/sqlgen/StatementAssembly.h"

#include <array>

namespace tvl::sqlgen {

struct StatementKindRow {
    StatementKind kind;
    QString SqlViewState::*text;  // the text of its statement box
    const char* box;              // the box's object name in the window
    AssembledStatement (*assemble)(StatementParts&, const GeneratorSettings&, SqlViewState&);  // writes text
    const char* focus;  // takes the focus when the kind is chosen (nullptr: nothing does)
};

inline constexpr std::array<StatementKindRow, kStatementKindCount> kStatementKindTable{{
    {StatementKind::Select, &SqlViewState::txtSQL, "txtSQL", AssembleSelect, nullptr},
    {StatementKind::Update, &SqlViewState::txtSQLUpdate, "txtSQLUpdate", AssembleUpdate, nullptr},
    {StatementKind::Append, &SqlViewState::txtSQLAppend, "txtSQLAppend", AssembleAppend, "cmbAppendTable"},
    {StatementKind::Delete, &SqlViewState::txtSQLDelete, "txtSQLDelete", AssembleDelete, "cmbDelTable"},
    {StatementKind::MakeTable, &SqlViewState::txtSQLInto, "txtSQLInto", AssembleMakeTable, "txtMakeTable"},
}};

// The row of a kind.
constexpr const StatementKindRow& statementKindRow(StatementKind kind)
{
    for (const StatementKindRow& row : kStatementKindTable)
        if (row.kind == kind) return row;
    return kStatementKindTable[0];
}

}  // namespace tvl::sqlgen
