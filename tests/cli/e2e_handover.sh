#!/usr/bin/env bash
# A second start while Ondavia runs, through the real programs on a private
# session bus: it hands its files (named relative to its own folder) to the
# running window, which appends them and plays the first, and ends at once with
# status 0, without a display and without ever showing itself on the bus. A
# start without files brings the window to the front and says so; a sole
# playlist is loaded in place of the list, as Open file loads one; one that
# cannot be read is told in the window and on the second start's stderr. A
# running window that does not answer is said on stderr, and the file is not
# opened behind the second start's back. A fresh lock file left empty or
# unreadable does not keep a start from running.
set -euo pipefail
. "$(dirname "$0")/clilib.sh"
bin=$1
e2e_setup
trap cli_cleanup EXIT
cli_bus

M=$E2E_DIR/music
mkdir -p "$M" "$E2E_DIR/other"
for name in a b c d; do
    write_wav "$M/$name.wav" 60
done
printf '%s\n' "$M/c.wav" "$M/a.wav" >"$M/list.odv"

# second ARGS...: runs another start from the other folder; sets rc, err, ms.
second() {
    local started
    started=$(date +%s%N)
    set +e
    (cd "$E2E_DIR/other" && timeout 30 "$@" >"$E2E_DIR/second.out" 2>"$E2E_DIR/second.err")
    rc=$?
    set -e
    ms=$((($(date +%s%N) - started) / 1000000))
    err=$(grep -v '^QStandardPaths' "$E2E_DIR/second.err" || true)
}

# A lock file just left empty (its instance was killed while writing it).
: >"$XDG_RUNTIME_DIR/ondavia.lock"
cd "$M"
e2e_start "$bin" a.wav
cd "$E2E_DIR"
cli_await_player
cli_await_playing "file://$M/a.wav"

# Options are not handed over.
second "$bin" --version
[ "$rc" = 0 ] && grep -q '^Ondavia [0-9]' "$E2E_DIR/second.out" || fail "--version while running: rc $rc, $(cat "$E2E_DIR/second.out") $err"

# Two files, from another folder and without a display.
second env -u DISPLAY "$bin" ../music/b.wav ../music/c.wav
echo "the second start took $ms ms"
[ "$rc" = 0 ] || fail "the second start exited with $rc: $err"
[ -z "$err" ] || fail "the second start said: $err"
[ "$ms" -lt 5000 ] || fail "the second start took $ms ms"
cli_await_caption "\"$M/b.wav\" - Ondavia"
cli_await_playing "file://$M/b.wav"

# No files: the window comes to the front, and the start says why it ends.
second "$bin"
[ "$rc" = 0 ] || fail "a start without files exited with $rc: $err"
grep -q "Ondavia is already running (process $E2E_PID); its window was brought to the front" <<<"$err" ||
    fail "a start without files said: $err"

# A window that does not answer: the start says so on stderr and ends with 1,
# and the window does not open the file later.
kill -STOP "$E2E_PID"
second "$bin" ../music/d.wav
kill -CONT "$E2E_PID"
echo "against a stopped window: $ms ms"
[ "$rc" = 1 ] || fail "against a stopped window the start exited with $rc"
grep -q "already running (process $E2E_PID), but it did not take this start's files (it did not answer within 10 seconds); \"$M/d.wav\" was not opened" <<<"$err" ||
    fail "against a stopped window the start said: $err"
sleep 1
cli_await_playing "file://$M/b.wav"
cli_stop
cli_expect_list "$M/a.wav" "$M/b.wav" "$M/c.wav"

# A lock file just left unreadable.
printf 'not a lock\n' >"$XDG_RUNTIME_DIR/ondavia.lock"
e2e_start "$bin" ../music/a.wav
cli_await_player
# A sole playlist is loaded in place of the list.
second "$bin" ../music/list.odv
[ "$rc" = 0 ] && [ -z "$err" ] || fail "handing over a playlist: rc $rc, $err"
# One that cannot be read: said in the window and on stderr.
before=$(e2e_windows)
second "$bin" ../music/gone.odv
[ "$rc" = 1 ] || fail "handing over an unreadable playlist: rc $rc"
grep -q "The playlist \"$M/gone.odv\" could not be read" <<<"$err" || fail "the unreadable playlist was told as: $err"
cli_close_message "$before"

# A start while the window quits is not lost: handed over before the window
# closed (and saved with the list), or, once it has closed, run by itself.
first=$E2E_PID
kill -TERM "$first"
(cd "$M" && exec "$bin" d.wav) >"$E2E_DIR/third.log" 2>&1 &
third=$!
E2E_PID=$first
e2e_wait_exit
for _ in $(seq 150); do
    kill -0 "$third" 2>/dev/null || break
    [ -n "$(xdotool search --onlyvisible --pid "$third" 2>/dev/null)" ] && break
    sleep 0.1
done
if kill -0 "$third" 2>/dev/null; then
    echo "the start during the quit ran by itself"
    E2E_PID=$third
    E2E_WIN=$(xdotool search --onlyvisible --pid "$third" --name 'd.wav - Ondavia' | head -n1) ||
        fail "the start during the quit shows: $(cat "$E2E_DIR/third.log")"
    cli_stop
    cli_expect_list "$M/d.wav"
else
    wait "$third" || fail "the start during the quit failed: $(cat "$E2E_DIR/third.log")"
    echo "the start during the quit was handed over"
    cli_expect_list "$M/c.wav" "$M/a.wav" "$M/d.wav"
fi

# On the bus, only the window's own name ever came.
names=$(cli_names_seen)
[ "$names" = org.mpris.MediaPlayer2.ondavia ] || fail "names seen on the bus: $names"
echo "e2e_handover passed"
