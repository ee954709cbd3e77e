#!/usr/bin/env bash
# Checks that every C++ source of the tree is formatted by .clang-format. Prints the files that
# differ and fails when there is one; `bash scripts/check-format.sh --fix` formats them in place.
#
#   bash scripts/check-format.sh [--fix] [source tree]
set -euo pipefail
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"
format=${CLANG_FORMAT:-clang-format}

dirs=()
for d in platform core control designer dialogs savedquery lib demo langedit tools tests bench; do
  [ -d "$d" ] && dirs+=("$d")
done
mapfile -t files < <(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ $fix -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$format" -i
  exit 0
fi
# Batches of files in parallel; clang-format names each file that differs in its error lines.
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 50 -P "$(nproc)" "$format" --dry-run -Werror 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not formatted by .clang-format (bash scripts/check-format.sh --fix formats them):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "format: ${#files[@]} files formatted by .clang-format"
