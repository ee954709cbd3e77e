#pragma once
// Numbers of the string-table texts (resources/strings/en.tsv) the query runs show when the
// language file has no message of its own. Callers add the language offset.
namespace tvl::run {

inline constexpr int kStrNoSelectFields = 205;   // "No SELECT fields specified."
inline constexpr int kStrUnableToExecute = 206;  // "Unable to execute the SQL."
inline constexpr int kStrRunFailedCauses = 208;  // "One of 3 issues has occurred. ..."

}  // namespace tvl::run
