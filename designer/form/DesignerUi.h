#pragma once
// Every named control of the designer window, filled by the area builders (DesignerBuild.h).
//
// Each pointer's objectName is the member's name; members of a control array share the name and
// carry their number in the dynamic property "Index" (platform/ui/ControlArray.h). The window owns
// the widgets; the handler classes of the tabs and of the later subsystems keep a reference to
// this struct and use the controls directly. Its library lies below the window's, so handler
// libraries can include it without linking the window's library.
#include "core/StatementKind.h"

#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QWidget;

namespace tvl::ui {
class CheckBox;
class ComboBox;
class CommandButton;
class DataGrid;
class ListBox;
class OptionButton;
class ProgressBar;
class RichTextBox;
class StatusBar;
class TabStrip;
class TextBox;
}  // namespace tvl::ui

namespace tvl::window {

struct DesignerUi {
    // ---- window frame ----
    ui::StatusBar* stbTVL = nullptr;
    QGroupBox* fraProgress = nullptr;
    ui::ProgressBar* prgbTVL = nullptr;
    ui::CommandButton* cmdHelp = nullptr;
    ui::CommandButton* cmdExit = nullptr;
    ui::TabStrip* TabDesigner = nullptr;

    // ---- tab 0: Select Tables ----
    QLabel* lblTablesMaster = nullptr;
    QLabel* lblTablesSlave = nullptr;
    std::array<QLabel*, 2> Image1{};  // banner pictures: 0 right end, 1 left end
    QGroupBox* fraAvTables = nullptr;
    ui::ListBox* lstPMWTableSelection = nullptr;
    QGroupBox* fraSelTables = nullptr;
    ui::ListBox* lstPMWTableTo = nullptr;
    ui::CommandButton* cmdPMWTableRight = nullptr;
    ui::CommandButton* cmdPMWTableRightAll = nullptr;
    ui::CommandButton* cmdPMWTableLeft = nullptr;
    ui::CommandButton* cmdPMWTableLeftAll = nullptr;
    ui::CommandButton* cmdAddTable = nullptr;   // hidden by the load
    ui::CommandButton* cmdDropTable = nullptr;  // hidden by the load

    // ---- tab 1: Build Joins ----
    QLabel* lblJoinsMaster = nullptr;
    QLabel* lblJoinsSlave = nullptr;
    std::array<QLabel*, 2> Image3{};
    QGroupBox* fraJoinTableFrom = nullptr;
    QGroupBox* fraJoinTableTo = nullptr;
    std::array<ui::ComboBox*, 2> cmbJoinTables{};  // 0 From, 1 To
    ui::CommandButton* cmdlockTables = nullptr;
    QLabel* imgLock = nullptr;
    QLabel* imgUnlock = nullptr;
    QLabel* lblJoinType = nullptr;
    ui::ComboBox* cmbJoinType = nullptr;
    QGroupBox* fraJoinFieldFrom = nullptr;
    QGroupBox* fraJoinFieldTo = nullptr;
    std::array<ui::ListBox*, 2> lstJoinFields{};  // 0 From, 1 To
    ui::CommandButton* cmdAddJoin = nullptr;
    QGroupBox* fraJoins = nullptr;
    ui::DataGrid* dgrJoins = nullptr;
    ui::ListBox* lstJoinCompare = nullptr;
    ui::CommandButton* cmdResetJoins = nullptr;

    // ---- tab 2: Select Fields ----
    QLabel* lblFieldsMaster = nullptr;
    QLabel* lblFieldsSlave = nullptr;
    std::array<QLabel*, 2> Image2{};
    QGroupBox* fraAvFields = nullptr;
    ui::ListBox* lstPMWFieldFrom = nullptr;
    QGroupBox* fraSelFields = nullptr;
    ui::ListBox* lstPMWFieldTo = nullptr;
    std::array<ui::CommandButton*, 2> cmdUpDown{};  // 0 up, 1 down
    ui::CommandButton* cmdPMWFieldRight = nullptr;
    ui::CommandButton* cmdPMWFieldRightAll = nullptr;
    ui::CommandButton* cmdPMWFieldLeft = nullptr;
    ui::CommandButton* cmdPMWFieldLeftAll = nullptr;

