#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
build="${TVL_BUILD_DIR:-$here/build-test}"
# Optimised enough for the tests to run quickly, without debug information (which doubles the
# compile time) and with assertions kept. A warning in the production targets fails the build.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 \
  -DCMAKE_C_FLAGS_RELEASE=-O1 -DTVL_WERROR=ON ${TVL_CMAKE_ARGS:-}
cmake --build "$build" -j "${TVL_BUILD_JOBS:-$(nproc)}"
(cd "$build" && ctest --output-on-failure -j "$(nproc)" ${TVL_CTEST_ARGS:-})
# Every fuzz target runs briefly from its seed corpus, with a fixed seed so that a run tries the
# same inputs each time (scripts/fuzz.sh runs them longer, with new seeds).
bash "$here/scripts/fuzz.sh" --seconds "${TVL_FUZZ_SECONDS:-30}" --seed "${TVL_FUZZ_SEED:-1}" --build "$build/fuzz"
# The data layer and its backend tests once more under the thread sanitizer, and then the whole
# tree and every test under the address and undefined-behaviour sanitizers with leak detection,
# each in a build of its own.
bash "$here/scripts/sanitize.sh" thread "$build/tsan"
bash "$here/scripts/sanitize.sh" address "$build/asan"
