#!/usr/bin/env bash
# Open file and Add file through Qt's own file dialog in the real program:
# the key opens the dialog (found by its exact title), a path is typed into
# it and Enter takes it. Open file plays the file (read back through the media
# controls on a private session bus), Add file lists it, Escape changes
# nothing; the stored list at exit holds what was taken.
set -euo pipefail
. "$(dirname "$0")/../cli/clilib.sh"
bin=$1
e2e_setup
trap cli_cleanup EXIT
cli_bus

M=$E2E_DIR/music
mkdir -p "$M"
write_wav "$M/a.wav" 60
write_wav "$M/it's; b.wav" 60
write_wav "$M/c.wav" 60
printf '[PlayListFiles]\n0=%s\n' "$M/a.wav" >"$E2E_CONF"

# dialog KEY TITLE: presses the key on the window and sets DIALOG to the
# program's window of exactly that title.
dialog() {
    local id
    xdotool windowactivate --sync "$E2E_WIN" key "$1"
    for _ in $(seq 100); do
        for id in $(e2e_windows); do
            [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$2" ] && DIALOG=$id && return 0
        done
        sleep 0.1
    done
    fail "no dialog titled \"$2\" appeared; the program's windows: $(for w in $(e2e_windows); do xdotool getwindowname "$w"; done)"
}

# answer DIALOG TEXT KEY: types TEXT into the focused dialog, presses KEY,
# then waits for the dialog to go.
answer() {
    xdotool windowactivate --sync "$1"
    sleep 0.3
    [ -z "$2" ] || xdotool type --delay 20 "$2"
    sleep 0.3
    xdotool key "$3"
    for _ in $(seq 100); do
        e2e_windows | grep -qx "$1" || return 0
        sleep 0.1
    done
    fail "the dialog did not close"
}

cli_start "$bin"
cli_await_player

# Open file: the typed path plays; a name with a quote and a semicolon stays a name.
dialog ctrl+o 'Open file'
answer "$DIALOG" "$M/it's; b.wav" Return
cli_await_playing "file://$M/it's;%20b.wav"
cli_await_caption "\"$M/it's; b.wav\" - Ondavia"

# Add file lists the file and leaves the playing one playing.
dialog ctrl+a "Add file to Ondavia's playlist"
answer "$DIALOG" "$M/c.wav" Return
sleep 0.5
cli_await_playing "file://$M/it's;%20b.wav"

# Escape closes the dialog and nothing changes.
dialog ctrl+o 'Open file'
answer "$DIALOG" "" Escape
sleep 0.5
cli_await_playing "file://$M/it's;%20b.wav"
cli_stop
cli_expect_list "$M/a.wav" "$M/it's; b.wav" "$M/c.wav"
echo "e2e_filedialogs passed"
