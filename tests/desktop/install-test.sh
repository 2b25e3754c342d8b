#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree: exactly the
# expected files, a desktop entry and a metainfo file the desktop's validators
# accept, an icon of the name the entry asks for in every size, and a MIME
# package that gives *.odv the playlist type.
# Usage: install-test.sh BUILD_DIR EXPECTED_FILES
set -euo pipefail
build=$1
expected=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

diff -u "$expected" <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) ||
    fail "the install tree differs from $expected"

desktop="$prefix/share/applications/io.github.ondavia.Ondavia.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.ondavia.Ondavia.metainfo.xml" ||
    fail "appstreamcli validate"

icon=$(sed -n 's/^Icon=//p' "$desktop")
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$program" ] || fail "Exec names $program, which is not installed"
for dir in "$prefix"/share/icons/hicolor/*/apps; do
    ls "$dir/$icon".* >/dev/null 2>&1 || fail "no icon $icon in $dir"
done
grep -q '^MimeType=.*application/x-ondavia-playlist;' "$desktop" || fail "the entry does not open playlists"

update-mime-database "$prefix/share/mime" 2>/dev/null
grep -qx '[0-9]*:application/x-ondavia-playlist:\*\.odv' "$prefix/share/mime/globs2" ||
    fail "*.odv is not application/x-ondavia-playlist"
echo "install tree: $(wc -l <"$expected") files, validated"
