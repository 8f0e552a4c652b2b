#!/usr/bin/env bash
# The rooms check on copies of the sources: the copy as it is passes; each planted file below makes it
# fail, and the failure names the planted file. Usage: CheckRoomsTest.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
check=$source_dir/tests/rooms/CheckRooms.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelora-rooms-XXXXXX") || exit 2
trap 'rm -rf "$scratch"' EXIT
failed=0

# copy: a fresh copy of what the check reads, in $scratch/tree.
copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  cp "$source_dir/CMakeLists.txt" "$scratch/tree/" && cp -r "$source_dir/src" "$scratch/tree/"
}

copy
if ! "$check" "$scratch/tree" >"$scratch/out" 2>&1; then
  echo "the sources as they are fail the check:"; cat "$scratch/out"; failed=1
fi

# case FILE LINE [CMAKE_LINE]: FILE (under src/) holding LINE, and CMAKE_LINE added to CMakeLists.txt,
# must fail the check with FILE named.
case_() {
  local file=$1 line=$2
  copy
  mkdir -p "$(dirname "$scratch/tree/src/$file")"
  printf '%s\n' "$line" >"$scratch/tree/src/$file"
  [ $# -lt 3 ] || printf '%s\n' "$3" >>"$scratch/tree/CMakeLists.txt"
  if "$check" "$scratch/tree" >"$scratch/out" 2>&1; then
    echo "planted $file ($line) passes the check"; failed=1
  elif ! grep -q "$file" "$scratch/out"; then
    echo "planted $file ($line) fails without naming it:"; cat "$scratch/out"; failed=1
  fi
}
case_ archive/rules/Planted.h '#include "platform/toolkit/Forms.h"'
case_ archive/rules/Planted.cpp '#include "search/rules/SearchFilter.h"'
case_ fulltext/Planted.cpp '#include "archive/rules/ListPage.h"'
case_ platform/files/Planted.cpp '#include "platform/desktop/Shell.h"'
case_ controls/Planted.cpp '#include "platform/web/WebBrowser.h"'
case_ fulltext/Planted.cpp '#include <QWidget>'
case_ platform/toolkit/Planted.cpp '#include <QWebEngineView>'
case_ planted/Planted.cpp '#include "platform/files/Error.h"'
case_ planted/Planted.cpp '#include "platform/toolkit/Forms.h"' 'pelora_room(pelora_planted src/planted pelora_files)'

[ "$failed" -eq 0 ] && echo "the rooms check fails on every planted include"
exit "$failed"
