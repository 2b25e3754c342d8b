#!/usr/bin/env bash
# The everyday commands through the real program, with real keys on its
# focused window (the list holding the focus): continuing where a file was
# left (the positions file after each exit, Ctrl+R after a restart), speed,
# chapters, fine and long seeks, the A-B loop, screenshots, mute and full
# screen. What they did is read back through the media controls (playerctl
# and dbus-send on a private session bus), the files they wrote and the
# window manager. The media are FFmpeg's: a Matroska film of 1:30 with two
# chapters from a metadata file, and a red-over-blue H.264 video.
# Usage: e2e_everyday.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/../cli/clilib.sh"
bin=$1
e2e_setup
trap cli_cleanup EXIT
cli_bus

# The pictures folder the desktop names (as xdg-user-dir reads it).
mkdir -p "$E2E_DIR/pictures"
echo "XDG_PICTURES_DIR=\"$E2E_DIR/pictures\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"
positions=$XDG_STATE_HOME/Ondavia/positions

film=$E2E_DIR/film.mkv
printf ';FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=45000\ntitle=Opening\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=45000\nEND=90000\ntitle=Second part\n' \
    >"$E2E_DIR/chapters.txt"
ffmpeg -nostdin -loglevel error -f lavfi -i color=c=black:s=64x48:r=10:d=90 -f lavfi -i anullsrc=r=8000:cl=mono \
    -i "$E2E_DIR/chapters.txt" -map 0:v -map 1:a -map_chapters 2 -t 90 -c:v libx264 -preset ultrafast -c:a pcm_s16le \
    "$film"
redblue=$E2E_DIR/redblue.mkv
ffmpeg -nostdin -loglevel error -f lavfi -i color=c=red:s=96x32:r=10:d=20 -f lavfi -i color=c=blue:s=96x32:r=10:d=20 \
    -filter_complex '[0:v][1:v]vstack,format=yuv420p' -c:v libx264 -preset ultrafast "$redblue"

position() { playerctl -p ondavia position 2>/dev/null; }
press() { xdotool key --delay 150 "$@"; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !(a != "" && a - b < d && b - a < d) }'; }

# await_position SECONDS [WITHIN]: the position comes within WITHIN (a quarter second) of it.
await_position() {
    local at=
    for _ in $(seq 50); do
        at=$(position)
        near "$at" "$1" "${2:-0.25}" && return 0
        sleep 0.1
    done
    fail "the position is \"$at\", expected $1"
}

