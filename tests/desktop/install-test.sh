#!/usr/bin/env bash
# Installs the build into a throw-away root (DESTDIR, so that even a path the
# install rules give absolutely lands there, never in this system) and checks
# the tree: nothing outside the prefix, exactly the expected files, a desktop
# entry and a metainfo file the desktop's validators accept, an icon of the
# name the entry asks for in every size, a MIME package that gives *.odv the
# playlist type, a manual page that renders cleanly and a DEP-5 copyright file.
# Usage: install-test.sh BUILD_DIR EXPECTED_FILES
set -euo pipefail
build=$1
expected=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "the install writes outside its prefix: $outside"
prefix=$root/usr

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
# Debian's documentation files: the manual page renders without a warning.
warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/man1/ondavia.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"
# man shows every section, the options --help gives and the program's version.
page=$(MANWIDTH=200 man -E UTF-8 -l -Tutf8 "$prefix/share/man/man1/ondavia.1.gz" 2>/dev/null | sed 's/.\x08//g')
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT 'EXIT STATUS'; do
    grep -qx "$section" <<<"$page" || fail "the manual page has no section $section"
done
help=$("$prefix/bin/ondavia" --help)
for option in $(grep -o '^ *-[a-z], --[a-z-]*' <<<"$help" | tr -d ','); do
    grep -qF -- "$option" <<<"$page" || fail "the manual page does not name $option"
done
version=$("$prefix/bin/ondavia" --version)
grep -q "$version" <<<"$page" || fail "the manual page is not of $version"
head -n1 "$prefix/share/doc/ondavia/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "the copyright file is not machine-readable (DEP-5)"

update-mime-database "$prefix/share/mime" 2>/dev/null
grep -qx '[0-9]*:application/x-ondavia-playlist:\*\.odv' "$prefix/share/mime/globs2" ||
    fail "*.odv is not application/x-ondavia-playlist"
echo "install tree: $(wc -l <"$expected") files, validated"
