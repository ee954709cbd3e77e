#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run, when it is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  # The linker the build uses where it is installed (CMakeLists.txt).
  lld
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libsqlite3-dev sqlite3
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql
  postgresql
  # localedef's character maps: tests make a locale that writes a decimal comma.
  locales
  libzip-dev zlib1g-dev libsodium-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-format clang-tidy
  xvfb xauth xdotool fonts-dejavu-core
  # The install test checks the installed desktop entries with desktop-file-validate.
  desktop-file-utils
  # Only the workbook export's tests use it: they open the exported files in a spreadsheet
  # program run headless.
  libreoffice-calc-nogui
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
