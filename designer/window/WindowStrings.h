#pragma once
// Numbers of the string-table texts (resources/strings/en.tsv) the designer window shows.
namespace tvl::window {

inline constexpr int kStrOneTableAtATime = 193;     // "Only 1 Table can be selected at a time."
inline constexpr int kStrDeselectTableFirst = 194;  // "Please de-select selected Table first."
inline constexpr int kStrChosenToClose = 211;       // "You have chosen to close"
inline constexpr int kStrSaveBeforeClosing = 212;   // "Do you want to Save the Query before closing ?"
inline constexpr int kStrTipEditWhere = 238;        // "Edit WHERE Criteria"
inline constexpr int kStrTipEditGroup = 239;        // "Edit GROUP Fields"
inline constexpr int kStrTipEditOrder = 240;        // "Edit ORDER Fields"
inline constexpr int kStrTipEditCalcFields = 241;   // "Edit Calculated Fields"
inline constexpr int kStrTipFieldValues = 242;      // "Search for Field Values"
inline constexpr int kStrTipCommit = 243;           // "Add Criteria"
inline constexpr int kStrTipCreateCalcField = 245;  // "Create a Calculated Field"

}  // namespace tvl::window
