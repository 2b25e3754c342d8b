#!/usr/bin/env bash
# Load playlist on a file whose read does not return at once (a preloaded
# shim holds it, as a slow disk or network mount would), through the real
# program under a window manager and Qt's own file dialog:
#  - while the read is held, the window answers the window manager's ping;
#  - a Delete typed meanwhile does not touch the list being replaced: it
#    waits, and removes the first entry of the loaded list (the selected
#    one) once the load has ended;
#  - the store on disk, after a kill -9, holds that list;
#  - a SIGTERM while the read is still held ends the program all the same,
#    the list it had stored.
set -euo pipefail
. "$(dirname "$0")/../cli/clilib.sh"
bin=$1
holdread=$2
wmping=$3
e2e_setup
trap cli_cleanup EXIT

# The shim is preloaded before the program's libraries, which a sanitizer's
# runtime refuses: the held read is tried in the plain build.
if ldd "$bin" | grep -q 'lib[at]san'; then
    echo "e2e_heldload passed (the held read is left to the build without sanitizers)"
    exit 0
fi

M=$E2E_DIR/music
mkdir -p "$M"
for name in a b x y z; do
    write_wav "$M/$name.wav" 60
done
# Entries enough that the read of the whole file asks for more than the
# file dialog's look at its first bytes, which is not held.
rest=$(for i in $(seq 1000); do echo "$M/more/$i.wav"; done)
list=$E2E_DIR/new.odv
printf '%s\r\n' "$M/x.wav" "$M/y.wav" "$M/z.wav" $rest >"$list"
release=$E2E_DIR/release

# held_load: starts the program with the list's whole read held until
# $release exists, and loads the list through the dialog.
held_load() {
    printf '[PlayListFiles]\n0=%s\n1=%s\n' "$M/a.wav" "$M/b.wav" >"$E2E_CONF"
    HOLD_READ_PATH=$list HOLD_READ_FROM=$(stat -c %s "$list") HOLD_READ_UNTIL=$release LD_PRELOAD=$holdread \
        e2e_start "$bin"
    local before
    before=$(e2e_windows)
    cli_dialog ctrl+l "Load Ondavia's playlist"
    cli_answer "$DIALOG" "$list" Return
    e2e_await_windows "$(echo "$before" | wc -l)" || fail "the dialog's window stayed"
    sleep 0.5 # the read is held by now
    "$wmping" "$E2E_WIN" 2000 || fail "the window did not answer while the playlist was read"
}

echo "== a Delete typed while the list is read"
held_load
xdotool windowactivate --sync "$E2E_WIN" key Delete
sleep 0.5
cli_expect_list "$M/a.wav" "$M/b.wav" # nothing acted on the list being replaced
touch "$release"
e2e_await_stored PlayListFiles 0 "$M/y.wav" || fail "the loaded list, less its first entry, was not stored: $(cat "$E2E_CONF")"
e2e_await_stored PlayListFiles 1001 "$M/more/1000.wav" || fail "the loaded list was not stored: $(cat "$E2E_CONF")"
kill -KILL "$E2E_PID"
wait "$E2E_PID" 2>/dev/null || true
E2E_PID=
cli_expect_list "$M/y.wav" "$M/z.wav" $rest

echo "== SIGTERM while the list is read"
release=$E2E_DIR/never
held_load
kill -TERM "$E2E_PID"
e2e_wait_exit "the end waited for the held read"
cli_expect_list "$M/a.wav" "$M/b.wav"
echo "e2e_heldload passed"
