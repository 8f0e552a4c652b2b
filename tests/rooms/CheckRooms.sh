#!/usr/bin/env bash
# Fails when a room of the code includes one above it. Usage: CheckRooms.sh SOURCE_DIR
# Downward only: windows, then the rules, the full-text index, controls, then web, the toolkit, desktop
# and files.
set -uo pipefail
cd "$1/src" || exit 2
shift
failed=0

# includes FILES...: every project include of the files, as "file: include".
includes() { grep -H -o -E '#include "[^"]+"' "$@" 2>/dev/null | sed -E 's/#include "([^"]+)"/\1/' | grep -v -E '[.]moc$'; }

# allow ROOM PATTERN FILES...: each project include of FILES must match PATTERN (or be the file's own folder).
allow() {
  local room=$1 pattern=$2 bad
  shift 2
  bad=$(includes "$@" | grep -v -E ":($pattern)$")
  if [ -n "$bad" ]; then
    printf '%s includes a room above it:\n%s\n' "$room" "$bad" >&2
    failed=1
  fi
}
# engine FILES...: no file names the HTML engine's headers.
engine() {
  local bad
  bad=$(grep -H -n -E '#include <(QtWebEngine[A-Za-z]*/)?QWebEngine' "$@")
  [ -z "$bad" ] || { printf 'the HTML engine outside platform/web:\n%s\n' "$bad" >&2; failed=1; }
}
# widgets FILES...: no file names a widget or GUI header of Qt.
widgets() {
  local bad
  bad=$(grep -H -n -E '#include <(Qt(Widgets|Gui)/)?Q(Widget|Application|GuiApplication|Painter|Pixmap|Image|Font|Color|Cursor|Dialog|Window|Screen|Action|Menu|Label|LineEdit|PushButton|Style|Layout|MessageBox|Event|MouseEvent|KeyEvent|Abstract)' "$@")
  [ -z "$bad" ] || { printf 'a room without windows names the window toolkit:\n%s\n' "$bad" >&2; failed=1; }
}

files=(platform/files/*.h platform/files/*.cpp)
desktop=(platform/desktop/*.h platform/desktop/*.cpp)
toolkit=(platform/toolkit/*.h platform/toolkit/*.cpp)
rules=(archive/rules/*.h archive/rules/*.cpp search/rules/*.h search/rules/*.cpp)
controls=(controls/*.h controls/*.cpp)
fulltext=(fulltext/*.h fulltext/*.cpp)

allow files 'platform/files/[^/]+' "${files[@]}"
allow desktop 'platform/(files|desktop)/[^/]+' "${desktop[@]}"
allow toolkit 'platform/(files|toolkit)/[^/]+' "${toolkit[@]}"
allow fulltext 'platform/files/[^/]+|fulltext/[^/]+' "${fulltext[@]}"
allow rules 'platform/files/[^/]+|fulltext/[^/]+|(archive|search)/rules/[^/]+' "${rules[@]}"
allow controls 'platform/(files|desktop|toolkit)/[^/]+|controls/[^/]+' "${controls[@]}"
engine "${files[@]}" "${desktop[@]}" "${toolkit[@]}" "${fulltext[@]}" "${rules[@]}" "${controls[@]}"
widgets "${files[@]}" "${desktop[@]}" "${fulltext[@]}" "${rules[@]}"

[ "$failed" -eq 0 ] && echo "every room includes only itself and the rooms below it"
exit "$failed"
