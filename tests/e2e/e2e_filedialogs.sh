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

e2e_start "$bin"
cli_await_player

# Open file: the typed path plays; a name with a quote and a semicolon stays a name.
cli_dialog ctrl+o 'Open file'
cli_answer "$DIALOG" "$M/it's; b.wav" Return
cli_await_playing "file://$M/it's;%20b.wav"
cli_await_caption "\"$M/it's; b.wav\" - Ondavia"

# Add file lists the file and leaves the playing one playing.
cli_dialog ctrl+a "Add file to Ondavia's playlist"
cli_answer "$DIALOG" "$M/c.wav" Return
sleep 0.5
cli_await_playing "file://$M/it's;%20b.wav"

# Escape closes the dialog and nothing changes.
cli_dialog ctrl+o 'Open file'
cli_answer "$DIALOG" "" Escape
sleep 0.5
cli_await_playing "file://$M/it's;%20b.wav"
cli_stop
cli_expect_list "$M/a.wav" "$M/it's; b.wav" "$M/c.wav"
echo "e2e_filedialogs passed"
