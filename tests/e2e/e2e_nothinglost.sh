#!/usr/bin/env bash
# What a run keeps when it does not end cleanly, through the real program
# under a window manager, the store read back from disk:
#  - kill -9 just after mute, Shuffle and a volume step: they are stored;
#  - kill -9 after an entry was removed, once the list is on disk (half a
#    second after the change): the list is stored;
#  - kill -9 after the window was moved: its place is stored;
#  - the X server killed under the program: the list changed before is stored;
#  - a start whose playlist argument cannot be read keeps the stored list;
#  - the exit's save failing (a pipe in place of the store): a message with
#    Retry and Quit anyway before the window closes;
#  - a damaged store and a SIGTERM within the first tens of milliseconds:
#    a store is always left, never only the damaged copy;
#  - a burst of 1000 SIGTERMs: the program saves and ends, and the next
#    start takes the lock;
#  - hand-over requests whose list counts are far beyond their bytes
#    (0xFFFFFFFF): refused before anything is made for them, the program
#    goes on and takes the next start's files;
#  - a media file whose reads never return (a preloaded shim holds them):
#    the window answers while it opens, and the end, once the session is
#    saved, does not wait for an engine stuck in its read.
set -euo pipefail
. "$(dirname "$0")/../cli/clilib.sh"
bin=$1
holdread=$2
e2e_setup
trap cli_cleanup EXIT

M=$E2E_DIR/music
mkdir -p "$M"
for name in a b c; do
    write_wav "$M/$name.wav" 60
done
store() {
    cat >"$E2E_CONF" <<CONF
[PlayListFiles]
0=$M/a.wav
1=$M/b.wav

[Sound]
Mute=Off
Volume=50

[PlayMode]
PlayMode=Not Checked
CONF
}

# kill_hard: kill -9, as a crash or the OOM killer ends the program.
kill_hard() {
    kill -KILL "$E2E_PID"
    wait "$E2E_PID" 2>/dev/null || true
    E2E_PID=
}

echo "== kill -9 right after the toggles"
store
e2e_start "$bin"
xdotool windowactivate --sync "$E2E_WIN"
eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")" # the mute button, as e2e_minimised.sh clicks it
xdotool mousemove $((X + WIDTH * 35 * 13 / (45 * 14))) $((Y + HEIGHT - 46)) click 1
before=$(e2e_windows)
xdotool key --window "$E2E_WIN" alt+p
e2e_await_new_window "$before" || fail "the Play menu did not open"
xdotool key Up Return # Shuffle, the last item
e2e_await_windows "$(echo "$before" | wc -l)" || fail "the Play menu did not close"
xdotool key --window "$E2E_WIN" asterisk # a volume step up
e2e_await_stored Sound Volume 55 || fail "the volume was not stored: $(cat "$E2E_CONF")"
kill_hard
[ "$(conf_value Sound Mute)" = On ] || fail "mute was not stored: $(cat "$E2E_CONF")"
[ "$(conf_value PlayMode PlayMode)" = Shuffle ] || fail "Shuffle was not stored: $(cat "$E2E_CONF")"

echo "== kill -9 after an entry was removed"
store
e2e_start "$bin"
xdotool windowactivate --sync "$E2E_WIN" key Delete # the first entry is selected at the start
e2e_await_stored PlayListFiles 0 "$M/b.wav" || fail "the list was not stored: $(cat "$E2E_CONF")"
kill_hard
cli_expect_list "$M/b.wav"

echo "== kill -9 after the window was moved"
store
e2e_start "$bin"
xdotool windowmove --sync "$E2E_WIN" 210 130
read -r x y _ < <(e2e_outer_geometry)
e2e_await_stored Size Left $((x * 15)) || fail "the window's place was not stored: $(cat "$E2E_CONF")"
e2e_await_stored Size Top $((y * 15)) || fail "the window's place was not stored: $(cat "$E2E_CONF")"
kill_hard
[ "$(conf_value Size Left)" = $((x * 15)) ] || fail "the place was lost: $(cat "$E2E_CONF")"
cli_expect_list "$M/a.wav" "$M/b.wav"

echo "== the X server killed under the program"
store
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$E2E_DIR/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$E2E_DIR/display" ] && break
    sleep 0.05
done
[ -s "$E2E_DIR/display" ] || fail "the second X server did not start"
(
    export DISPLAY=":$(head -n1 "$E2E_DIR/display")"
    openbox --sm-disable >/dev/null 2>&1 &
    sleep 0.5
    e2e_start "$bin"
    # Another start hands a file over: it is appended to the list.
    "$bin" "$M/c.wav" >/dev/null 2>&1 || fail "the hand-over failed"
    e2e_await_stored PlayListFiles 2 "$M/c.wav" || fail "the list was not stored: $(cat "$E2E_CONF")"
    kill "$xvfb"
    for _ in $(seq 100); do
        kill -0 "$E2E_PID" 2>/dev/null || break
        sleep 0.1
    done
    ! kill -0 "$E2E_PID" 2>/dev/null || { kill -KILL "$E2E_PID"; fail "the program outlived its display"; }
) || { kill "$xvfb" 2>/dev/null; exit 1; }
wait "$xvfb" 2>/dev/null || true
cli_expect_list "$M/a.wav" "$M/b.wav" "$M/c.wav"

echo "== a playlist argument that cannot be read"
mkdir "$E2E_DIR/folder.odv"
printf 'RIFF\0\0\0\0' >"$E2E_DIR/binary.odv"
for list in "$E2E_DIR/missing.odv" "$E2E_DIR/folder.odv" "$E2E_DIR/binary.odv"; do
    store
    e2e_start "$bin" "$list"
    cli_close_message "$E2E_WIN"
    cli_stop
    cli_expect_list "$M/a.wav" "$M/b.wav"
