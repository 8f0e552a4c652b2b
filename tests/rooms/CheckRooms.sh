#!/usr/bin/env bash
# Fails when a file of src/ includes what its folder's library may not link. Usage: CheckRooms.sh SOURCE_DIR
# The rooms are read from CMakeLists.txt: each `pelora_room(NAME DIR LINKS...)` is one folder, one library;
# a file of DIR may include its own folder and the folders of the rooms NAME links, directly or through
# them; it may name the window toolkit's Qt headers only if Qt6::Widgets is among those links, the HTML
# engine's only if Qt6::WebEngineWidgets is. The programs' folders (`pelora_sources(… src/DIR)`) stand
# above every room; a folder of sources that is neither is reported.
set -uo pipefail
cd "$1" || exit 2
failed=0
fail() { printf '%s\n' "$@" >&2; failed=1; }

declare -A folder_of links_of room_in
while read -r name dir rest; do
  folder_of[$name]=${dir#src/}
  links_of[$name]=$rest
  room_in[${dir#src/}]=$name
done < <(sed -n -E 's/^pelora_room\(([^)]*)\)$/\1/p' CMakeLists.txt)
# A set, not a list piped into grep -q: under pipefail, grep's early exit can fail the writer now and then.
declare -A program_in
while read -r dir; do program_in[$dir]=1; done < <(sed -n -E 's/^pelora_sources\([A-Z_]+ src\/([^)]+)\)$/\1/p' CMakeLists.txt)

# reach NAME: every library and Qt target NAME links, itself included, one a line.
reach() {
  local seen=" $1 " queue=("$1") next link
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}
    queue=("${queue[@]:1}")
    echo "$next"
    for link in ${links_of[$next]:-}; do
      [[ $seen == *" $link "* ]] && continue
      seen+="$link "
      queue+=("$link")
    done
  done
}

# includes FILES...: every project include of the files, as "file:folder of the include" (the file's own
# folder for a bare name).
includes() {
  grep -H -o -E '#include "[^"]+"' "$@" 2>/dev/null | grep -v -E '[.]moc"$' |
    sed -E 's#^(.*)/([^/:]+):\#include "([^"/]+)"$#\1/\2:\1#; s#:\#include "(.*)/[^/"]+"$#:\1#'
}

cd src || exit 2
for room in "${!folder_of[@]}"; do
  dir=${folder_of[$room]}
  shopt -s nullglob
  sources=("$dir"/*.h "$dir"/*.cpp)
  shopt -u nullglob
  [ ${#sources[@]} -gt 0 ] || continue
  reached=$(reach "$room")
  allowed=" "
  for library in $reached; do
    [ -n "${folder_of[$library]:-}" ] && allowed+="${folder_of[$library]} "
  done
  bad=$(includes "${sources[@]}" | while IFS=: read -r file folder; do
    [[ $allowed == *" $folder "* ]] || echo "$file includes from $folder"
  done)
  [ -z "$bad" ] || fail "$dir ($room) may link only:$allowed" "$bad"
  if ! grep -qx 'Qt6::WebEngineWidgets' <<<"$reached"; then
    bad=$(grep -H -n -E '#include <(QtWebEngine[A-Za-z]*/)?QWebEngine' "${sources[@]}")
    [ -z "$bad" ] || fail "$dir ($room) names the HTML engine, which it does not link:" "$bad"
  fi
  if ! grep -qx 'Qt6::Widgets' <<<"$reached"; then
    bad=$(grep -H -n -E '#include <(Qt(Widgets|Gui)/)?Q(Widget|Application|GuiApplication|Painter|Pixmap|Image|Font|Color|Cursor|Dialog|Window|Screen|Action|Menu|Label|LineEdit|PushButton|Style|Layout|MessageBox|Event|MouseEvent|KeyEvent|Abstract)' "${sources[@]}")
    [ -z "$bad" ] || fail "$dir ($room) names the window toolkit, which it does not link:" "$bad"
  fi
done

# Every folder of sources is a room or a program's.
while read -r file; do
  dir=${file%/*}
  [ -n "${room_in[$dir]:-}" ] || [ -n "${program_in[$dir]:-}" ] && continue
  fail "$file lies in src/$dir, the folder of no library in CMakeLists.txt"
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's#^\./##' | sort)

[ "$failed" -eq 0 ] && echo "every room includes only itself and the rooms it links"
exit "$failed"
