#pragma once
// The statement kinds as the generator and the designer window handle them: one row per kind, in
// the order of the kind's number (indexOf), so a kind's row is found by its number. A row is its
// kind's row of kStatementKindSyntax (core/StatementKind.h: its name, its own coloured keywords,
// its alias translation) with what the designer adds: its statement box (the text in the view
// state and the box's name in the window), its assembler, the control that takes the focus when
// the kind is chosen, and what entering its page of the SQL window does. The rows and their small
// functions are in StatementKindTable.cpp.
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/sqlgen/StatementAssembly.h"

#include <array>

namespace tvl::sqlgen {

struct StatementKindRow : StatementKindSyntax {
    QString SqlViewState::*text;  // the text of its statement box
    const char* box;              // the box's object name in the window
    AssembledStatement (*assemble)(StatementParts&, const GeneratorSettings&, SqlViewState&);  // writes text
    const char* focus;  // takes the focus when the kind is chosen (nullptr: nothing does)
    // Entering its page: the default of its head and the statements assembled again (nullptr: nothing).
    void (*enterPage)(DesignerGlobalDeclarations& g, SqlViewState& v);
    // Entering its page, after enterPage: Execute as the page allows it.
    void (*enableRun)(DesignerGlobalDeclarations& g, SqlViewState& v);
};

extern const std::array<StatementKindRow, kStatementKindCount> kStatementKindTable;

// The row of a kind.
inline const StatementKindRow& statementKindRow(StatementKind kind)
{
    return kStatementKindTable[static_cast<size_t>(indexOf(kind))];
}

}  // namespace tvl::sqlgen
