#!/usr/bin/env bash
# Installs what is missing, builds, and starts the demonstration program TVLv3Example. Its
# connection dialog opens on the generated sample SQLite database, which the build copies into
# the program's install folder (build/share/TVLv3Example/Database/Sample.db).
#
# The program finds the control library by class name in a registry file; this script gives it
# one inside the build folder, so that it loads the library just built (it registers it there on
# first use) and leaves the user's own registry file alone. Without a display (no X or Wayland
# session) the program starts on a virtual X server (Xvfb).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
build="${TVL_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTVL_BUILD_TESTS=OFF -DTVL_BUILD_BENCH=OFF
cmake --build "$build" -j "${TVL_BUILD_JOBS:-$(nproc)}"
export TVL_REGISTRY_FILE="${TVL_REGISTRY_FILE:-$build/registry.ini}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting TVLv3Example on a virtual X server (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/TVLv3Example"
fi
exec "$build/bin/TVLv3Example"
