#pragma once
// Numbers of the string-table texts (resources/strings/en.tsv) the model dialogs show when the
// language file has no message of its own. Callers add the language offset.
namespace tvl::dialogs {

inline constexpr int kStrAliasExists = 175;          // "Alias already exists."
inline constexpr int kStrAliasMustBeUnique = 176;    // "All Alias must be unique."
inline constexpr int kStrDeleteFieldQuestion = 177;  // "Are you sure you want to Delete selected Field ?"
inline constexpr int kStrTipEditField = 241;         // "Edit Calculated Fields"
inline constexpr int kStrTipDeleteField = 244;       // "Delete Field"
inline constexpr int kStrTextTooLong = 246;          // "The text is too long."
inline constexpr int kStrAtMostCharacters = 247;     // "At most %1 characters are allowed."

}  // namespace tvl::dialogs
