#!/usr/bin/env bash
# Checks that every modal box and dialog of the library runs through ui::ExecOwned
# (platform/ui/OwnedModals.h), which keeps it registered while it waits, so that a window the host
# closes or deletes meanwhile ends it instead of leaving it on a freed owner. Fails on an exec()
# of anything but a QEventLoop declared in the same file, and on the static helpers of Qt's own
# dialogs (QMessageBox::information, QFileDialog::getOpenFileName, ...), which run their own loop.
# Prints every offending line as file:line.
#
#   bash scripts/check-modals.sh [source tree]
#
# The programs outside the library (demo, langedit) are hosts and run their windows as they like;
# tests, benchmarks and tools are not checked.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

dirs=()
for d in platform core control designer dialogs savedquery lib; do
  [ -d "$d" ] && dirs+=("$d")
done
# The one place that runs a dialog's loop.
owner='platform/ui/OwnedModals.cpp'

found=''
while IFS= read -r hit; do
  [ -n "$hit" ] || continue
  file=${hit%%:*}
  [ "$file" = "$owner" ] && continue
  rest=${hit#*:}
  text=${rest#*:}
  # The object whose exec() runs: the name before ".exec(" or "->exec(" (none: a bare exec()).
  name=$(sed -nE 's/.*[^A-Za-z0-9_]([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*(\.|->)[[:space:]]*exec[[:space:]]*\(.*/\1/p' <<<"$text")
  if [ -n "$name" ] && grep -qE "QEventLoop[[:space:]]+$name([^A-Za-z0-9_]|$)" "$file"; then
    continue
  fi
  found+="$hit"$'\n'
done < <(grep -rnE --include='*.cpp' --include='*.h' '(^|[^A-Za-z0-9_])exec[[:space:]]*\(' "${dirs[@]}" |
  grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' | grep -vE '//.*exec[[:space:]]*\(' || true)

statics=$(grep -rnE --include='*.cpp' --include='*.h' \
  'Q(MessageBox|InputDialog|FileDialog|ColorDialog|FontDialog|ProgressDialog)::(information|warning|critical|question|about|aboutQt|get[A-Za-z]*)[[:space:]]*\(' \
  "${dirs[@]}" || true)
found=$(printf '%s\n%s\n' "$found" "$statics" | sed '/^$/d')
if [ -n "$found" ]; then
  echo "Modal loops outside ui::ExecOwned (run the dialog with ExecOwned, platform/ui/OwnedModals.h):"
  echo "$found"
  exit 1
fi
echo "modals: every dialog of the library runs through ExecOwned"
