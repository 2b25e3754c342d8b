#!/usr/bin/env bash
# Takes a picture of the real window under Xvfb with a window manager, playing
# a generated video, for the README and the package (docs/screenshot.png).
# Usage: screenshot.sh [BINARY] [OUTPUT.png] [extra program arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/ondavia}
out=${2:-$root/docs/screenshot.png}
shift 2 || shift $# || true
bin=$(realpath "$bin")
out=$(realpath -m "$out")
# The title bar names the playing file's path: the files live in a folder
# that reads like a user's own, /home/user, on a file system of this
# program's own (a mount namespace), so nothing of this system is touched.
if [ -z "${ONDAVIA_SHOT_NS:-}" ]; then
    ns=(unshare --mount)
    [ "$(id -u)" -eq 0 ] || ns+=(--map-root-user)
    if "${ns[@]}" true 2>/dev/null; then
        ONDAVIA_SHOT_NS=1 exec "${ns[@]}" "$0" "$bin" "$out" "$@"
    fi
    echo "screenshot: no mount namespace here, so the title bar shows a temporary folder" >&2
    export ONDAVIA_SHOT_NS=0
fi
if [ -z "${DISPLAY:-}" ] || [ -z "${ONDAVIA_IN_XVFB:-}" ]; then
    ONDAVIA_IN_XVFB=1 exec "$root/tests/run-xvfb.sh" --wm "$0" "$bin" "$out" "$@"
fi

tmp=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"' EXIT
dir=$tmp
if [ "$ONDAVIA_SHOT_NS" = 1 ]; then
    # /home is hidden by the new file system until the picture is taken: the
    # program may be under it, so it is copied out first.
    cp "$bin" "$tmp/ondavia"
    bin=$tmp/ondavia
    mount -t tmpfs -o mode=755 ondavia-screenshot /home
    dir=/home/user
    mkdir -p "$dir/Videos"
fi
export XDG_CONFIG_HOME=$dir/.config XDG_RUNTIME_DIR=$tmp/runtime
mkdir -p "$XDG_CONFIG_HOME/Ondavia" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A 320×180 video, 10 s at 10 frames a second: a blue band over a teal one.
video=$dir/Videos/Ocean\ waves.y4m
w=320 h=180
band() { head -c "$1" /dev/zero | tr '\0' "$2"; }
{
    printf 'YUV4MPEG2 W%d H%d F10:1 Ip A1:1 C420jpeg\n' $w $h
    frame=$(mktemp)
    { band $((w * h / 2)) '\051'; band $((w * h / 2)) '\132'; \
      band $((w * h / 8)) '\300'; band $((w * h / 8)) '\160'; \
      band $((w * h / 8)) '\130'; band $((w * h / 8)) '\120'; } >"$frame"
    for _ in $(seq 100); do printf 'FRAME\n'; cat "$frame"; done
    rm -f "$frame"
} >"$video"

list=$XDG_CONFIG_HOME/Ondavia/Ondavia.conf
{
    echo '[PlayListFiles]'
    i=0
    for t in "Ocean waves.y4m" "Morning Raga.mp3" "Bossa for two.flac" "City lights.mkv" "Lullaby.ogg"; do
        echo "$i=$dir/Videos/$t"; i=$((i + 1))
    done
    printf '[Size]\nW=9600\nH=6600\nLeft=300\nTop=300\n'
} >"$list"

"$bin" "$@" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --pid $pid --name Ondavia | head -n1)
sleep 1
# Play the first entry: a double-click on it in the list (the list starts at
# seven ninths of the width, 250 twips from the top).
client=$(xwininfo -id "$win")
cx=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$client")
cy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$client")
cw=$(sed -n 's/^ *Width: *//p' <<<"$client")
xdotool mousemove $((cx + cw * 7 / 9 + 30)) $((cy + 24)) click --repeat 2 --delay 80 1
sleep 3
xdotool mousemove $((cx + 10)) $((cy + 100))
sleep 1
# The whole frame: the client area grown by the window manager's extents.
read -r l r t b < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ' | tr ',' ' ')
ch=$(sed -n 's/^ *Height: *//p' <<<"$client")
import -window root -crop "$((cw + l + r))x$((ch + t + b))+$((cx - l))+$((cy - t))" "$tmp/shot.png"
echo "title: $(xdotool getwindowname "$win")"
kill "$pid"
wait "$pid" 2>/dev/null || true
# The picture's folder may be under /home too.
[ "$ONDAVIA_SHOT_NS" != 1 ] || umount --lazy /home
mkdir -p "$(dirname "$out")"
cp "$tmp/shot.png" "$out"
echo "wrote $out"
