#!/usr/bin/env bash
# Builds the data layer and its tests (the three backends included) with a sanitizer of the
# compiler and runs them; any finding fails the run.
#   bash scripts/sanitize.sh thread|address [build dir]
#     thread   ThreadSanitizer (default build dir: build-tsan)
#     address  AddressSanitizer with UndefinedBehaviorSanitizer (default build dir: build-asan)
# Only the test programs of tests/platform/data and what they link are built.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-}
case "$kind" in
  thread) option=-DTVL_TSAN=ON ;;
  address) option=-DTVL_SANITIZE=ON ;;
  *) sed -n '2,7p' "$0"; exit 2 ;;
esac
build=${2:-$here/build-${kind:0:1}san}
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6

# Line tables make the reports readable at little cost.
flags="-O1 -g1"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
  -DCMAKE_C_FLAGS_RELEASE="$flags" -DTVL_BUILD_BENCH=OFF -DTVL_TEST_FOLDERS=platform/data "$option" >/dev/null
cmake --build "$build" -j "$jobs" --target tvl_tests

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$here/tests/sanitizer/tsan.supp"
export ASAN_OPTIONS="halt_on_error=1 detect_leaks=1 detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"
cd "$build"
ctest --output-on-failure -j "$jobs" -E '^(layers|conventions)_'
