#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
build="${TVL_BUILD_DIR:-$here/build-test}"
# Every production source through clang's front end with warnings as errors (no code generation:
# the builds below compile with gcc), so that a warning only clang gives fails too, and no
# function above the complexity limit of .clang-tidy.
bash "$here/scripts/check-clang.sh" "$build/clang"
# The whole tree, built once with the address and undefined-behaviour sanitizers (leak detection
# on) and with warnings as errors in the production targets, and every test run in that build: a
# finding, a warning or a failed test fails the command. The benchmarks are built, not run.
TVL_CMAKE_ARGS="-DTVL_WERROR=ON ${TVL_CMAKE_ARGS:-}" TVL_SANITIZE_JOBS="${TVL_BUILD_JOBS:-$(nproc)}" \
  bash "$here/scripts/sanitize.sh" address "$build"
# Every fuzz target runs briefly from its seed corpus, with a fixed seed so that a run tries the
# same inputs each time (scripts/fuzz.sh runs them longer, with new seeds); beside them
# the data layer and its backend tests run once more under the thread sanitizer. Each has a build
# folder of its own; the fuzz targets' report follows the thread sanitizer's, and either failing
# fails the command.
mkdir -p "$build"
bash "$here/scripts/fuzz.sh" --seconds "${TVL_FUZZ_SECONDS:-30}" --seed "${TVL_FUZZ_SEED:-1}" \
  --build "$build/fuzz" >"$build/fuzz.log" 2>&1 &
fuzz=$!
tsan=0
bash "$here/scripts/sanitize.sh" thread "$build/tsan" || tsan=$?
fuzzed=0
wait "$fuzz" || fuzzed=$?
cat "$build/fuzz.log"
[ "$tsan" -eq 0 ] && [ "$fuzzed" -eq 0 ]
