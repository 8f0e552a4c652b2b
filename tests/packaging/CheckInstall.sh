#!/usr/bin/env bash
# Installs the build into an empty staging folder and checks what a desktop finds there, then makes the
# .deb and checks its contents. Usage: CheckInstall.sh <build folder>
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

stage="$work/stage"
cmake --install "$build" --prefix "$stage" >/dev/null
for program in PeloraBr pelora-setup; do
  [ -x "$stage/bin/$program" ] || fail "bin/$program is not installed"
done
[ ! -e "$stage/bin/setup" ] || fail "the setup program is installed under its build name"

entry="$stage/share/applications/pelora-reader.desktop"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
[ -x "$stage/bin/$exec_program" ] || fail "the entry starts '$exec_program', which is not installed"
icon="$(sed -n 's/^Icon=//p' "$entry")"

# Each icon is a PNG of its folder's size: the signature, then the width and height of its header.
for size in 16 22 24 32 48 64 128 256; do
  png="$stage/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "no icon of size $size"
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
  dimensions="$(od -An -tu4 --endian=big -j16 -N8 "$png" | xargs)"
  [ "$dimensions" = "$size $size" ] || fail "$png is $dimensions, not $size $size"
done

# The installed setup program works on its own: it makes the folder it runs in an archive folder.
archive="$work/archive"
mkdir "$archive"
(cd "$archive" && QT_QPA_PLATFORM=offscreen "$stage/bin/pelora-setup") || fail "the installed pelora-setup fails"
archive="$(cd "$archive" && pwd -P)"
[ "$(cat "$archive/plrbrows.ini")" = "$archive/plrlst.htm"$'\r\n'"$archive"$'\r' ] ||
  fail "the installed pelora-setup wrote: $(od -c "$archive/plrbrows.ini")"

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null || fail "cpack failed"
deb="$(ls "$work"/package/*.deb)"
[ "$(dpkg-deb -f "$deb" Package)" = pelora-reader ] || fail "the package has another name"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6webenginewidgets6' || fail "the package does not depend on the HTML view"
contents="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
for path in ./usr/bin/PeloraBr ./usr/bin/pelora-setup ./usr/share/applications/pelora-reader.desktop \
  "./usr/share/icons/hicolor/48x48/apps/$icon.png"; do
  grep -qx -- "$path" <<<"$contents" || fail "the package lacks $path"
done
echo "install and package: ok"
