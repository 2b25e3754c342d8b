#!/usr/bin/env bash
# In full screen the position strip is hidden: a volume change and a file
# that fails to play put their text over the picture instead, for as long as
# the strip would show it. Read from screenshots of the real window, full
# screen under a window manager. Usage: e2e_fullscreennotices.sh PROGRAM WRITEMEDIA
set -euo pipefail
. "$(dirname "$0")/../cli/clilib.sh"
bin=$1
writemedia=$2
e2e_setup
trap cli_cleanup EXIT

film=$E2E_DIR/film.y4m
"$writemedia" video "$film" 60
broken=$E2E_DIR/broken.mkv
head -c 20000 /dev/urandom >"$broken"

# The text is white; the red-over-blue film and the black behind it are not.
# text_pixels: the white pixels in the screen's top left quarter, where the
# text goes.
text_pixels() {
    import -window root "$E2E_DIR/shot.png"
    convert "$E2E_DIR/shot.png" -crop 50%x50%+0+0 +repage -fill black +opaque white \
        -fill white -opaque white -format '%[fx:round(mean*w*h)]' info:
}

# await_text MORE|NONE WHAT: waits up to ten seconds for text to show, or to go.
await_text() {
    local n=0
    for _ in $(seq 50); do
        n=$(text_pixels)
        if [ "$1" = MORE ] && [ "$n" -gt 100 ]; then return 0; fi
        if [ "$1" = NONE ] && [ "$n" -eq 0 ]; then return 0; fi
        sleep 0.2
    done
    cp "$E2E_DIR/shot.png" "${TMPDIR:-/tmp}/e2e_fullscreennotices-failed.png"
    fail "$2 ($n white pixels; the screenshot is in ${TMPDIR:-/tmp}/e2e_fullscreennotices-failed.png)"
}

screen_width=$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x.*/\1/p')

e2e_start "$bin" "$film"
xdotool windowactivate --sync "$E2E_WIN"
xdotool key alt+Return
for _ in $(seq 100); do
    e2e_client_geometry
    [ "$WIDTH" = "$screen_width" ] && break
    sleep 0.1
done
[ "$WIDTH" = "$screen_width" ] || fail "the window did not go full screen ($WIDTH wide)"
await_text NONE "the film alone shows white"

xdotool key slash
await_text MORE "a volume change in full screen shows no text over the picture"
await_text NONE "the volume's text stays longer than its moment"
echo "the volume shows over the picture, for a moment"

# A file that fails, handed to the running window as a file manager would.
"$bin" "$broken" >/dev/null 2>&1 || true
await_text MORE "a file that fails in full screen shows no text"
e2e_client_geometry
[ "$WIDTH" = "$screen_width" ] || fail "the window left full screen"
grep -q "cannot play $broken" "$E2E_DIR/out.log" || fail "the failure was not told: $(cat "$E2E_DIR/out.log")"
echo "the failure shows over the picture"
