#!/usr/bin/env bash
# The volume through the real program on a private session bus: the keys and
# the wheel over the video step it by 5 %, playerctl reads and sets it, the
# playlist keeps its digits, and the level is back at the next start.
set -euo pipefail
. "$(dirname "$0")/../cli/clilib.sh"
bin=$1
e2e_setup
trap cli_cleanup EXIT
cli_bus

write_wav "$E2E_DIR/a.wav" 60
printf '[PlayListFiles]\n0=%s\n[Sound]\nVolume=50\n' "$E2E_DIR/a.wav" >"$E2E_CONF"

# expect_volume LEVEL: playerctl reads it within a few seconds.
expect_volume() {
    local got=
    for _ in $(seq 50); do
        got=$(playerctl -p ondavia volume 2>/dev/null || true)
        [ "$got" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the volume reads \"$got\", expected $1"
}

e2e_start "$bin"
cli_await_player
expect_volume 0.500000

# With the playlist holding the focus "/" and "*" step, and "9" is the list's.
xdotool windowactivate --sync "$E2E_WIN"
eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
xdotool mousemove $((X + WIDTH * 85 / 100)) $((Y + HEIGHT / 3)) click 1
xdotool key --window "$E2E_WIN" asterisk asterisk
expect_volume 0.600000
xdotool key --window "$E2E_WIN" slash
expect_volume 0.550000
# "9" is the list's: the keys arrive in order, so had it stepped either way,
# the steps after it would never read 0.50 and then 0.55.
xdotool key --window "$E2E_WIN" 9 slash
expect_volume 0.500000
xdotool key --window "$E2E_WIN" asterisk
expect_volume 0.550000

# Elsewhere (Tab to the next control) "0" and "9" step too.
xdotool key --window "$E2E_WIN" Tab 0 0 9
expect_volume 0.600000

# The wheel over the video: a notch is a step.
xdotool mousemove $((X + WIDTH / 4)) $((Y + 30))
xdotool click 4 click 4 click 4
expect_volume 0.750000
xdotool click 5
expect_volume 0.700000
# ... and over the mute button, the last of the seven under the video (which
# takes 3.5/4.5 of the width; the row's middle is 690 twips, 46 pixels, above
# the bottom), which stays unmuted.
xdotool mousemove $((X + WIDTH * 35 * 13 / (45 * 14))) $((Y + HEIGHT - 46)) click 5 click 5
expect_volume 0.600000
[ "$(conf_value Sound Mute)" != On ] || fail "the wheel muted"

# playerctl sets it; held to 0-1.
playerctl -p ondavia volume 0.2
expect_volume 0.200000
playerctl -p ondavia volume 1.5
expect_volume 1.000000
playerctl -p ondavia volume 0.3
expect_volume 0.300000
cli_stop
[ "$(conf_value Sound Volume)" = 30 ] || fail "stored volume: $(conf_value Sound Volume)"

# The next start plays at the saved level.
e2e_start "$bin"
cli_await_player
expect_volume 0.300000
cli_stop
echo "e2e_volume passed"
