#!/usr/bin/env bash
# The window at Qt's scale factors 1, 1.5 and 2 under a window manager, which
# draws its frame in the screen's own pixels: the transport row rests as near
# the client area's bottom at every scale (the band under it is as many of
# the window's pixels), read from screenshots of the real window.
# Usage: e2e_scales.sh PROGRAM WRITEMEDIA
set -euo pipefail
. "$(dirname "$0")/e2elib.sh"
bin=$1
writemedia=$2
e2e_setup
film=$E2E_DIR/film.y4m
"$writemedia" video "$film" 30

# band SCALE: the rows of window background under the Play button, in the
# window's own pixels (the screen's divided by the scale).
band() {
    rm -f "$E2E_CONF"
    QT_SCALE_FACTOR=$1 e2e_start "$bin" "$film"
    e2e_client_geometry
    local shot=$E2E_DIR/scale-$1.png
    import -window root "$shot"
    [ -n "${ONDAVIA_SCALE_SHOTS:-}" ] && cp "$shot" "$ONDAVIA_SCALE_SHOTS/"
    # The column through the second transport button, from the client
    # area's bottom up to the first pixel that is not the background.
    local x=$((X + WIDTH * 3 / 14))
    local background rows=0 pixel
    background=$(convert "$shot" -crop "1x1+$x+$((Y + HEIGHT - 1))" -format '%[hex:p{0,0}]' info:)
    for ((y = Y + HEIGHT - 1; y > Y; y--)); do
        pixel=$(convert "$shot" -crop "1x1+$x+$y" -format '%[hex:p{0,0}]' info:)
        [ "$pixel" = "$background" ] || break
        rows=$((rows + 1))
    done
    kill "$E2E_PID"
    wait "$E2E_PID" 2>/dev/null || true
    E2E_PID=
    awk -v r="$rows" -v s="$1" 'BEGIN { printf "%.1f\n", r / s }'
}

one=$(band 1)
for scale in 1.5 2; do
    at=$(band "$scale")
    echo "band under the buttons: $one at a scale of 1, $at at $scale"
    awk -v a="$at" -v b="$one" 'BEGIN { exit !(a - b <= 2 && b - a <= 2) }' ||
        fail "at a scale of $scale the band under the buttons is $at pixels of the window, at 1 it is $one"
done
