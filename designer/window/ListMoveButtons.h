#pragma once
// The two-list pickers of the table and field tabs: once entries have moved from one list to the
// other, which of the four move buttons may run next.
namespace tvl::ui {
class CommandButton;
class ListBox;
}  // namespace tvl::ui

namespace tvl::window {

// After one entry moved out of `source`, whose selected index was `remembered`: the entry now at
// that index is selected and `single` stays on, or nothing is selected and `single` goes off.
// `sourceAll` is on while `source` holds entries; an emptied `source` turns `targetAll` on.
void FollowSingleMove(ui::ListBox* source, int remembered, ui::CommandButton* single, ui::CommandButton* sourceAll,
                      ui::CommandButton* targetAll);

// After every entry moved out of the source list: its two buttons off, the way back on.
void FollowMoveAll(ui::CommandButton* sourceAll, ui::CommandButton* single, ui::CommandButton* targetAll);

}  // namespace tvl::window
