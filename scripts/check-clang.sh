#!/usr/bin/env bash
# Compiles every production source (the libraries and programs; not the tests, benchmarks or
# fuzz targets) with clang's front end and the build's warnings as errors (-Wall -Wextra
# -Werror): any clang warning fails. The sources are parsed and checked, not compiled to machine
# code (-fsyntax-only); the gcc build of the test command compiles and links them.
#
#   bash scripts/check-clang.sh [build dir]      (default: build-clang)
#
# TVL_BUILD_JOBS sets the number of parallel compiles (default: the number of cores).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$here/build-clang}" && cd "${1:-$here/build-clang}" && pwd)
jobs=${TVL_BUILD_JOBS:-$(nproc)}

# Configured, not built: compile_commands.json gives each source's clang command line.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Release -DTVL_WERROR=ON -DTVL_BUILD_TESTS=OFF -DTVL_BUILD_BENCH=OFF >/dev/null

# One shell line per source of the project's own: into its folder, then its command with the
# output file replaced by -fsyntax-only. What the build generates (moc output, embedded data) is left out.
list="$build/clang-sources.txt"
awk -v build="$build/" '
  function value(line) { sub(/^[^:]*: "/, "", line); sub(/",?$/, "", line); gsub(/\\"/, "\"", line); gsub(/\\\\/, "\\", line); return line }
  /^ *"directory": / { dir = value($0) }
  /^ *"command": / { cmd = value($0) }
  /^ *"file": / { file = value($0); if (index(file, build) != 1) { sub(/ -o [^ ]+ /, " -fsyntax-only ", cmd); print "cd \047" dir "\047 && " cmd } }
' "$build/compile_commands.json" >"$list"
count=$(wc -l <"$list")
if [ "$count" -eq 0 ]; then
  echo "clang: no production sources in $build/compile_commands.json"
  exit 1
fi
log="$build/clang.log"
status=0
# shellcheck disable=SC2016
xargs -d '\n' -n 1 -P "$jobs" bash -c 'eval "$1"' _ <"$list" >"$log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  cat "$log"
  echo "clang: warnings in the production sources (above)"
  exit 1
fi
echo "clang: $count production sources compile without a warning"