done

echo "== the exit's save fails: told before the window closes"
store
e2e_start "$bin"
xdotool windowactivate --sync "$E2E_WIN" key Delete
rm "$E2E_CONF"
mkfifo "$E2E_CONF" # nothing can be saved in place of a pipe
before=$(e2e_windows)
wmctrl -i -c "$E2E_WIN" # the window's Close
box=
for _ in $(seq 100); do
    for id in $(comm -13 <(echo "$before") <(e2e_windows)); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG && box=$id
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no message told that the session was not saved: $(cat "$E2E_DIR/out.log")"
xwininfo -id "$E2E_WIN" | grep -q 'IsViewable' || fail "the window closed before the message"
[ -n "${NOTHINGLOST_SHOT:-}" ] && import -window root "$NOTHINGLOST_SHOT"
xdotool windowactivate --sync "$box" key Escape # Quit anyway
e2e_wait_exit
[ -p "$E2E_CONF" ] || fail "the pipe was replaced"
rm -f "$E2E_CONF"

echo "== a damaged store and a SIGTERM at once"
for delay in 0.01 0.02 0.03 0.04 0.05 0.06 0.08 0.1 0.15 0.2; do
    printf '[PlayListFiles]\n0=%s\nthis is no setting\n' "$M/a.wav" >"$E2E_CONF"
    "$bin" >"$E2E_DIR/out.log" 2>&1 &
    pid=$!
    sleep "$delay"
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    [ -f "$E2E_CONF" ] || fail "SIGTERM after $delay s left no store: $(ls "$XDG_CONFIG_HOME/Ondavia")"
    rm -f "$XDG_CONFIG_HOME"/Ondavia/Ondavia.conf.damaged-*
done
# kill -9 once the start has set the damaged store aside: what it read is stored anew.
printf '[PlayListFiles]\n0=%s\nthis is no setting\n' "$M/a.wav" >"$E2E_CONF"
e2e_start "$bin" # the damaged store is set aside before the window shows
e2e_await_stored PlayListFiles 0 "$M/a.wav" || fail "the recovered store was not written: $(ls "$XDG_CONFIG_HOME/Ondavia")"
kill_hard
cli_expect_list "$M/a.wav"
rm -f "$XDG_CONFIG_HOME"/Ondavia/Ondavia.conf.damaged-*

echo "== 1000 SIGTERMs"
store
e2e_start "$bin"
xdotool windowactivate --sync "$E2E_WIN" key Delete
for _ in $(seq 1000); do
    kill -TERM "$E2E_PID" 2>/dev/null || break
done
e2e_wait_exit
cli_expect_list "$M/b.wav"
e2e_start "$bin" # the lock was let go
cli_stop

echo "== a hand-over whose list count is 0xFFFFFFFF"
store
e2e_start "$bin"
peak() { awk '/^VmPeak:/ { print $2 }' "/proc/$E2E_PID/status"; } # in KiB
before=$(peak)
python3 - "$XDG_RUNTIME_DIR/ondavia.socket" <<'PY'
import socket, struct, sys, time
# 0x10000000 strings would take 6 GB, 0xFFFFFFFF about 100 GB; none is sent.
for count in (0xFFFFFFFF, 0x10000000):
    body = struct.pack(">qI", int(time.clock_gettime(time.CLOCK_MONOTONIC) * 1000) + 10000, count)
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(sys.argv[1])
    s.sendall(struct.pack(">II", 0x4F445631, len(body)) + body)
    s.settimeout(5)
    assert s.recv(16) == b"", "the request was answered"
PY
kill -0 "$E2E_PID" 2>/dev/null || fail "the program ended: $(cat "$E2E_DIR/out.log")"
# Nothing was made for the counts: not even address space.
[ $(($(peak) - before)) -lt $((1024 * 1024)) ] || fail "the request took $((($(peak) - before) / 1024)) MiB of address space"
"$bin" "$M/c.wav" >/dev/null 2>&1 || fail "the next hand-over failed"
cli_await_caption "\"$M/c.wav\" - Ondavia"
cli_stop

# held_start READS_THAT_PASS: starts the program on held.wav, whose reads
# after the first READS_THAT_PASS never return; another start's file is
# taken meanwhile, so the window answers.
held_start() {
    store
    write_wav "$M/held.wav" 60
    HOLD_READ_PATH=$M/held.wav HOLD_READ_AFTER=$1 LD_PRELOAD=$holdread e2e_start "$bin" "$M/held.wav"
    "$bin" "$M/c.wav" >/dev/null 2>&1 || fail "the window did not take a file while held.wav opened"
    cli_await_caption "\"$M/c.wav\" - Ondavia"
}

# held_end: SIGTERM ends the program within ten seconds, the session saved.
held_end() {
    kill -TERM "$E2E_PID"
    e2e_wait_exit "$1: the end waited for the held read"
    cli_expect_list "$M/held.wav" "$M/c.wav"
}

# The shim is preloaded before the program's libraries, which a sanitizer's
# runtime refuses (it must come first, and preloaded ahead of the shim the
# window still does not come): the held reads are tried in the plain build.
if ldd "$bin" | grep -q 'lib[at]san'; then
    echo "e2e_nothinglost passed (the held reads are left to the build without sanitizers)"
    exit 0
fi

echo "== a file whose reads never return: the first look into it"
held_start 0
held_end "the first read held"

echo "== a file whose reads never return: the engine's open"
held_start 1 # the look into its first bytes passes; the engine's reads are held
held_end "the engine's read held"
e2e_start "$bin" # the lock was let go
cli_stop
echo "e2e_nothinglost passed"
