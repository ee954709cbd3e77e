#pragma once
// The Build Query panel: the hub the designer window owns. It holds the return to the SQL
// window and the criteria grid binding, and the handler classes of the panel's areas, which
// share the window's controls (DesignerUi) and form-level state:
//   ClauseModes       clause options WHERE / GROUP / ORDER and the choice of a query field
//   CriterionEntry    operators, the two values, the preview and the AND/OR default
//   CriterionCommit   the commit button: a criterion, a grouping row or an ordering row
//   GroupOrderCommit  the grouping and ordering rows and the output question
//   ValueSearch       the search button beside the value boxes and its stop button
//   CriteriaGrid      the criteria grid's events: typed cells, the keypad, hide / show all
//   ModelEditCommands the calculated-field and Edit buttons that open the model dialogs
//   QueryReset        the Reset Query button
// What the panel decides without widgets lives in designer/panel/rules.
#include "designer/panel/PanelHost.h"
#include "platform/data/Recordset.h"
#include "platform/ui/DepthScope.h"
#include "designer/form/DesignerFormState.h"
#include "designer/form/DesignerUi.h"

#include <memory>

namespace tvl::panel {

class ClauseModes;
class CriterionEntry;
class CriterionCommit;
class GroupOrderCommit;
class ValueSearch;
class CriteriaGrid;
class ModelEditCommands;
class QueryReset;

class QueryPanel {
public:
    QueryPanel(window::DesignerUi& ui, window::DesignerFormState& form, PanelHost& host);
    ~QueryPanel();

    // Connects the panel's controls to their handlers (the clause options, the Query Fields and
    // Query Operators lists, the two value boxes, the commit button, the criteria grid with its
    // buttons, the model edit buttons and the reset button).
    void connect();

    // "Return to SQL Window": clears the pending criterion, drops empty criteria rows, refills the
    // Query Fields list, rebuilds every SQL text and binds the criteria grid, with the window's
    // redraw frozen meanwhile.
    void cmdSQLView_Click();
    // While one lives, the clause texts stand as the last full rebuild left them and the model
    // has not changed since: cmdSQLView_Click (also when a handler it sets off runs it) builds no
    // clause again and only assembles the statements from them. An action that has just rebuilt
    // every text holds one around the handlers it sets off next, so it builds its clauses once.
    class TextsCurrent : ui::DepthScope {
    public:
        explicit TextsCurrent(QueryPanel& panel) : DepthScope(panel.textsCurrent_) {}
    };
    // While one lives, the Query Fields list shows the WHERE and ORDER lines of the model as it
    // stands: cmdSQLView_Click in WHERE or ORDER mode keeps them instead of making them again
    // (a hundred thousand fields are not looked through twice). Held by an action that has just
    // filled them, around the WHERE mode click it sets off.
    class QueryFieldsCurrent : ui::DepthScope {
    public:
        explicit QueryFieldsCurrent(QueryPanel& panel) : DepthScope(panel.queryFieldsCurrent_) {}
    };
    // How many times cmdSQLView_Click has rebuilt every text: a caller that sets it off through a
    // handler tells from it whether its own rebuild is still needed.
    int fullRebuilds() const { return fullRebuilds_; }
    // While one lives, the return to the SQL window and the opening of the criteria grid leave the
    // window's redraw as it is instead of freezing it: after a typed criteria cell only the grid,
    // the panel's controls and the statement texts change, and each repaints itself, while
    // releasing a frozen window repaints all of it.
    class Unfrozen : ui::DepthScope {
    public:
        explicit Unfrozen(QueryPanel& panel) : DepthScope(panel.unfrozen_) {}
    };
    // Binds dgrSQL to rsWhere (or, in HAVING mode, the HAVING recordset) with a cell button on
    // every column; an empty recordset returns the grid to showing every column, and in hide mode
    // the columns without criteria are hidden again.
    void BindCriteriaGrid();
    // Each cell the clause writer refuses (a value refused as typed stays in its cell) is marked,
    // its reason its tool tip.
    void markRefusedCells();
    void SetCriteriaCellButtons();
    // 0: hide the columns without criteria (hide mode); 1: show every column.
    void cmdHideFields_Click(int Index);
    // Opens the criteria grid: tab 5 (unless mSkipTabSwitch), a full rebuild, the grid bound.
    void cmdEditWhere_Click();
    // What BindCriteriaGrid binds: the WHERE criteria (rsWhere).
    RecordsetPtr criteriaRecordset() const;

    // The chosen clause mode (the optQuery index; WHERE when none is chosen).
    int clauseMode() const;
    // The caption of the chosen clause option.
    QString clauseCaption() const;
    // Whether the value search button may be enabled: the setting allows it and the search is
    // wired to the button (until then an enabled button would do nothing).
    // Disabled while a search runs.
    bool valueSearchAvailable() const;
    void setValueSearchWired(bool wired) { valueSearchWired_ = wired; }
    // The search button as the chosen operator asks for it: enabled in WHERE mode for an
    // operator that takes values while the search is available.
    void enableValueSearchButton();

    ClauseModes& clauseModes() { return *modes_; }
    CriterionEntry& entry() { return *entry_; }
    CriterionCommit& commit() { return *commit_; }
    GroupOrderCommit& groupOrder() { return *groupOrder_; }
    ValueSearch& valueSearch() { return *valueSearch_; }
    CriteriaGrid& criteriaGrid() { return *grid_; }
    ModelEditCommands& modelEdits() { return *edits_; }
    QueryReset& reset() { return *reset_; }

    window::DesignerUi& ui() { return ui_; }
    window::DesignerFormState& form() { return form_; }
    PanelHost& host() { return host_; }

private:
    void clearPendingCriterion();
    void lockWindow(bool lock);

    window::DesignerUi& ui_;
    window::DesignerFormState& form_;
    PanelHost& host_;
    std::unique_ptr<ClauseModes> modes_;
    std::unique_ptr<CriterionEntry> entry_;
    std::unique_ptr<CriterionCommit> commit_;
    std::unique_ptr<GroupOrderCommit> groupOrder_;
    std::unique_ptr<ValueSearch> valueSearch_;
    std::unique_ptr<CriteriaGrid> grid_;
    std::unique_ptr<ModelEditCommands> edits_;
    std::unique_ptr<QueryReset> reset_;
    bool valueSearchWired_ = false;
    int textsCurrent_ = 0;
    int queryFieldsCurrent_ = 0;
    int fullRebuilds_ = 0;
    int unfrozen_ = 0;
};

}  // namespace tvl::panel
