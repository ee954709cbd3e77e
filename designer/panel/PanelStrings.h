#pragma once
// Numbers of the string-table texts (resources/strings/en.tsv) the Build Query panel shows when
// the language file has no message of its own. Callers add the language offset.
namespace tvl::panel {

inline constexpr int kStrIncludeAsOutput = 159;         // "Do you want to include"
inline constexpr int kStrIncludeAsOutputEnd = 160;      // " as an Output Field ?"
inline constexpr int kStrFieldValuesNotPossible = 163;  // "Value Search not possible."
inline constexpr int kStrFieldValuesCalculated = 164;   // "Selected Field is a Calculated or Group Field."
inline constexpr int kStrValueSearchNotPossible = 196;  // "Value search not possible."
inline constexpr int kStrValueSearchCalculated = 197;   // "Selected Field is a Calculated or Grouped Field"
inline constexpr int kStrResetQueryQuestion = 203;      // "Are you sure you want to reset the Query? ..."

}  // namespace tvl::panel