    // ---- tab 3: Build Query panel ----
    QGroupBox* fraCriteria = nullptr;             // " Query Clause "
    std::array<ui::OptionButton*, 3> optQuery{};  // 0 WHERE, 1 GROUP, 2 ORDER
    QGroupBox* fraAndOr = nullptr;
    std::array<ui::OptionButton*, 2> optAndOr{};  // 0 AND, 1 OR
    QLabel* lblQueryFields = nullptr;
    ui::ListBox* lstSelectedFields = nullptr;
    QLabel* lblOperands = nullptr;
    ui::ListBox* lstOperands = nullptr;
    QGroupBox* fraValues = nullptr;
    ui::ComboBox* cmbAvailableValues1 = nullptr;
    ui::ComboBox* cmbAvailableValues2 = nullptr;
    ui::CommandButton* cmdFieldValues = nullptr;
    ui::CommandButton* cmdStopValueSearch = nullptr;
    QGroupBox* fraTxt = nullptr;  // " Add Query Criteria "
    ui::TextBox* txtClause = nullptr;
    ui::TextBox* txtWhereCriteria = nullptr;
    ui::CommandButton* cmdCommit = nullptr;
    ui::CommandButton* cmdCalcField = nullptr;
    ui::CommandButton* cmdEditWhere = nullptr;
    ui::CommandButton* cmdEditGroup = nullptr;
    ui::CommandButton* cmdEditOrder = nullptr;
    ui::CommandButton* cmdEditCalcField = nullptr;
    QGroupBox* fraOpenSave = nullptr;  // File frame
    ui::CommandButton* cmdOpenQuery = nullptr;
    ui::CommandButton* cmdSaveQuery = nullptr;
    ui::CommandButton* cmdDeleteQuery = nullptr;
    QGroupBox* fraQueryOptions = nullptr;
    std::array<ui::CommandButton*, 2> cmdEditSQL{};  // 0 open scratch pad, 1 close it
    ui::CommandButton* cmdResetSQL = nullptr;
    ui::CommandButton* cmdCreateView = nullptr;
    QGroupBox* fraSQLCom = nullptr;                                  // hidden by the load
    std::array<ui::OptionButton*, kStatementKindCount> optSQLCom{};  // by StatementKind
    ui::CommandButton* cmdSQLView = nullptr;                         // "Return to SQL Window", never shown
    std::array<ui::CommandButton*, 2> cmdRunQuery{};                 // 0 Execute, 1 Stop
    std::array<ui::CommandButton*, 2> cmdExpand{};                   // 0 Expand Tab, 1 Shrink Tab

    // ---- tab 3: SQL window ----
    ui::TabStrip* TabSQL = nullptr;
    ui::RichTextBox* txtSQL = nullptr;
    ui::CheckBox* chkDistinct = nullptr;
    ui::TabStrip* TabSQLUpdate = nullptr;
    ui::RichTextBox* txtSQLUpdate = nullptr;
    ui::DataGrid* dgrEditSetUpdate = nullptr;
    QLabel* lblSetField = nullptr;  // "Field :" level with the SET grid's captions
    QLabel* lblSetValue = nullptr;  // "SET :" level with its values
    std::array<ui::CommandButton*, 2> cmdHideUpdateFields{};
    QLabel* lblDelTable = nullptr;
    ui::ComboBox* cmbDelTable = nullptr;
    ui::RichTextBox* txtSQLDelete = nullptr;
    ui::TabStrip* TabAppend = nullptr;
    QLabel* lblAppendTable = nullptr;
    ui::ComboBox* cmbAppendTable = nullptr;
    ui::RichTextBox* txtSQLAppend = nullptr;
    ui::ListBox* lstAppendFields = nullptr;
    ui::DataGrid* dgrAppend = nullptr;
    QLabel* lblAppendField = nullptr;  // "Field :" level with the mapping grid's captions
    QLabel* lblAppendTo = nullptr;     // "APPEND To :" level with its targets
    QLabel* lblMakeTable = nullptr;
    ui::TextBox* txtMakeTable = nullptr;
    std::array<ui::CommandButton*, 2> cmdAddMakeTable{};
    ui::RichTextBox* txtSQLInto = nullptr;
    ui::DataGrid* dgrSQL = nullptr;
    std::array<ui::CommandButton*, 2> cmdHideFields{};
    ui::RichTextBox* txtSQLScratchPad = nullptr;
    std::array<ui::CommandButton*, 3> cmdSQLScratchPadOptions{};
    QLabel* lblQueryName = nullptr;

    // ---- tab 4: Query Results ----
    QGroupBox* fraQRGrid = nullptr;
    ui::DataGrid* dgrQueryResults = nullptr;
    ui::RichTextBox* txtSQLErrors = nullptr;
    QWidget* picSortSplit = nullptr;
    QGroupBox* fraQueryResults = nullptr;
    ui::CommandButton* cmdAsc = nullptr;
    ui::CommandButton* cmdDesc = nullptr;
    ui::CommandButton* cmdResAddSplit = nullptr;
    ui::CommandButton* cmdResDeleteSplit = nullptr;
    QGroupBox* fraExcel = nullptr;
    ui::CommandButton* cmdExcel = nullptr;
    QMenu* mnuSortoptions = nullptr;
    QAction* mnuSortAsc = nullptr;
    QAction* mnuSortDesc = nullptr;
    QAction* mnuDropTable = nullptr;
};

// The statement box of a kind: the box on the SQL window (TabSQL) named by the kind's row of
// kStatementKindTable (txtSQL, txtSQLUpdate, txtSQLDelete, txtSQLAppend, txtSQLInto); nullptr
// before the window is built.
ui::RichTextBox* statementBox(const DesignerUi& ui, StatementKind kind);

}  // namespace tvl::window
