#!/usr/bin/env bash
# Installs this build folder into a temporary prefix (cmake --install, no rebuild) and checks the
# installed tree as its users meet it:
#   - every part lies where the layout puts it (library with its language file, host headers,
#     CMake package, pkg-config file, programs, desktop entries and icons, help, sample database);
#   - desktop-file-validate passes on every installed desktop entry;
#   - pkg-config gives flags that compile a host, and names the installed library;
#   - a small host, copied out of the source tree and built with find_package(TVLv3) against the
#     prefix, registers the installed library, creates the control by class name and opens the
#     designer offscreen on the installed sample database (a picture of it is kept in the work
#     folder), runs, saves and reopens queries and meets each failure the help names, hearing
#     each as the help says and never waiting on a message box, and under a real X server (Xvfb) the designer's Help button opens the installed
#     help's start page through the desktop opener (xdg-open, scripted here);
#   - the installed demonstration program, started with its desktop entry's command under Xvfb,
#     shows its start window (pictured in the work folder), registers the installed library for a
#     user who has none registered, and its Help command opens the installed help's start page.
#
#   install-test.sh <build folder> <host source folder> <work folder> <installed-demo test program>
# The layout comes from the environment: TVL_INSTALL_{PROGRAMS,LIBRARY,HELP,DEMO,INCLUDE,CMAKE}_DIR
# and TVL_INSTALL_LIBDIR, TVL_INSTALL_DATADIR, each relative to the prefix.
set -euo pipefail
build=$1 host_source=$2 work=$3 demo_test=$4
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
log=$work/log.txt
step() { echo "== $*"; }
# A virtual X server of its own: the search for a free display starts at a random number, so
# tests that start one at the same time do not pick the same display.
xvfb() { xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24 -dpi 96" "$@"; }
run() { "$@" >>"$log" 2>&1 || { echo "failed: $*"; tail -n 40 "$log"; exit 1; }; }

step "cmake --install into $prefix"
run cmake --install "$build" --prefix "$prefix"

step "the installed tree"
for path in \
    "$TVL_INSTALL_LIBRARY_DIR/libTVLv3.so" \
    "$TVL_INSTALL_LIBRARY_DIR/TVLv3_UI.dat" \
    "$TVL_INSTALL_INCLUDE_DIR/platform/component/ControlLoader.h" \
    "$TVL_INSTALL_INCLUDE_DIR/platform/component/ControlFactoryInterface.h" \
    "$TVL_INSTALL_INCLUDE_DIR/platform/component/RegistryFile.h" \
    "$TVL_INSTALL_INCLUDE_DIR/platform/component/ComponentIds.h" \
    "$TVL_INSTALL_INCLUDE_DIR/platform/component/HostEventTypes.h" \
    "$TVL_INSTALL_INCLUDE_DIR/platform/component/PropertyBag.h" \
    "$TVL_INSTALL_INCLUDE_DIR/platform/runtime/Error.h" \
    "$TVL_INSTALL_CMAKE_DIR/TVLv3Config.cmake" \
    "$TVL_INSTALL_CMAKE_DIR/TVLv3ConfigVersion.cmake" \
    "$TVL_INSTALL_LIBDIR/pkgconfig/TVLv3.pc" \
    "$TVL_INSTALL_PROGRAMS_DIR/TVLv3Lang" \
    "$TVL_INSTALL_PROGRAMS_DIR/TVLv3Example" \
    "$TVL_INSTALL_DATADIR/applications/TVLv3Lang.desktop" \
    "$TVL_INSTALL_DATADIR/applications/TVLv3Example.desktop" \
    "$TVL_INSTALL_DATADIR/icons/hicolor/scalable/apps/TVLv3Lang.svg" \
    "$TVL_INSTALL_DATADIR/icons/hicolor/scalable/apps/TVLv3Example.svg" \
    "$TVL_INSTALL_HELP_DIR/index.html" \
    "$TVL_INSTALL_HELP_DIR/reference.html" \
    "$TVL_INSTALL_DEMO_DIR/TVLv3_Home.htm" \
    "$TVL_INSTALL_DEMO_DIR/TVLv3_C#Example.txt" \
    "$TVL_INSTALL_DEMO_DIR/Database/Sample.db"; do
  [ -e "$prefix/$path" ] || { echo "missing from the installed tree: $path"; exit 1; }
done
# Only the host side of the component layer is installed as headers, with the error values its
# property bag interface uses and the value types a recordset may give.
headers=$(cd "$prefix/$TVL_INSTALL_INCLUDE_DIR" && find . -type f | sort | tr '\n' ' ')
[ "$headers" = "./platform/component/ComponentIds.h ./platform/component/ControlFactoryInterface.h ./platform/component/ControlLoader.h ./platform/component/HostEventTypes.h ./platform/component/PropertyBag.h ./platform/component/RegistryFile.h ./platform/runtime/Decimal.h ./platform/runtime/Error.h ./platform/runtime/Moment.h " ] \
  || { echo "unexpected installed headers: $headers"; exit 1; }

step "desktop entries"
entries=("$prefix/$TVL_INSTALL_DATADIR"/applications/*.desktop)
[ ${#entries[@]} -eq 2 ] || { echo "expected two desktop entries: ${entries[*]}"; exit 1; }
for entry in "${entries[@]}"; do
  desktop-file-validate "$entry" || { echo "desktop-file-validate fails on $entry"; exit 1; }
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$prefix/$TVL_INSTALL_DATADIR/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "no icon $icon for $entry"; exit 1; }
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$prefix/$TVL_INSTALL_PROGRAMS_DIR/$program" ] || { echo "$entry starts $program, which is not installed"; exit 1; }
done

step "pkg-config"
export PKG_CONFIG_PATH="$prefix/$TVL_INSTALL_LIBDIR/pkgconfig"
library=$(pkg-config --variable=controllibrary TVLv3)
[ "$(realpath "$library")" = "$(realpath "$prefix/$TVL_INSTALL_LIBRARY_DIR/libTVLv3.so")" ] \
  || { echo "pkg-config names the control library $library"; exit 1; }
# shellcheck disable=SC2046
run c++ -std=c++17 -fPIC -fsyntax-only $(pkg-config --cflags TVLv3) "-DTVL_CONTROL_LIBRARY=\"$library\"" \
  "$host_source/main.cpp"

step "a host built against the prefix with find_package(TVLv3)"
cp -r "$host_source" "$work/host"
run cmake -S "$work/host" -B "$work/host/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix"
run cmake --build "$work/host/build"
host=("$work/host/build/tvl_host")
# A control library built with the address sanitizer (scripts/sanitize.sh) needs the sanitizer's
# runtime loaded first in any process that loads it; the host is built here without it, so the
# runtime is preloaded into the host's runs.
asan_runtime=$(ldd "$prefix/$TVL_INSTALL_LIBRARY_DIR/libTVLv3.so" | awk '/libasan|libclang_rt\.asan/ && !found { print $3; found = 1 }')
if [ -n "$asan_runtime" ]; then
  echo "the control library is built with the address sanitizer: the host runs with $asan_runtime preloaded"
  host=(env "LD_PRELOAD=$asan_runtime" "${host[@]}")
fi

# The host's user: a registry file and configuration of their own, no desktop session.
export TVL_REGISTRY_FILE=$work/config/TVLv3/registry.ini XDG_CONFIG_HOME=$work/config
unset DESKTOP_SESSION XDG_CURRENT_DESKTOP KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
database=$prefix/$TVL_INSTALL_DEMO_DIR/Database/Sample.db

step "the host opens the designer offscreen on the installed sample database"
QT_QPA_PLATFORM=offscreen "${host[@]}" "$database" designer "$work/designer.png" || { echo "the host failed"; exit 1; }
grep -qxF "Library=$(realpath "$library")" "$TVL_REGISTRY_FILE" \
  || { echo "the host did not register the installed library:"; cat "$TVL_REGISTRY_FILE"; exit 1; }

step "the host runs, saves and reopens queries and hears each failure, offscreen"
mkdir -p "$work/queries"
QT_QPA_PLATFORM=offscreen "${host[@]}" "$database" outcomes "$work/queries" || { echo "the host failed"; exit 1; }

step "the host reads each kind of value as the help's page of values says, offscreen"
sqlite3 "$work/kinds.db" "CREATE TABLE Kinds (Whole INTEGER, Real REAL, Words TEXT, Bytes BLOB, Flag BOOLEAN,
  Micro DATETIME, Offset DATETIME, TimeMicro TIME, NumberInDate DATE, Infinite REAL, Missing TEXT);
  INSERT INTO Kinds VALUES (9007199254740993, 0.5, 'abc', x'00FF', 1, '2022-01-02 10:00:00.123456',
  '2024-01-01 10:00:00+02:00', '12:34:56.789012', 2024, 9e999, NULL);" || { echo "cannot make the table Kinds"; exit 1; }
QT_QPA_PLATFORM=offscreen "${host[@]}" "$database" values "$work/kinds.db" || { echo "the host failed"; exit 1; }

step "the designer's Help button opens the installed help"
mkdir -p "$work/opener"
cat >"$work/opener/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened.txt"
OPENER
chmod +x "$work/opener/xdg-open"
# The X server's platform, whatever the caller's environment names.
PATH="$work/opener:$PATH" QT_QPA_PLATFORM=xcb xvfb "${host[@]}" "$database" help \
  || { echo "the host failed under Xvfb"; exit 1; }
# The opener runs apart from the host: give it a moment to write.
for _ in $(seq 50); do [ -s "$work/opened.txt" ] && break; sleep 0.1; done
expected="file://$(realpath "$prefix/$TVL_INSTALL_HELP_DIR/index.html")"
[ "$(cat "$work/opened.txt" 2>/dev/null)" = "$expected" ] \
  || { echo "Help opened '$(cat "$work/opened.txt" 2>/dev/null)', not $expected"; exit 1; }

step "the installed demonstration program from its desktop entry, under Xvfb"
# A user with nothing registered yet: the program registers the installed library itself.
export TVL_REGISTRY_FILE=$work/demo-config/TVLv3/registry.ini XDG_CONFIG_HOME=$work/demo-config
rm -f "$work/opened.txt"
PATH="$prefix/$TVL_INSTALL_PROGRAMS_DIR:$work/opener:$PATH" xvfb \
  "$demo_test" "$prefix" "$prefix/$TVL_INSTALL_DATADIR/applications/TVLv3Example.desktop" \
  "$prefix/$TVL_INSTALL_HELP_DIR/index.html" "$library" "$work/opened.txt" "$work" \
  || { echo "the installed demonstration program failed"; exit 1; }
echo "installed tree checked"
