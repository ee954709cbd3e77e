#pragma once
// The targets of the action statements on the SQL window's pages, and the two grids that fill the
// UPDATE and APPEND heads: the hub the designer window owns. Its handler classes share the window's
// controls (DesignerUi) and form-level state:
//   ActionTargets  the DELETE and APPEND target lists, the MAKE TABLE name and its two buttons
//   UpdateSetGrid  the UPDATE page's inner tabs, the SET grid and its hide / show-all buttons
//   AppendMapGrid  the APPEND page's inner tabs, the mapping grid and the target field list
// Every text is the generator's (designer/sqlgen), run through the host.
#include "designer/form/DesignerFormState.h"
#include "designer/form/DesignerUi.h"
#include "designer/panel/PanelHost.h"
#include "platform/runtime/Error.h"

#include <QVariant>
#include <memory>

class QLabel;

namespace tvl::panel {
class QueryPanel;
}
namespace tvl::ui {
class DataGrid;
}

namespace tvl::targets {

class ActionTargets;
class UpdateSetGrid;
class AppendMapGrid;

class StatementTargets {
public:
    StatementTargets(window::DesignerUi& ui, window::DesignerFormState& form, panel::PanelHost& host,
                     panel::QueryPanel& panel);
    ~StatementTargets();

    // Connects the target lists, the name box and its buttons, both inner tab strips, both grids,
    // the SET grid's button pair and the target field list.
    void connect();
    // After a generator run: a grid still showing a SET or mapping recordset that the model has
    // since replaced or closed shows the current one (or nothing).
    void FollowModel();

    ActionTargets& actionTargets() { return *targets_; }
    UpdateSetGrid& updateGrid() { return *update_; }
    AppendMapGrid& appendGrid() { return *append_; }

    window::DesignerUi& ui() { return ui_; }
    window::DesignerFormState& form() { return form_; }
    panel::PanelHost& host() { return host_; }
    panel::QueryPanel& panel() { return panel_; }

private:
    window::DesignerUi& ui_;
    window::DesignerFormState& form_;
    panel::PanelHost& host_;
    panel::QueryPanel& panel_;
    std::unique_ptr<ActionTargets> targets_;
    std::unique_ptr<UpdateSetGrid> update_;
    std::unique_ptr<AppendMapGrid> append_;
};

// The SET and mapping grids have one row: the cell of column col in it, written through the grid
// so it shows at once (no column-update events run).
Status WriteRowCell(ui::DataGrid& grid, int col, const QVariant& value);
// The labels beside a one-row grid stand level with its captions and with its row.
void AlignRowLabels(const ui::DataGrid& grid, QLabel* captions, QLabel* row);

}  // namespace tvl::targets
