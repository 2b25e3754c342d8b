#!/usr/bin/env bash
# Quitting while the window is minimised, through the real program under a
# window manager: ended by SIGTERM (as at a logout) and closed by the window
# manager (as a taskbar's Close does), the session's playlist, mute, play
# mode and view are saved as at any exit, and the geometry stored before the
# run, which a minimised window cannot tell, is put back over what the run's
# own saves stored.
set -euo pipefail
. "$(dirname "$0")/../cli/clilib.sh"
bin=$1
e2e_setup
trap cli_cleanup EXIT

M=$E2E_DIR/music
mkdir -p "$M"
for name in a b c; do
    write_wav "$M/$name.wav" 60
done
# Twips that are no whole number of pixels: a geometry written back from the
# window would differ from them.
store() {
    cat >"$E2E_CONF" <<CONF
[PlayListFiles]
0=$M/a.wav
1=$M/b.wav

[Size]
W=9007
H=6011
Left=1503
Top=752

[Sound]
Mute=Off

[PlayMode]
PlayMode=Not Checked

[View]
Compact=0
CONF
}

# minimise: the window manager iconifies the window, as its button does.
minimise() {
    xdotool windowminimize --sync "$E2E_WIN"
    for _ in $(seq 50); do
        xprop -id "$E2E_WIN" WM_STATE | grep -q 'Iconic' && return 0
        sleep 0.1
    done
    fail "the window was not minimised: $(xprop -id "$E2E_WIN" WM_STATE)"
}

# edit_session: mute (the last button under the video), Shuffle (the last
# item of the Play menu), then the compact view (View, C).
edit_session() {
    xdotool windowactivate --sync "$E2E_WIN"
    eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")" # the spot e2e_volume.sh clicks the mute button at
    xdotool mousemove $((X + WIDTH * 35 * 13 / (45 * 14))) $((Y + HEIGHT - 46)) click 1
    local before
    before=$(e2e_windows)
    xdotool key --window "$E2E_WIN" alt+p
    e2e_await_new_window "$before" || fail "the Play menu did not open"
    xdotool key Up Return
    e2e_await_windows "$(echo "$before" | wc -l)" || fail "the Play menu did not close"
    xdotool key --window "$E2E_WIN" alt+v
    e2e_await_new_window "$before" || fail "the View menu did not open"
    xdotool key c
    e2e_await_windows "$(echo "$before" | wc -l)" || fail "the View menu did not close"
    # The run saves the session itself soon after a change, the compact
    # view's size with it; a minimised exit puts the stored geometry back.
    e2e_await_stored Size Wcompact "?" || fail "the compact view was not saved during the run: $(cat "$E2E_CONF")"
}

expect_saved() { # expect_saved HOW
    cli_expect_list "$M/c.wav" # the file given replaced the stored list
    local key value
    for key in "Sound Mute On" "PlayMode PlayMode Shuffle" "View Compact 1" \
        "Size W 9007" "Size H 6011" "Size Left 1503" "Size Top 752"; do
        read -r section name value <<<"$key"
        [ "$(conf_value "$section" "$name")" = "$value" ] ||
            fail "$1: [$section] $name is \"$(conf_value "$section" "$name")\", expected $value; the store:
$(cat "$E2E_CONF")"
    done
    [ -z "$(conf_value Size Wcompact)" ] || fail "$1: the compact size was written from a minimised window"
    echo "$1: saved as at any exit, the geometry kept"
}

# A logout: SIGTERM while minimised.
store
e2e_start "$bin" "$M/c.wav"
cli_await_caption "$M/c.wav - Ondavia"
edit_session
minimise
cli_stop
expect_saved SIGTERM

# The window manager's Close (a taskbar's menu) while minimised.
store
e2e_start "$bin" "$M/c.wav"
cli_await_caption "$M/c.wav - Ondavia"
edit_session
minimise
wmctrl -i -c "$E2E_WIN"
e2e_wait_exit
expect_saved "the window manager's Close"
echo "e2e_minimised passed"
