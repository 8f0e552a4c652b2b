#!/usr/bin/env bash
# Installs the build, stripped, into an empty staging folder and checks what a desktop finds there, then
# makes the .deb, checks its contents and has lintian check it. Usage: CheckInstall.sh <build folder>
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

stage="$work/stage"
cmake --install "$build" --prefix "$stage" --strip >/dev/null
for program in PeloraBr pelora-setup pelora-text-search; do
  [ -x "$stage/bin/$program" ] || fail "bin/$program is not installed"
  ! readelf -S "$stage/bin/$program" | grep -q '\.symtab' || fail "bin/$program is not stripped"
done
for program in PeloraBr pelora-setup pelora-reader pelora-text-search; do
  for page in "man/man1/$program.1.gz" "man/ru/man1/$program.1.gz"; do
    gzip -t "$stage/share/$page" 2>/dev/null || fail "no manual page share/$page"
    warnings="$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$stage/share/$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "share/$page: $warnings"
  done
done
[ ! -e "$stage/bin/setup" ] || fail "the setup program is installed under its build name"
[ ! -e "$stage/bin/text_query" ] || fail "the full-text search is installed under its build name"
# Each program loads only the libraries of what it uses: the demo tools no window toolkit (the import no Qt
# at all, which would cost it most of its start), the setup program no HTML engine.
libraries() { ldd "$1" | awk '{ print $1 }'; }
tools="$stage/libexec/pelora-reader"
for program in "$tools/import_issues" "$tools/make_list_page"; do
  ! libraries "$program" | grep -E 'libQt6(Gui|Widgets|OpenGL|WebEngine|Quick|Qml|Network|DBus)' ||
    fail "$(basename "$program") loads a library of windows or of the HTML engine"
done
! libraries "$tools/import_issues" | grep -E 'libQt6' || fail "import_issues loads Qt"
! libraries "$stage/bin/pelora-setup" | grep -E 'libQt6(WebEngine|Quick|Qml|Positioning|WebChannel)' ||
  fail "pelora-setup loads the HTML engine"

# The AppStream component's id names the metainfo file, the desktop entry and the icon.
id=com.example.pelora.reader
entry="$stage/share/applications/$id.desktop"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
[ -x "$stage/bin/$exec_program" ] || fail "the entry starts '$exec_program', which is not installed"
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ "$icon" = "$id" ] || fail "the entry's icon is '$icon', not $id"
grep -q '^Keywords=.' "$entry" || fail "the entry has no keywords"
metainfo="$stage/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli rejects the metainfo: $(appstreamcli validate --no-net "$metainfo")"
for path in share/doc/pelora-reader/copyright share/doc/pelora-reader/changelog.gz; do
  [ -f "$stage/$path" ] || fail "no $path"
done

# The icon is drawn as SVG; each bitmap icon is a PNG of its folder's size: the signature, then the width
# and height of its header.
grep -q '<svg' "$stage/share/icons/hicolor/scalable/apps/$icon.svg" || fail "no scalable icon"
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

# The installed full-text search answers a query on the demo archive, prepared as the menu entry's first
# start prepares it: a word in another form than the two articles that hold it.
demo="$work/demo"
"$tools/prepare-demo" "$stage/share/pelora-reader/demo" "$demo" "$stage/bin/pelora-setup" "$tools" >/dev/null 2>&1 ||
  fail "the installed prepare-demo fails"
answer="$("$stage/bin/pelora-text-search" "$demo" клавиатурами 2>"$work/text-search.log")" ||
  fail "the installed pelora-text-search fails: $(cat "$work/text-search.log")"
[ "$(head -n 1 <<<"$answer")" = 2 ] || fail "pelora-text-search found other than 2 articles: $answer"
[ "$(sed -n 2p <<<"$answer" | cut -f 1,2)" = "1"$'\t'"$demo/pelora1/pub/rev1.htm" ] ||
  fail "pelora-text-search ranks other than the review of issue 1 first: $answer"
[ -s "$demo/textsearch.htm" ] || fail "pelora-text-search wrote no result page"

# Two builds of the package at the same SOURCE_DATE_EPOCH are the same bytes; without it, its files bear
# the time of the changelog's newest entry.
epoch="$(gzip -dc "$stage/share/doc/pelora-reader/changelog.gz" | dpkg-parsechangelog -l - -S Timestamp)"
for again in package package-again; do
  env -u SOURCE_DATE_EPOCH cpack --config "$build/CPackConfig.cmake" -B "$work/$again" >/dev/null || fail "cpack failed"
