#!/usr/bin/env bash
# Space, Left and Right on the focused real window, pressed on the keyboard:
# Space plays and pauses, Right and Left seek 5 s, with the list holding the
# focus and in full screen; a button with the focus keeps Space for itself.
# What they did is read back through the media controls (playerctl on a
# private session bus). Usage: e2e_playbackkeys.sh PROGRAM WRITEMEDIA
set -euo pipefail
. "$(dirname "$0")/../cli/clilib.sh"
bin=$1
writemedia=$2
e2e_setup
trap cli_cleanup EXIT
cli_bus

film=$E2E_DIR/film.y4m
"$writemedia" video "$film" 60

position() { playerctl -p ondavia position 2>/dev/null; }

# await_position SECONDS: the position comes within a quarter second of it.
await_position() {
    local at=
    for _ in $(seq 50); do
        at=$(position)
        awk -v a="$at" -v b="$1" 'BEGIN { d = a - b; exit !(a != "" && d < 0.25 && d > -0.25) }' && return 0
        sleep 0.1
    done
    fail "the position is \"$at\", expected $1"
}

# press KEY...: real key presses to the focused window.
press() { xdotool key --delay 150 "$@"; }

# The keys, paused so the position stands still: Right, Right, Left is +5 s.
seek_keys() {
    local from
    from=$(position)
    press Right Right Left
    await_position "$(awk -v a="$from" 'BEGIN { print a + 5 }')"
    press space
    cli_await_status Playing
    press space
    cli_await_status Paused
}

e2e_start "$bin" "$film"
cli_await_player
cli_await_playing "file://$film"

# The list holds the focus, as a click on its entry gives it.
xdotool windowactivate --sync "$E2E_WIN"
e2e_client_geometry
e2e_click_client $((WIDTH * 85 / 100)) 24
press space
cli_await_status Paused
seek_keys
echo "the keys act with the list holding the focus"

# Tab on to the Play button (past Play Previous): Space presses the button,
# which leaves the file playing, and does not pause it.
press space
cli_await_status Playing
press Tab Tab space
sleep 0.5
cli_await_status Playing
echo "a button with the focus keeps Space"

# Back to the list, paused, for full screen.
e2e_click_client $((WIDTH * 85 / 100)) 24
press space
cli_await_status Paused

# Full screen (Alt+Enter): the same keys.
press alt+Return
for _ in $(seq 50); do
    xprop -id "$E2E_WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && break
    sleep 0.1
done
xprop -id "$E2E_WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "the window did not go full screen"
sleep 0.5
seek_keys
echo "the keys act in full screen"

# With nothing selected (a click on the list below its one entry) Space still
# toggles: the file paused in full screen resumes, and so it does by the
# media controls' Play.
press Escape
for _ in $(seq 50); do
    xprop -id "$E2E_WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || break
    sleep 0.1
done
e2e_await_settled || fail "the window did not settle after full screen"
e2e_click_client $((WIDTH * 85 / 100)) $((HEIGHT / 2))
press space
cli_await_status Playing
press space
cli_await_status Paused
playerctl -p ondavia play
cli_await_status Playing
echo "Space and Play resume a paused file with nothing selected"
cli_stop
echo "e2e_playbackkeys passed"
