#!/usr/bin/env bash
# Checks conventions the compiler cannot: an error is built by its named factory
# (platform/runtime/Errors.h, platform/data/DataErrors.h), never from a bare number or the
# number's name.
# Prints every offending line as file:line and fails when there is one.
#
#   bash scripts/check-conventions.sh [source tree]
#
# Engine and driver codes that travel through (a variable, or SQLITE_* names) are not numbers
# written here and are not matched. Tests, benchmarks and tools are not checked.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

dirs=()
for d in platform core control designer dialogs savedquery lib demo langedit; do
  [ -d "$d" ] && dirs+=("$d")
done
# Status(3021, ...), Status{3021, ...}, return {3021, QString...}: a number where a factory belongs.
found=$(grep -rnE --include='*.cpp' --include='*.h' \
  'Status[({][[:space:]]*-?[0-9]+[[:space:]]*,|return \{[[:space:]]*-?[0-9]+[[:space:]]*,[[:space:]]*(QString|QLatin1String|kSource|source)' \
  "${dirs[@]}" || true)
# The same with the number's name: a code of Errors.h or of DataTypes.h's data_errors and
# provider_errors as the first argument of Status(...), {...} or a helper that takes a number
# (data_errors::kItemNotFound, ...), outside the two factory headers. Unqualified names count in
# files that bring those namespaces in with `using namespace`.
factories='^(platform/runtime/Errors\.h|platform/data/DataErrors\.h):'
codes=$( (sed -n 's/^inline constexpr long \(k[A-Za-z]*\) = .*/\1/p' platform/runtime/Errors.h
  sed -n '/^namespace \(data\|provider\)_errors {/,/^}/s/^inline constexpr long \(k[A-Za-z]*\) = .*/\1/p' \
    platform/data/DataTypes.h) | sort -u | paste -sd'|')
first='(^[[:space:]]*|[({][[:space:]]*)'
named=$(grep -rnE --include='*.cpp' --include='*.h' \
  "$first(errors|data_errors|provider_errors)::($codes)[[:space:]]*," "${dirs[@]}" | grep -vE "$factories" || true)
mapfile -t using < <(grep -rlE --include='*.cpp' --include='*.h' \
  'using namespace (tvl::)?(errors|data_errors|provider_errors);' "${dirs[@]}" | grep -vE "${factories%:}" || true)
if [ ${#using[@]} -gt 0 ]; then
  named+=$'\n'$(grep -nHE "$first($codes)[[:space:]]*," "${using[@]}" || true)
fi
found=$(printf '%s\n%s\n' "$found" "$named" | sed '/^$/d')
if [ -n "$found" ]; then
  echo "Errors built from a bare number or its name (use a factory of platform/runtime/Errors.h or platform/data/DataErrors.h):"
  echo "$found"
  exit 1
fi
echo "conventions: no error is built from a bare number or its name"