done
deb="$(ls "$work"/package/*.deb)"
cmp -s "$deb" "$work/package-again/$(basename "$deb")" || fail "two builds of the package differ"
SOURCE_DATE_EPOCH=$((epoch + 86400)) cpack --config "$build/CPackConfig.cmake" -B "$work/package-later" >/dev/null ||
  fail "cpack failed"
times() { dpkg-deb --fsys-tarfile "$1" | TZ=UTC0 tar -t -v --full-time -f - | awk '{ print $4 "T" $5 }' | sort -u; }
[ "$(times "$deb")" = "$(date -u -d "@$epoch" +%FT%T)" ] || fail "the package's files bear other times: $(times "$deb")"
[ "$(times "$work"/package-later/*.deb)" = "$(date -u -d "@$((epoch + 86400))" +%FT%T)" ] ||
  fail "the package's files do not bear the time of SOURCE_DATE_EPOCH"
[ "$(dpkg-deb -f "$deb" Package)" = pelora-reader ] || fail "the package has another name"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6webenginewidgets6' || fail "the package does not depend on the HTML view"
dpkg-deb -f "$deb" Depends | grep -q 'libxapian30' || fail "the package does not depend on the full-text index's library"
dpkg-deb -f "$deb" Depends | grep -q 'libiso9660' || fail "the package does not depend on the disc images' library"
repeated="$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | awk '{ print $1 }' | sort | uniq -d)"
[ -z "$repeated" ] || fail "the package depends twice on: $repeated"
dpkg-deb -f "$deb" Recommends | grep -qw 'xdg-utils' || fail "the package does not recommend xdg-utils"
# The version is written in three places: the package, its changelog and the metainfo's newest release.
version="$(dpkg-deb -f "$deb" Version)"
changelog_version="$(gzip -dc "$stage/share/doc/pelora-reader/changelog.gz" | dpkg-parsechangelog -l - -S Version)"
[ "$changelog_version" = "$version" ] || fail "the package is $version, its changelog $changelog_version"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
contents="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
for path in ./usr/bin/PeloraBr ./usr/bin/pelora-setup "./usr/share/applications/$id.desktop" \
  "./usr/share/icons/hicolor/48x48/apps/$icon.png" "./usr/share/icons/hicolor/scalable/apps/$icon.svg" \
  "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/doc/pelora-reader/copyright \
  ./usr/share/doc/pelora-reader/changelog.gz ./usr/share/man/man1/PeloraBr.1.gz \
  ./usr/share/man/man1/pelora-setup.1.gz ./usr/share/man/ru/man1/PeloraBr.1.gz \
  ./usr/share/man/ru/man1/pelora-setup.1.gz ./usr/bin/pelora-reader ./usr/share/man/man1/pelora-reader.1.gz \
  ./usr/share/man/ru/man1/pelora-reader.1.gz ./usr/bin/pelora-text-search ./usr/share/man/man1/pelora-text-search.1.gz \
  ./usr/share/man/ru/man1/pelora-text-search.1.gz; do
  grep -qx -- "$path" <<<"$contents" || fail "the package lacks $path"
done
# lintian leaves a file of its own in the temporary folder.
TMPDIR="$work" lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
root="$work/root"
dpkg-deb -x "$deb" "$root"
appstreamcli validate-tree --pedantic --no-net "$root" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli rejects the package's tree: $(cat "$work/appstream.log")"
# Every program of the package carries the hardening of the Release build. Control-flow protection is not
# asked: Debian 12's C start files carry no CET properties, so no program linked against them shows it. Nor
# is the branch protection that newer versions of the tool check, which no amd64 program shows either.
skipped=(--nocfprotection)
help="$(hardening-check --help 2>&1 || true)"
[[ $help == *--nobranchprotection* ]] && skipped+=(--nobranchprotection)
for program in "$root"/usr/bin/PeloraBr "$root"/usr/bin/pelora-setup "$root"/usr/bin/pelora-text-search \
  "$root"/usr/libexec/pelora-reader/make_list_page "$root"/usr/libexec/pelora-reader/import_issues; do
  hardening-check "${skipped[@]}" "$program" >"$work/hardening.log" 2>&1 ||
    fail "hardening-check: $(cat "$work/hardening.log")"
done
echo "install and package: ok"
