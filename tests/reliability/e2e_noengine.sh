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

windows() { xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | sort -u; }
count_windows() { windows | wc -l; }

# Started with a file to play, which the engine cannot open either.
e2e_start env LD_PRELOAD="$shim" "$bin" "$E2E_DIR/song.wav"
for _ in $(seq 100); do
    [ "$(count_windows)" -ge 2 ] && break
    sleep 0.1
done
[ "$(count_windows)" = 2 ] || fail "expected the window and one message, found $(count_windows) windows"
box=""
for id in $(windows); do
    [ "$id" = "$E2E_WIN" ] || box=$id
done
xprop -id "$box" WM_TRANSIENT_FOR | grep -q "window id" || fail "the message belongs to no window"

xdotool windowactivate --sync "$box" key Return
for _ in $(seq 50); do
    [ "$(count_windows)" = 1 ] && break
    sleep 0.1
done
[ "$(count_windows)" = 1 ] || fail "the message did not close"
# Said once: nothing more comes.
sleep 2
[ "$(count_windows)" = 1 ] || fail "a second message appeared"
kill -0 "$E2E_PID" || fail "the program ended"

kill -TERM "$E2E_PID"
e2e_wait_exit
[ -s "$E2E_CONF" ] || fail "the settings were not saved at exit"
echo "e2e_noengine passed"
