#!/usr/bin/env bash
# Renders a page of the built help headless with Chromium (Debian package chromium, not installed
# by the set-up: the test run does not need it) into a PNG, to look at the help as a reader does.
#
#   bash scripts/help-screenshot.sh [build folder] [page] [picture]
#   e.g. bash scripts/help-screenshot.sh build-test index.html /tmp/help-start.png
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-test}
page=${2:-index.html}
picture=${3:-$build/screenshots/help-${page%.html}.png}
help="$(cd "$build" && pwd)/share/doc/TVLv3/html"
[ -f "$help/$page" ] || { echo "no $page in $help: build the help first (target tvl_help)"; exit 1; }
command -v chromium >/dev/null || { echo "chromium is missing: sudo apt-get install chromium"; exit 1; }
mkdir -p "$(dirname "$picture")"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$profile" \
  --window-size=1280,1400 --screenshot="$picture" "file://$help/$page" 2>/dev/null
echo "$picture"
