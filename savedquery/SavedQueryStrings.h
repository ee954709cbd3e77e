#pragma once
// Numbers of the string-table texts (resources/strings/en.tsv) the saved-query store shows.
namespace tvl::savedquery {

inline constexpr int kStrConfirmDeleteQuery = 161;  // "Please confirm that you wish to delete Query:"

}  // namespace tvl::savedquery
