#!/usr/bin/env bash
# Installs a desktop entry and an icon for each of the seven programs into the user's data folder
# ($XDG_DATA_HOME, default ~/.local/share), so that they appear in the desktop's menu:
#   applications/korvana-<program>.desktop  and  icons/hicolor/scalable/apps/korvana-<program>.svg
# Each entry starts the program in the build's program folder (default build/bin of this checkout)
# and names it in TryExec, so the menu shows only the programs that are built. The Viewer's entry
# keeps the MIME types that Associate registered in it.
#   bash scripts/install-desktop.sh [BIN_DIR]   install (again)
#   bash scripts/install-desktop.sh --remove    remove the entries and icons again
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data="${XDG_DATA_HOME:-}"
[[ "$data" == /* ]] || data="$HOME/.local/share"
apps="$data/applications"
icons="$data/icons/hicolor/scalable/apps"
programs=(viewer:Viewer.exe carovex:Carovex.exe dellomar:Dellomar.exe search:Search.exe editor:Editor.exe
          tavisk:Tavisk.exe associate:Associate.exe)
shopt -u patsub_replacement 2>/dev/null || true

refresh() {
  if command -v update-desktop-database >/dev/null; then update-desktop-database -q "$apps" || true; fi
}

# Writes stdin to $1 through a temporary file in the same folder and a rename.
write_atomic() {
  local target=$1 tmp
  tmp=$(mktemp "$(dirname "$target")/.korvana-XXXXXX")
  cat >"$tmp"
  chmod 644 "$tmp"
  mv -f "$tmp" "$target"
}

if [ "${1:-}" = "--remove" ]; then
  for p in "${programs[@]}"; do
    id=${p%%:*}
    if [ "$id" = viewer ] && grep -q '^MimeType=' "$apps/korvana-viewer.desktop" 2>/dev/null; then
      echo "note: file types are still registered for the Viewer; its options page (Association) unregisters them"
    fi
    rm -f "$apps/korvana-$id.desktop" "$icons/korvana-$id.svg"
  done
  refresh
  echo "removed the Korvana entries from $apps and their icons from $icons"
  exit 0
fi

bin=$(cd "${1:-$root/build/bin}" 2>/dev/null && pwd) || { echo "no program folder ${1:-$root/build/bin}" >&2; exit 1; }
case "$bin" in *$'\n'*|*$'\r'*) echo "the program folder's path holds a line break" >&2; exit 1 ;; esac
mkdir -p "$apps" "$icons"

# A desktop entry's string value: "\" escaped.
string_value() { local v=$1; printf '%s' "${v//\\/\\\\}"; }
# One Exec argument: in double quotes, with ", `, $ and \ escaped, then "\" escaped once more as in
# every string value, and "%" doubled.
exec_argument() {
  local v=$1
  v=${v//\\/\\\\}; v=${v//\"/\\\"}; v=${v//\`/\\\`}; v=${v//\$/\\\$}
  v=${v//\\/\\\\}; v=${v//%/%%}
  printf '"%s"' "$v"
}

for p in "${programs[@]}"; do
  id=${p%%:*}
  exe="$bin/${p#*:}"
  template=$(cat "$root/desktop/korvana-$id.desktop.in")
  entry=${template//@EXEC@/"$(exec_argument "$exe")"}
  entry=${entry//@TRYEXEC@/"$(string_value "$exe")"}
  mime=""
  [ "$id" = viewer ] && mime=$(grep -m1 '^MimeType=' "$apps/korvana-$id.desktop" 2>/dev/null || true)
  { printf '%s\n' "$entry"; [ -n "$mime" ] && printf '%s\n' "$mime"; true; } | write_atomic "$apps/korvana-$id.desktop"
  write_atomic "$icons/korvana-$id.svg" <"$root/desktop/icons/korvana-$id.svg"
done
refresh
echo "installed ${#programs[@]} entries into $apps (programs in $bin) and their icons into $icons"
