#!/usr/bin/env bash
# Checks conventions the compiler cannot: an error is built by its named factory
# (platform/runtime/Errors.h, platform/data/DataErrors.h), never from a bare number.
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
if [ -n "$found" ]; then
  echo "Errors built from bare numbers (use a factory of platform/runtime/Errors.h or platform/data/DataErrors.h):"
  echo "$found"
  exit 1
fi
echo "conventions: no error is built from a bare number"
