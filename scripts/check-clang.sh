#!/usr/bin/env bash
# Checks every production source (the libraries and programs; not the tests, benchmarks or fuzz
# targets) with clang, in one pass of clang-tidy per file:
#   - clang's own warnings, with the build's flags and warnings as errors (-Wall -Wextra -Werror);
#     the sources are parsed and checked by clang's front end, not compiled to machine code (the
#     gcc build of the test command compiles and links them);
#   - no function above the cognitive complexity set in .clang-tidy.
# Any finding fails. The other checks of .clang-tidy (bug-prone code, performance) are for new
# and changed code: `clang-tidy -p <build dir> <file>`.
#
#   bash scripts/check-clang.sh [build dir]      (default: build-clang)
#
# TVL_BUILD_JOBS sets the number of files checked at once (default: the number of cores).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$here/build-clang}" && cd "${1:-$here/build-clang}" && pwd)
jobs=${TVL_BUILD_JOBS:-$(nproc)}

# Configured, not built: compile_commands.json gives each source's clang command line.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Release -DTVL_WERROR=ON -DTVL_BUILD_TESTS=OFF -DTVL_BUILD_BENCH=OFF >/dev/null

# The project's own sources; what the build generates (moc output, embedded data) is left out.
list="$build/clang-sources.txt"
awk -v build="$build/" '
  /^ *"file": / { file = $0; sub(/^[^:]*: "/, "", file); sub(/",?$/, "", file); if (index(file, build) != 1) print file }
' "$build/compile_commands.json" | sort -u >"$list"
count=$(wc -l <"$list")
if [ "$count" -eq 0 ]; then
  echo "clang: no production sources in $build/compile_commands.json"
  exit 1
fi
log="$build/clang.log"
status=0
xargs -d '\n' -n 4 -P "$jobs" clang-tidy -p "$build" --quiet \
  --checks='-*,clang-diagnostic-*,readability-function-cognitive-complexity' --warnings-as-errors='*' \
  <"$list" >"$log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  grep -E '(warning|error):' "$log" || cat "$log"
  echo "clang: findings in the production sources (above)"
  exit 1
fi
echo "clang: $count production sources without a clang warning or a function above the complexity limit"
