#!/usr/bin/env bash
# The media controls' OpenUri, through the real program on a private session
# bus with playerctl and dbus-send: a file:// URI or a local path is opened as
# a second start's files are (appended and played; a playlist loaded in place
# of the list), and what cannot be opened is refused with a D-Bus error,
# leaving the list as it was.
set -euo pipefail
. "$(dirname "$0")/clilib.sh"
bin=$1
e2e_setup
trap cli_cleanup EXIT
cli_bus

M=$E2E_DIR/music
mkdir -p "$M/sub.wav" "$E2E_DIR/other"
for name in a b c 'my song'; do
    write_wav "$M/$name.wav" 60
done
printf '%s\n' "$M/c.wav" "$M/a.wav" >"$M/list.odv"
printf 'x.wav\n\0\n' >"$M/bad.odv"
printf '[PlayListFiles]\n0=%s\n' "$M/a.wav" >"$E2E_CONF"

# open_uri URI: OpenUri through dbus-send; sets rc and reply.
open_uri() {
    set +e
    reply=$(dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.ondavia /org/mpris/MediaPlayer2 \
        org.mpris.MediaPlayer2.Player.OpenUri "string:$1" 2>&1)
    rc=$?
    set -e
}

# refused URI ERROR TEXT: OpenUri answers with that D-Bus error, naming why.
refused() {
    open_uri "$1"
    [ "$rc" != 0 ] || fail "OpenUri \"$1\" was not refused: $reply"
    grep -qF "$2" <<<"$reply" || fail "OpenUri \"$1\" was refused with: $reply (expected $2)"
    grep -qF "$3" <<<"$reply" || fail "OpenUri \"$1\" was refused with: $reply (expected it to say \"$3\")"
}

cd "$E2E_DIR/other"
e2e_start "$bin"
cli_await_player

# playerctl's open, a file:// URI.
playerctl -p ondavia open "file://$M/b.wav" || fail "playerctl open failed"
cli_await_playing "file://$M/b.wav"
cli_await_caption "\"$M/b.wav\" - Ondavia"

# A local path, and a URI with an escaped space.
open_uri "$M/c.wav"
[ "$rc" = 0 ] || fail "OpenUri of a local path: $reply"
cli_await_playing "file://$M/c.wav"
open_uri "file://$M/my%20song.wav"
[ "$rc" = 0 ] || fail "OpenUri of an escaped URI: $reply"
cli_await_playing "file://$M/my%20song.wav"
cli_await_caption "\"$M/my song.wav\" - Ondavia"

# What cannot be opened is refused, and nothing changes.
refused "file://$M/missing.wav" org.freedesktop.DBus.Error.FileNotFound "does not exist"
refused "$M/missing.wav" org.freedesktop.DBus.Error.FileNotFound "does not exist"
refused "$M/sub.wav" org.freedesktop.DBus.Error.InvalidArgs "folder"
refused /dev/zero org.freedesktop.DBus.Error.InvalidArgs "device or a pipe"
refused b.wav org.freedesktop.DBus.Error.InvalidArgs "file:// URIs, absolute local paths"
refused "ftp://example.org/a.wav" org.freedesktop.DBus.Error.InvalidArgs "file:// URIs, absolute local paths"
refused "edl://$M/a.wav" org.freedesktop.DBus.Error.InvalidArgs "file:// URIs, absolute local paths"
refused "file://elsewhere$M/a.wav" org.freedesktop.DBus.Error.InvalidArgs "another machine"
refused "" org.freedesktop.DBus.Error.InvalidArgs "No URI"
refused "file://$M/gone.odv" org.freedesktop.DBus.Error.FileNotFound "does not exist"
set +e
playerctl -p ondavia open "file://$M/missing.wav" 2>"$E2E_DIR/playerctl.err"
prc=$?
set -e
[ "$prc" != 0 ] || fail "playerctl open of a missing file succeeded"
cli_await_playing "file://$M/my%20song.wav"
cli_await_caption "\"$M/my song.wav\" - Ondavia"
cli_stop
cli_expect_list "$M/a.wav" "$M/b.wav" "$M/c.wav" "$M/my song.wav"

# A playlist is loaded in place of the list; one that cannot be read is
# refused with the reason, and told in the window.
e2e_start "$bin"
cli_await_player
open_uri "file://$M/list.odv"
[ "$rc" = 0 ] || fail "OpenUri of a playlist: $reply"
before=$(e2e_windows)
refused "file://$M/bad.odv" org.freedesktop.DBus.Error.Failed "The playlist \"$M/bad.odv\" could not be read"
cli_close_message "$before"
cli_stop
cli_expect_list "$M/c.wav" "$M/a.wav"
echo "e2e_openuri passed"