mpris() { # mpris METHOD ARG...: a call to the player's properties on the bus
    dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.ondavia /org/mpris/MediaPlayer2 \
        "org.freedesktop.DBus.Properties.$1" "${@:2}"
}
rate() { mpris Get string:org.mpris.MediaPlayer2.Player string:Rate | awk '/double/ { print $3 }'; }
set_rate() { mpris Set string:org.mpris.MediaPlayer2.Player string:Rate "variant:double:$1" >/dev/null; }
await_rate() {
    for _ in $(seq 30); do
        near "$(rate)" "$1" 0.01 && return 0
        sleep 0.1
    done
    fail "the rate is $(rate), expected $1"
}
fullscreen() { mpris Get string:org.mpris.MediaPlayer2 string:Fullscreen | awk '/boolean/ { print $3 }'; }
wm_fullscreen() { xprop -id "$E2E_WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
await_fullscreen() { # await_fullscreen true|false: the window manager and MPRIS say so
    for _ in $(seq 50); do
        if [ "$(fullscreen)" = "$1" ]; then
            if [ "$1" = true ] && wm_fullscreen; then return 0; fi
            if [ "$1" = false ] && ! wm_fullscreen; then return 0; fi
        fi
        sleep 0.1
    done
    fail "full screen is $(fullscreen), expected $1"
}

# start FILE: the program plays FILE, its list holding the focus; paused.
start() {
    e2e_start "$bin" "$1"
    cli_await_player
    cli_await_playing "file://$1"
    xdotool windowactivate --sync "$E2E_WIN"
    e2e_client_geometry
    e2e_click_client $((WIDTH * 85 / 100)) 24
    press space
    cli_await_status Paused
}

# leave_at SECONDS: the film is left there and the program ends, as at a logout.
leave_at() {
    playerctl -p ondavia position "$1"
    await_position "$1"
    cli_stop
}

# kept: the seconds the positions file holds for the film, "" when none.
kept() { [ -f "$positions" ] && awk -F'\t' -v p="$film" '$4 == p { print $1 }' "$positions" || true; }

# --- Continue where I left off
start "$film"
leave_at 20
[ "$(kept)" = 20.000 ] || fail "the film left at 0:20 is kept as \"$(kept)\""
start "$film"
near "$(position)" 0 3 || fail "the film plays from its start, at $(position)"
cli_monitor "$E2E_DIR/seeked.log" "type='signal',member='Seeked'"
monitor=$CLI_MONITORED
press ctrl+r
await_position 20 0.5
for _ in $(seq 30); do
    grep -q 'int64 20000000' "$E2E_DIR/seeked.log" && break
    sleep 0.1
done
kill "$monitor"
grep -q 'int64 20000000' "$E2E_DIR/seeked.log" || fail "no Seeked to 0:20 on the bus: $(cat "$E2E_DIR/seeked.log")"
echo "a film left at 0:20 of 1:30 is offered after a restart; Ctrl+R lands at $(position), told by Seeked"
leave_at 5
[ -z "$(kept)" ] || fail "left at 0:05, the film is kept at $(kept)"
start "$film"
press ctrl+r
sleep 1
near "$(position)" 0 3 || fail "a film left at 0:05 was continued, at $(position)"
leave_at 88
[ -z "$(kept)" ] || fail "left at 1:28, the film is kept at $(kept)"
echo "a film left at 0:05 or at 1:28 is not kept, and Ctrl+R does nothing"
start "$film"
leave_at 30
[ "$(kept)" = 30.000 ] || fail "the film left at 0:30 is kept as \"$(kept)\""
touch -d '2020-01-01 00:00' "$film"
start "$film"
press ctrl+r
sleep 1
near "$(position)" 0 3 || fail "a film changed on disk was continued, at $(position)"
echo "a film changed on disk is not offered"

# --- Seeks, chapters, speed, the A-B loop (paused where the position is read)
playerctl -p ondavia position 10
await_position 10
press shift+Right shift+Right shift+Left
await_position 11
press ctrl+Right
await_position 71
press ctrl+Left ctrl+Left
await_position 0
echo "Shift+Left/Right step 1 s, Ctrl+Left/Right 1 min"
press ctrl+Next
await_position 45
press ctrl+Next
await_position 45
press ctrl+Prior
await_position 0
echo "Ctrl+PgDn/PgUp go to the next and previous chapter"
press bracketright bracketright bracketright
await_rate 1.331
press bracketleft
await_rate 1.21
press BackSpace
await_rate 1.0
set_rate 2.0
await_rate 2.0
set_rate 5.0
await_rate 4.0
echo "speed: ] three times 1.331, [ 1.21, Backspace 1, the bus sets 2 and 5 is held to 4"
set_rate 1.0
playerctl -p ondavia position 30
await_position 30
press l
playerctl -p ondavia position 32
await_position 32
press l space
cli_await_status Playing
sleep 4
at=$(position)
awk -v a="$at" 'BEGIN { exit !(a >= 29.9 && a <= 32.6) }' || fail "the A-B loop 0:30-0:32 let the film get to $at"
press l
sleep 3
awk -v a="$(position)" 'BEGIN { exit !(a > 32.6) }' || fail "the film did not play on past the cleared loop"
echo "l sets A, then B (the film loops between), then clears"

# --- Mute and full screen
press m
press f
await_fullscreen true
press f
await_fullscreen false
mpris Set string:org.mpris.MediaPlayer2 string:Fullscreen variant:boolean:true >/dev/null
await_fullscreen true
mpris Set string:org.mpris.MediaPlayer2 string:Fullscreen variant:boolean:false >/dev/null
await_fullscreen false
echo "f and the media controls' Fullscreen switch full screen"
cli_stop
[ "$(conf_value Sound Mute)" = On ] || fail "m did not mute as the button does: Mute=$(conf_value Sound Mute)"
echo "m mutes, saved as the mute button saves it"

# --- Screenshots of the frame shown, at the video's own size, never over another
start "$redblue"
playerctl -p ondavia position 3
await_position 3
press s s
shots=$E2E_DIR/pictures/Ondavia
for _ in $(seq 100); do
    [ "$(find "$shots" -name '*.png' 2>/dev/null | wc -l)" = 2 ] && break
    sleep 0.1
done
[ -f "$shots/redblue.mkv 00-00-03.png" ] && [ -f "$shots/redblue.mkv 00-00-03 (2).png" ] ||
    fail "the screenshots are: $(ls "$shots" 2>&1)"
shot=$shots/redblue.mkv\ 00-00-03.png
[ "$(identify -format '%wx%h' "$shot")" = 96x64 ] || fail "the screenshot is $(identify -format '%wx%h' "$shot")"
pixel() { convert "$shot" -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" -crop "1x1+$1+$2" info:; }
read -r r g b <<<"$(pixel 48 12)"
[ "$r" -gt 200 ] && [ "$g" -lt 60 ] && [ "$b" -lt 60 ] || fail "the top half is $r $g $b, not red"
read -r r g b <<<"$(pixel 48 52)"
[ "$b" -gt 200 ] && [ "$r" -lt 60 ] && [ "$g" -lt 60 ] || fail "the bottom half is $r $g $b, not blue"
echo "s saves the frame as a 96x64 PNG, red above blue, and a second one beside it"
cli_stop
echo "e2e_everyday passed"
