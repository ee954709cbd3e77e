#!/usr/bin/env bash
# Checks the include boundaries of the layer list (ARCHITECTURE.md): a source file includes
# headers of its own folder and of folders below it only, no top-level folder includes one above
# it, and the widget-free folders include nothing of the widget layer. Prints every offending
# include as file:line and fails when there is one.
#
#   bash scripts/check-layers.sh [source tree]
#
# Layers are numbered by their line in the list, times ten; the second digit orders the targets
# of one line where one uses the other (the window's shared headers below the panel, the panel
# below the window). A file may include another folder only when that folder's number is lower
# than its own: two folders of one number use neither the other. A folder belongs to the longest
# prefix below that names it; folders not named (tests, bench, tools, resources/language: programs
# and checks outside the libraries) are not checked.
# The top-level folders are ordered too (tops), so that no two of them include each other.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)

layers='
platform/runtime          10
platform/data             20
platform/archive          20
platform/protect          20
platform/xlsx             21
platform/ui               30
platform/component        30
resources/icons           30
core                      30
core/widgets              31
core/bridge               31
designer/sqlgen           40
designer/colour/rules     40
designer/join             40
savedquery/format         40
designer/run/rules        40
dialogs/rules             40
designer/panel/rules      41
designer/form             50
designer/colour           50
dialogs                   50
savedquery                50
designer/run              51
designer/panel            52
designer/run/export       52
designer/targets          53
designer/window           54
control/connectionbuilder 60
control/propertypage      61
control                   61
lib                       70
demo/rules                70
demo                      71
langedit                  70
'

# The top-level folders from the bottom up; one line's folders use neither the other.
tops='
platform   1
resources  1
core       2
dialogs    3
savedquery 3
designer   4
control    5
lib        6
demo       6
langedit   6
'

# Folders whose code decides texts and models without widgets.
widget_free='platform/runtime platform/data platform/archive platform/protect platform/xlsx core core/bridge designer/sqlgen designer/colour/rules designer/join designer/panel/rules savedquery/format dialogs/rules designer/run/rules demo/rules'

cd "$root"
files=()
while IFS= read -r f; do files+=("$f"); done < <(
  for dir in $(awk 'NF == 2 {print $1}' <<<"$layers"); do
    if [ -d "$dir" ]; then find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \); fi
  done | sort -u)

awk -v layers="$layers" -v tops="$tops" -v widgetFree="$widget_free" '
BEGIN {
  n = split(layers, lines, "\n")
  for (i = 1; i <= n; i++) {
    if (split(lines[i], f, " ") == 2) { level[f[1]] = f[2]; prefixes[++np] = f[1] }
  }
  n = split(tops, lines, "\n")
  for (i = 1; i <= n; i++) {
    if (split(lines[i], f, " ") == 2) topRank[f[1]] = f[2]
  }
  nw = split(widgetFree, wf, " ")
  for (i = 1; i <= nw; i++) isWidgetFree[wf[i]] = 1
  bad = 0
}
# The longest named folder that holds path, or "".
function folderOf(path,    i, best, p) {
  best = ""
  for (i = 1; i <= np; i++) {
    p = prefixes[i]
    if ((path == p || index(path, p "/") == 1) && length(p) > length(best)) best = p
  }
  return best
}
FNR == 1 {
  file = FILENAME
  dir = file; sub(/\/[^\/]*$/, "", dir)
  own = folderOf(dir)
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
  target = $0
  sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
  if (index(target, "/") == 0) target = dir "/" target   # a header beside the file
  tdir = target; sub(/\/[^\/]*$/, "", tdir)
  other = folderOf(tdir)
  if (other == "" || own == "") next
  ownTop = own; sub(/\/.*$/, "", ownTop)
  otherTop = other; sub(/\/.*$/, "", otherTop)
  if (other != own && level[other] + 0 >= level[own] + 0) {
    printf "%s:%d: %s (layer %s) includes %s (layer %s)\n", file, FNR, own, level[own], target, level[other]
    bad = 1
  } else if (otherTop != ownTop && topRank[otherTop] + 0 >= topRank[ownTop] + 0) {
    printf "%s:%d: %s (top %s) includes %s (top %s)\n", file, FNR, ownTop, topRank[ownTop], target, topRank[otherTop]
    bad = 1
  } else if (isWidgetFree[own] && level[other] + 0 >= 30 && (other == "platform/ui" || other == "core/widgets")) {
    printf "%s:%d: widget-free %s includes %s\n", file, FNR, own, target
    bad = 1
  }
}
END { exit bad }
' "${files[@]}"
