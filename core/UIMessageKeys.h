#pragma once
// The message keys the designer looks up in the language file, by window, with the indexes
// the callers pass (-1: no index). The default language file holds a row for every one of them
// (a test checks this), so a translator finds each message in the editor.
// `english` is the built-in text a caller shows when the lookup gives nothing: the Title for
// one-line messages such as status texts, empty where the caller's own English text has parts.

namespace tvl {

struct UIMessageKey {
    const char* form;
    const char* procedure;
    int index;
    const char* english;
};

// Status texts of the designer window that are busy states, which the status
// panel is tested for. A running query shows its key's Title, or without a language file
// "Executing Query" before the open and "Executing SQL .." while it waits: both are busy.
inline constexpr UIMessageKey kBusyStatusKeys[] = {
    {"frmDesigner", "ExecuteQuery_Status", -1, "Executing Query"},
    {"frmDesigner", "ExecuteQuery_Status", -1, "Executing SQL .."},
    {"frmDesigner", "StopQuery_Status", -1, "Please Wait - Stopping Query .."},
    {"frmDesigner", "Values_Status", -1, "Retrieving Values"},
    {"frmDesigner", "StopValueRetrieval_Status", -1, "Stopping Value Retrieval .."},
};

// Keys the designer looks up that the default file leaves out on purpose. "JoinType" serves all
// three join symbols with one sentence, so an English row would give every join kind the same
// (wrong) tool tip; without it each symbol shows its own built-in sentence. A translator may add it.
inline constexpr const char* kKeysLeftOutOfDefaultFile[] = {"JoinType"};

inline constexpr UIMessageKey kUIMessageKeys[] = {
    {"frmDesigner", "ExecuteQuery_Status", -1, "Executing Query"},
    {"frmDesigner", "StopQuery_Status", -1, "Please Wait - Stopping Query .."},
    {"frmDesigner", "Ready_Status", -1, "Ready .."},
    {"frmDesigner", "BuildingSQL_Status", -1, "Building SQL .."},
    {"frmDesigner", "Values_Status", -1, "Retrieving Values"},
    {"frmDesigner", "StopValueRetrieval_Status", -1, "Stopping Value Retrieval .."},
    {"frmDesigner", "ScratchQueryname", -1, "Query"},
    {"frmDesigner", "cmdEditSQL_Click", -1, ""},
    {"frmDesigner", "cmdFieldValues_Click", -1, ""},
    {"frmDesigner", "OpenQuery", -1, ""},
    {"frmDesigner", "cmdResetJoins_Click", -1, ""},
    {"frmDesigner", "cmdResetSQL_Click", -1, ""},
    {"frmDesigner", "cmdRunQuery_Click", 0, ""},
    {"frmDesigner", "cmdRunQuery_Click", 1, ""},
    {"frmDesigner", "cmdRunQuery_Click", 2, ""},
    {"frmDesigner", "cmdRunQuery_Click", 3, ""},
    {"frmDesigner", "cmdRunQuery_Click", 5, ""},
    {"frmDesigner", "dgrSQL_AfterColUpdate", -1, ""},
    {"frmDesigner", "CreateGroup", -1, ""},
    {"frmDesigner", "QueryUnload", 0, ""},
    {"frmDesigner", "QueryUnload", 1, ""},
    {"frmDesigner", "cmdSQLScratchPadOptions_Click", 0, ""},
    {"frmDesigner", "cmdSQLScratchPadOptions_Click", 1, ""},
    {"frmDesigner", "SaveSQLScratchQuery_Dialog", -1, ""},
    {"frmDesigner", "OpenSQLScratchQuery_Dialog", -1, ""},
    {"frmDesigner", "SaveQuery_Dialog", -1, ""},
    {"frmDesigner", "OpenQuery_Dialog", -1, ""},
    {"frmDesigner", "DeleteQuery_Dialog", -1, ""},
    {"frmCalcFields", "cmdOK_Click", 0, ""},
    {"frmCalcFields", "cmdOK_Click", 1, ""},
    {"frmCalcFields", "cmdOK_Click", 2, ""},
    {"frmCalcUpdate", "cmdOK_Click", -1, ""},
    {"frmFieldOrder", "cmdDelete_Click", -1, ""},
    {"frmTVLExcelExport", "ExcelExport_Status", -1, "Exporting Data to Excel .."},
    {"frmTVLExcelExport", "Ready_Status", -1, "Ready .."},
};

}  // namespace tvl
