#!/usr/bin/env bash
# Builds with a sanitizer of the compiler and runs tests in that build; any finding fails the run.
#   bash scripts/sanitize.sh thread|address [build dir]
#     thread   ThreadSanitizer on the runtime and the data layer and their tests (the shared
#              containers, the three backends); only those test programs and what they link are
#              built (default build dir: build-tsan)
#     address  AddressSanitizer with UndefinedBehaviorSanitizer and leak detection on everything:
#              the whole tree is built and every test runs (default build dir: build-asan)
# TVL_SANITIZE_JOBS sets the build and test jobs (default: the number of cores); TVL_CMAKE_ARGS
# adds configuration options (the test command adds -DTVL_WERROR=ON).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-}
case "$kind" in
  thread) option=-DTVL_TSAN=ON folders="platform/runtime;platform/data" target=tvl_tests bench=OFF ;;
  address) option=-DTVL_SANITIZE=ON folders="" target=all bench=ON ;;
  *) sed -n '2,8p' "$0"; exit 2 ;;
esac
build=${2:-$here/build-${kind:0:1}san}
jobs=${TVL_SANITIZE_JOBS:-$(nproc)}

# The build runs programs of its own (the sample database, the help's pictures), so the options
# hold for it as well as for the tests.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$here/tests/sanitizer/tsan.supp"
export ASAN_OPTIONS="halt_on_error=1 detect_leaks=1 detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"

# Optimised a little: -O0 compiles the tree under a tenth faster but runs the instrumented tests
# slower. Line tables only, which are enough for readable reports.
flags="-O1 -g1"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
  -DCMAKE_C_FLAGS_RELEASE="$flags" -DTVL_BUILD_BENCH=$bench -DTVL_TEST_FOLDERS="$folders" "$option" ${TVL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs" --target "$target"

cd "$build"
# Each test's usual run time (tests/ctest-costs.txt, taken from a whole run's
# Testing/Temporary/CTestCostData.txt): ctest starts the longest tests first, so that the run does
# not end waiting for a long one that started last. A build that has run its tests keeps its own.
if [ ! -f Testing/Temporary/CTestCostData.txt ]; then
  mkdir -p Testing/Temporary
  cp "$here/tests/ctest-costs.txt" Testing/Temporary/CTestCostData.txt
fi
ctest --output-on-failure -j "$jobs" ${TVL_CTEST_ARGS:-}
