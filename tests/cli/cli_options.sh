#!/usr/bin/env bash
# --help, --version and a mistaken option, through the real program: each
# prints what it should and exits 0, 0 and 2 without opening a window (there is
# no display here: the program would abort if it tried), taking the
# single-instance lock or touching the settings store. The version is the
# build's, and the AppStream entry's release names the same one.
# Usage: cli_options.sh BINARY VERSION METAINFO DESKTOP_ENTRY
set -euo pipefail
. "$(dirname "$0")/clilib.sh"
bin=$1
version=$2
metainfo=$3
entry=$4
e2e_setup
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

cat >"$E2E_CONF" <<'CONF'
[PlayListFiles]
0=/music/a.mp3
1=/music/b.wav
2=/music/c.avi
CONF
cp "$E2E_CONF" "$E2E_DIR/before.conf"

# run ARGS...: runs the program, sets rc, out and err.
run() {
    set +e
    timeout 20 "$bin" "$@" >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr"
    rc=$?
    set -e
    out=$(cat "$E2E_DIR/stdout")
    err=$(cat "$E2E_DIR/stderr")
}

# untouched WHAT: the store and the runtime folder are as they were.
untouched() {
    cmp -s "$E2E_CONF" "$E2E_DIR/before.conf" || fail "$1 changed the store: $(cat "$E2E_CONF")"
    [ "$(ls -A "$XDG_CONFIG_HOME/Ondavia")" = Ondavia.conf ] || fail "$1 left files in the store's folder: $(ls -A "$XDG_CONFIG_HOME/Ondavia")"
    [ -z "$(ls -A "$XDG_RUNTIME_DIR")" ] || fail "$1 left files in the runtime folder (the lock?): $(ls -A "$XDG_RUNTIME_DIR")"
}

for option in --help -h; do
    run "$option"
    [ "$rc" = 0 ] || fail "$option exited with $rc; stderr: $err"
    [[ "$out" == "Usage: ondavia "* ]] || fail "$option printed: $out"
    grep -q -- '--version' <<<"$out" || fail "$option does not list --version"
    [ -z "$err" ] || fail "$option wrote to stderr: $err"
    untouched "$option"
done

# Every key of the window is told in --help, the manual page and the README.
root=$(cd "$(dirname "$0")/../.." && pwd)
run --help
help=$out
manual=$(MANWIDTH=200 man -l "$root/data/ondavia.1" 2>/dev/null)
for key in Space Left Right Shift Ctrl+PgDn Ctrl+PgUp Ctrl+R Backspace Alt+Enter; do
    for doc in help manual; do
        grep -qF -- "$key" <<<"${!doc}" || fail "the $doc does not name $key"
    done
    grep -qF -- "$key" "$root/README.md" || fail "the README does not name $key"
done
grep -qE '^ +\] \[ Backspace' <<<"$help" || fail "--help does not name ] and ["
for letter in s l m f; do
    grep -qE "^  $letter  " <<<"$help" || fail "--help does not name the key $letter"
    grep -qE "^ +$letter(,| ) " <<<"$manual" || fail "the manual does not name the key $letter"
    grep -qF -- "\`$letter\`" "$root/README.md" || fail "the README does not name the key $letter"
done

for option in --version -v; do
    run "$option"
    [ "$rc" = 0 ] || fail "$option exited with $rc; stderr: $err"
    [ "$out" = "Ondavia $version" ] || fail "$option printed \"$out\", expected \"Ondavia $version\""
    [ -z "$err" ] || fail "$option wrote to stderr: $err"
    untouched "$option"
done

# Options win over files, wherever they stand.
run /music/a.mp3 --version
[ "$rc" = 0 ] && [ "$out" = "Ondavia $version" ] || fail "a file before --version: rc $rc, \"$out\""
untouched "a file before --version"

for option in --foo -x --foo=1; do
    run "$option" /music/a.mp3
    [ "$rc" = 2 ] || fail "$option exited with $rc, expected 2; stderr: $err"
    [ -z "$out" ] || fail "$option printed on stdout: $out"
    grep -qF -- "unknown option '${option%%=*}'" <<<"$err" || fail "$option: the error does not name it: $err"
    grep -qF -- "--help" <<<"$err" || fail "$option: the error does not point at --help: $err"
    untouched "$option"
done

# A missing value of one of Qt's own options is a mistake too.
run /music/a.mp3 -platform
[ "$rc" = 2 ] || fail "-platform without its value exited with $rc"
untouched "-platform without its value"

# After "--" every argument is a file; none of these ends the start early, so
# it goes on to the display and fails there (no display): not with 0 or 2.
run -- --version
[ "$rc" != 0 ] && [ "$rc" != 2 ] || fail "\"-- --version\" was taken as an option (rc $rc)"

# One version: the AppStream release names it, and it is the build's.
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo")
[ "$release" = "$version" ] || fail "the metainfo's release is \"$release\", the build's version \"$version\""
grep -q '<release version="[^"]*" date="[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}"' "$metainfo" || fail "the release has no date"

# The desktop hands every selected file (or address) at once, as URLs; the
# browser's own addresses are not claimed.
grep -qx 'Exec=ondavia %U' "$entry" || fail "the desktop entry's Exec is $(grep '^Exec=' "$entry")"
! grep -q 'x-scheme-handler' "$entry" || fail "the desktop entry claims a URL scheme: $(grep '^MimeType=' "$entry")"
# Other players' playlists open in it from the file manager.
for type in audio/x-mpegurl application/vnd.apple.mpegurl audio/x-scpls application/xspf+xml; do
    grep '^MimeType=' "$entry" | tr ';=' '\n\n' | grep -qx "$type" || fail "the desktop entry does not claim $type"
done
echo "cli_options passed"
