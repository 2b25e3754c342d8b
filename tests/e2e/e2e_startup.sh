#!/usr/bin/env bash
# Start with a stored list of three files and a stored geometry: the window
# appears at that outer size and position; File → Exit rewrites the store.
set -euo pipefail
. "$(dirname "$0")/e2elib.sh"
bin=$1
e2e_setup

cat >"$E2E_CONF" <<'CONF'
[PlayListFiles]
0=/music/a.mp3
1=/music/b.wav
2=/music/c.avi

[Size]
W=9000
H=6000
Left=1500
Top=750
CONF

e2e_start "$bin"
read -r x y w h < <(e2e_outer_geometry)
echo "outer geometry: $x $y $w $h"
[ "$w" = 600 ] && [ "$h" = 400 ] || fail "outer size ${w}x$h, expected 600x400"
[ "$x" = 100 ] && [ "$y" = 50 ] || fail "outer position $x,$y, expected 100,50"

# Write something else into the list section, so the exit must rewrite it.
sed -i 's|^1=/music/b.wav|1=/changed|' "$E2E_CONF"

# File label (left top of the client area), then the Exit item by its access key.
before=$(e2e_windows)
e2e_click_client 6 6
e2e_await_new_window "$before" || fail "the File menu did not open"
xdotool key x
e2e_wait_exit

[ "$(conf_value PlayListFiles 0)" = /music/a.mp3 ] || fail "entry 0 not saved"
[ "$(conf_value PlayListFiles 1)" = /music/b.wav ] || fail "entry 1 not saved: $(cat "$E2E_CONF")"
[ "$(conf_value PlayListFiles 2)" = /music/c.avi ] || fail "entry 2 not saved"
[ "$(conf_value Size W)" = 9000 ] || fail "W is $(conf_value Size W)"
[ "$(conf_value Size H)" = 6000 ] || fail "H is $(conf_value Size H)"
[ "$(conf_value Size Left)" = 1500 ] || fail "Left is $(conf_value Size Left)"
[ "$(conf_value Size Top)" = 750 ] || fail "Top is $(conf_value Size Top)"
[ "$(conf_value View Compact)" = 0 ] || fail "Compact is $(conf_value View Compact)"
echo "e2e_startup passed"
