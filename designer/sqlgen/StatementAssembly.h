#pragma once
// The five statement assemblers over explicit inputs: the clause texts and heads a statement is
// made of, the settings and the window's view state. They see no shared state: the entry point
// (AssembleStatement) reads these parts from it, writes back what an assembler changed and tells
// the host about the chosen kind's changed statement.
#include "designer/sqlgen/GeneratorSettings.h"
#include "designer/sqlgen/SqlViewState.h"
#include "designer/sqlgen/StatementTexts.h"

namespace tvl::sqlgen {

// What the statements are assembled from. An assembler writes the default of an empty head and
// takes a restored MAKE TABLE name once.
struct StatementParts {
    Clauses clauses;              // the clause texts; a WHERE of one blank reads as none
    QString updateHead;           // "UPDATE ... SET ..." (BuildUpdateHead)
    QString deleteHead;           // "DELETE "
    QString appendHead;           // "INSERT INTO ..." (BuildAppendHead)
    QString intoHead;             // " INTO "
    QString openedMakeTableName;  // a saved query's MAKE TABLE name still to be shown ("" when none)
};

// One assembled statement: its kind, its text and whether a change of it is worth telling the host.
struct AssembledStatement {
    StatementKind kind = StatementKind::Select;
    QString text;
    bool worthReporting = false;
};

// Each writes its statement box (nothing while the criteria cannot be written), marks the box
// for colouring and, on its own page, sets Execute.
AssembledStatement AssembleSelect(StatementParts& parts, const GeneratorSettings& settings, SqlViewState& v);
AssembledStatement AssembleUpdate(StatementParts& parts, const GeneratorSettings& settings, SqlViewState& v);
AssembledStatement AssembleAppend(StatementParts& parts, const GeneratorSettings& settings, SqlViewState& v);
AssembledStatement AssembleDelete(StatementParts& parts, const GeneratorSettings& settings, SqlViewState& v);
AssembledStatement AssembleMakeTable(StatementParts& parts, const GeneratorSettings& settings, SqlViewState& v);

}  // namespace tvl::sqlgen
