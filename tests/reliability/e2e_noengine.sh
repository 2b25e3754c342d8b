#!/usr/bin/env bash
# The media library cannot start: the window still opens, says so in one
# message, and goes on working; closing it ends the program normally.
set -euo pipefail
. "$(dirname "$0")/../e2e/e2elib.sh"
bin=$1
shim=$2
e2e_setup
# The shim is loaded ahead of a sanitizer runtime too.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# Started with a file to play, which the engine cannot open either.
e2e_start env LD_PRELOAD="$shim" "$bin" "$E2E_DIR/song.wav"
e2e_await_windows 2 || fail "expected the window and one message, found $(e2e_count_windows) windows"
box=""
for id in $(e2e_windows); do
    [ "$id" = "$E2E_WIN" ] || box=$id
done
xprop -id "$box" WM_TRANSIENT_FOR | grep -q "window id" || fail "the message belongs to no window"

xdotool windowactivate --sync "$box" key Return
e2e_await_windows 1 || fail "the message did not close"
# Said once: nothing more comes.
sleep 2
[ "$(e2e_count_windows)" = 1 ] || fail "a second message appeared"
kill -0 "$E2E_PID" || fail "the program ended"

kill -TERM "$E2E_PID"
e2e_wait_exit
[ -s "$E2E_CONF" ] || fail "the settings were not saved at exit"
echo "e2e_noengine passed"
