#!/usr/bin/env bash
# The end of the desktop session, as a session manager brings it: the real
# program under a window manager, registered with a session manager of the
# test's own (sessionmanager.cpp). An entry is removed and the session is
# ended at once, before the window's own delayed save of the list (half a
# second after a change) could reach the disk; the request to save
# (SaveYourself) is answered, and the program is killed (kill -9) the moment
# it says it is done. The list on disk is the one the user left.
set -euo pipefail
. "$(dirname "$0")/../cli/clilib.sh"
bin=$1
session_manager=$2
e2e_setup
sm_cleanup() {
    exec 3>&-
    [ -z "${SM_PID:-}" ] || kill "$SM_PID" 2>/dev/null || true
    cli_cleanup
}
trap sm_cleanup EXIT

M=$E2E_DIR/music
mkdir -p "$M"
for name in a b c; do
    write_wav "$M/$name.wav" 1
done
cli_store_list "$M/a.wav" "$M/b.wav" "$M/c.wav"

# await_said LINE: waits up to ten seconds for the session manager to say it.
await_said() {
    for _ in $(seq 100); do
        grep -qx -- "$1" "$E2E_DIR/sm.out" && return 0
        sleep 0.1
    done
    return 1
}

mkfifo "$E2E_DIR/sm.in"
"$session_manager" <"$E2E_DIR/sm.in" >"$E2E_DIR/sm.out" 2>&1 &
SM_PID=$!
exec 3>"$E2E_DIR/sm.in"
for _ in $(seq 100); do
    grep -q '^SESSION_MANAGER=' "$E2E_DIR/sm.out" && break
    sleep 0.05
done
SESSION_MANAGER=$(sed -n 's/^SESSION_MANAGER=//p' "$E2E_DIR/sm.out")
[ -n "$SESSION_MANAGER" ] || fail "the session manager did not start: $(cat "$E2E_DIR/sm.out")"
export SESSION_MANAGER

echo "== an entry removed, then the session ends"
e2e_start "$bin"
await_said registered || fail "the program did not register with the session manager: $(cat "$E2E_DIR/sm.out")"
xdotool windowactivate --sync "$E2E_WIN" key Delete # the first entry is selected at the start
sleep 0.1                                           # the key reaches the window before the session's request
[ "$(cli_stored_list)" != "$(printf '%s\n' "$M/b.wav" "$M/c.wav")" ] ||
    echo "note: the list reached the disk before the session ended; this run does not tell the save at the end"
echo "logout $E2E_PID" >&3
await_said "done 1" || fail "the program did not finish its save for the session: $(cat "$E2E_DIR/sm.out")"
wait "$E2E_PID" 2>/dev/null || true
E2E_PID=
cli_expect_list "$M/b.wav" "$M/c.wav"
echo "e2e_logout: passed"
