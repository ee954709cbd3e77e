#!/usr/bin/env bash
# Checks the include boundaries of the layer list (ARCHITECTURE.md): no source file includes a
# header of a layer above its own, and the widget-free folders include nothing of the widget
# layer. Prints every offending include as file:line and fails when there is one.
#
#   bash scripts/check-layers.sh [source tree]
#
# Layers are numbered by their line in the list, times ten; the second digit orders the targets
# of one line where one may use the other but not the reverse (the window's shared headers below
# the panel and the dialogs, those below the window itself). A folder belongs to the longest
# prefix below that names it; folders not named (tests, bench, tools, resources) are not checked.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)

layers='
platform/runtime        10
platform/data           20
platform/archive        20
platform/protect        20
platform/xlsx           20
platform/ui             30
platform/component      30
core                    30
core/widgets            31
designer/sqlgen         40
designer/colour/rules   40
designer/join           40
designer/panel/rules    40
savedquery/format       40
dialogs/rules           41
designer/run/rules      40
designer/form           50
core/bridge             31
designer/colour         51
designer/panel          51
designer/targets        51
designer/run            51
designer/run/export     51
dialogs                 51
savedquery              51
designer/window         52
control/connectionbuilder 50
control/propertypage    52
control                 60
lib                     70
demo/rules              70
demo                    70
langedit                70
'

# Folders whose code decides texts and models without widgets.
widget_free='platform/runtime platform/data platform/archive platform/protect platform/xlsx core core/bridge designer/sqlgen designer/colour/rules designer/join designer/panel/rules savedquery/format dialogs/rules designer/run/rules demo/rules'

cd "$root"
files=()
while IFS= read -r f; do files+=("$f"); done < <(
  for dir in $(awk 'NF == 2 {print $1}' <<<"$layers"); do
    if [ -d "$dir" ]; then find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \); fi
  done | sort -u)

awk -v layers="$layers" -v widgetFree="$widget_free" '
BEGIN {
  n = split(layers, lines, "\n")
  for (i = 1; i <= n; i++) {
    if (split(lines[i], f, " ") == 2) { level[f[1]] = f[2]; prefixes[++np] = f[1] }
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
  if (level[other] + 0 > level[own] + 0) {
    printf "%s:%d: %s (layer %s) includes %s (layer %s)\n", file, FNR, own, level[own], target, level[other]
    bad = 1
  } else if (isWidgetFree[own] && level[other] + 0 >= 30 && (other == "platform/ui" || other == "core/widgets")) {
    printf "%s:%d: widget-free %s includes %s\n", file, FNR, own, target
    bad = 1
  }
}
END { exit bad }
' "${files[@]}"
