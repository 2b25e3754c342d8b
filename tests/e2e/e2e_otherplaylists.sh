#!/usr/bin/env bash
# Other players' playlists through the real program: an .m3u on the command
# line is loaded as the list (its damaged line told in the window and on
# stderr), a .pls handed over by a second start replaces the list, an .xspf
# taken through Qt's own Load playlist dialog replaces it, a dragged .m3u8 is
# appended where it is dropped, and Save playlist under a .m3u8 name writes a
# file that mpv plays as the same files. The stored list at each exit holds
# what was loaded.
# Usage: e2e_otherplaylists.sh PROGRAM DRAGSOURCE
set -euo pipefail
. "$(dirname "$0")/../cli/clilib.sh"
bin=$1
dragsource=$2
e2e_setup
trap cli_cleanup EXIT
cli_bus

M=$E2E_DIR/music
mkdir -p "$M/sub" "$E2E_DIR/other"
for name in a.wav 'b c.wav' sub/d.wav e.wav; do
    write_wav "$M/$name" 30
done
# Made on Windows: CR LF, a byte-order mark, a relative path with "\", a
# file:// URL, a title with commas, a nested playlist and a damaged line.
printf '\xef\xbb\xbf#EXTM3U\r\n#EXTINF:30,Alpha, the first\r\na.wav\r\nfile://%s/b%%20c.wav\r\nsub\\d.wav\r\nother.pls\r\n\x01\x02\r\n' \
    "$M" >"$M/list.m3u"
printf '[playlist]\nNumberOfEntries=2\nFile2=sub/d.wav\nFile1=e.wav\nTitle1=Echo\n' >"$M/radio.pls"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<playlist version="1" xmlns="http://xspf.org/ns/0/"><trackList>
<track><location>b%%20c.wav</location><title>Bee</title></track>
<track><location>file://%s/a.wav</location></track>
</trackList></playlist>\n' "$M" >"$M/mix.xspf"
printf '#EXTM3U\n%s\n' "$M/e.wav" >"$M/dropped.m3u8"

# ondavia list.m3u: the list is the playlist's entries; what was left out is told.
cd "$E2E_DIR/other"
e2e_start "$bin" ../music/list.m3u
cd "$E2E_DIR"
cli_await_player
# The message may have come up first: the main window is the one no other window owns.
for id in $(e2e_windows); do
    xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state' &&
        ! xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && E2E_WIN=$id
done
cli_close_message "$E2E_WIN"
grep -q "1 line of the playlist \"$M/list.m3u\" was left out: it is damaged" "$E2E_DIR/out.log" ||
    fail "the damaged line was not told: $(cat "$E2E_DIR/out.log")"
grep -q "1 entry of the playlist \"$M/list.m3u\" was left out: it is a playlist itself" "$E2E_DIR/out.log" ||
    fail "the nested playlist was not told: $(cat "$E2E_DIR/out.log")"

# A second start handing over a .pls: it replaces the list.
(cd "$E2E_DIR/other" && timeout 30 "$bin" ../music/radio.pls) || fail "the second start failed"
sleep 1
cli_stop
cli_expect_list "$M/e.wav" "$M/sub/d.wav"

# Load playlist through the dialog takes an .xspf in place of the list;
# then a dragged .m3u8 is appended.
e2e_start "$bin"
cli_dialog ctrl+l "Load Ondavia's playlist"
cli_answer "$DIALOG" "$M/mix.xspf" Return
sleep 0.5
cli_drag "$dragsource" "$M/dropped.m3u8"

# Save playlist under a .m3u8 name writes that file as extended M3U8.
cli_dialog ctrl+s "Save Ondavia's playlist"
cli_answer "$DIALOG" "$E2E_DIR/saved.m3u8" Return
for _ in $(seq 50); do
    [ -s "$E2E_DIR/saved.m3u8" ] && break
    sleep 0.1
done
cli_stop
cli_expect_list "$M/b c.wav" "$M/a.wav" "$M/e.wav"
expected=$(printf '#EXTM3U\n#EXTINF:-1,Bee\n%s\n%s\n%s' "$M/b c.wav" "$M/a.wav" "$M/e.wav")
[ "$(cat "$E2E_DIR/saved.m3u8")" = "$expected" ] || fail "saved.m3u8 holds:
$(cat "$E2E_DIR/saved.m3u8")"
[ ! -e "$E2E_DIR/saved.m3u8.odv" ] || fail "the save added .odv to the name"

# mpv plays the saved list as the same files, in order.
played=$(mpv --no-config --playlist="$E2E_DIR/saved.m3u8" --frames=0 --vo=null --ao=null 2>&1 |
    sed -n 's/^Playing: //p')
[ "$played" = "$(printf '%s\n' "$M/b c.wav" "$M/a.wav" "$M/e.wav")" ] || fail "mpv played:
$played"
echo "e2e_otherplaylists passed"
