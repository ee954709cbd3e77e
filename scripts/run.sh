#!/usr/bin/env bash
# Installs what is missing, builds, and starts the demonstration program on the sample database.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
build="${TVL_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTVL_BUILD_TESTS=OFF -DTVL_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/bin/TVLv3Example" ]; then
  exec "$build/bin/TVLv3Example"
fi
echo "The demonstration program TVLv3Example is not built yet; the library and the sample database are in $build."
