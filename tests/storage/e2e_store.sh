#!/usr/bin/env bash
# The settings store through the real program (under Xvfb with a window
# manager), each case started, closed with SIGTERM, its exit status and the
# file read back:
#  - a damaged store is moved aside whole, the user is told where (stderr),
#    the start reads what it can and the exit saves a whole store; the next
#    start tells nothing;
#  - the temporary files killed saves left beside the store are removed by
#    the start, a running save's (locked) file and the user's copies
#    (Ondavia.conf.MyCopy, beside a saved list too) are not;
#  - the store swapped for a pipe or a link to /dev/zero while the program
#    runs: the exit is prompt and normal and leaves it alone;
#  - a disk too full for the new store (a tmpfs of 64 KiB, as root): the old
#    store stays whole;
#  - relative lines of a playlist given at the start are relative to its folder;
#    lines whose bytes are not UTF-8 and a line too long to be a path are left
#    out, told on stderr and in a message, and the other lines are kept; a
#    path after blanks is stored without them;
#  - SIGTERM or SIGHUP right after Save playlist: the end waits for the save,
#    which is in place whole;
set -euo pipefail
. "$(dirname "$0")/../e2e/e2elib.sh"
bin=$1
e2e_setup

good='[PlayListFiles]
0=/music/one.wav
1=/music/two.wav

[PlayMode]
PlayMode=Shuffle

[Sound]
Mute=On
'

# e2e_term: asks the program to end (as a logout does) and waits; sets STATUS.
e2e_term() {
    kill -TERM "$E2E_PID"
    await_end TERM
}

# await_end SIGNAL: waits for the end the signal asked for; sets STATUS.
await_end() {
    local waited=0
    while kill -0 "$E2E_PID" 2>/dev/null; do
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt 100 ] || fail "the program did not end within 10 s of SIG$1"
    done
    set +e
    wait "$E2E_PID"
    STATUS=$?
    set -e
    E2E_PID=
}

echo "== a damaged store"
printf '%s' "$good" | sed 's/^PlayMode=Shuffle$/PlayMode Shuffle/' >"$E2E_CONF"
cp "$E2E_CONF" "$E2E_DIR/damaged"
e2e_start "$bin"
e2e_term
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
aside=$(ls "$XDG_CONFIG_HOME/Ondavia/" | grep '^Ondavia\.conf\.damaged-' || true)
[ "$(echo "$aside" | wc -w)" = 1 ] || fail "no single damaged copy: $(ls "$XDG_CONFIG_HOME/Ondavia/")"
cmp -s "$XDG_CONFIG_HOME/Ondavia/$aside" "$E2E_DIR/damaged" || fail "the damaged copy is not the file byte for byte"
grep -q "damaged.*$aside" "$E2E_DIR/out.log" || fail "the user was not told where the file is: $(cat "$E2E_DIR/out.log")"
[ "$(conf_value PlayListFiles 1)" = /music/two.wav ] || fail "the list was not saved: $(cat "$E2E_CONF")"
[ "$(conf_value Sound Mute)" = On ] || fail "mute was not kept"
[ "$(conf_value View Compact)" = 0 ] || fail "the exit did not save as usual"
e2e_start "$bin"
e2e_term
[ "$STATUS" = 0 ] || fail "exit status $STATUS at the next start"
! grep -q damaged "$E2E_DIR/out.log" || fail "the next start told again: $(cat "$E2E_DIR/out.log")"

echo "== what killed saves left"
printf '%s' "$good" >"$E2E_CONF"
dir=$XDG_CONFIG_HOME/Ondavia
for name in Ondavia.conf.saving-Ab12Cd Ondavia.conf.saving-running Ondavia.conf.backup Ondavia.conf.MyCopy Ondavia.conf.BackUp; do
    echo partial >"$dir/$name"
    touch -d '1 hour ago' "$dir/$name"
done
exec 7<"$dir/Ondavia.conf.saving-running"
flock -x 7 # a save that runs holds its file
e2e_start "$bin"
e2e_term
exec 7<&-
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
[ ! -e "$dir/Ondavia.conf.saving-Ab12Cd" ] || fail "a killed save's file is left"
[ -e "$dir/Ondavia.conf.saving-running" ] || fail "a running save's file was removed"
for copy in backup MyCopy BackUp; do
    [ "$(cat "$dir/Ondavia.conf.$copy" 2>/dev/null)" = partial ] || fail "the user's copy Ondavia.conf.$copy was removed"
done
rm -f "$dir"/Ondavia.conf.saving-running "$dir"/Ondavia.conf.backup "$dir"/Ondavia.conf.MyCopy "$dir"/Ondavia.conf.BackUp "$dir"/Ondavia.conf.damaged-*

for swap in fifo zero; do
    echo "== the store swapped for a $swap while running"
    printf '%s' "$good" >"$E2E_CONF"
    e2e_start "$bin"
    rm "$E2E_CONF"
    if [ "$swap" = fifo ]; then mkfifo "$E2E_CONF"; else ln -s /dev/zero "$E2E_CONF"; fi
    start=$(date +%s%N)
    e2e_term
    ms=$((($(date +%s%N) - start) / 1000000))
    echo "exit took $ms ms, status $STATUS"
    [ "$STATUS" = 0 ] || fail "exit status $STATUS"
    [ "$ms" -lt 5000 ] || fail "the exit took $ms ms"
    if [ "$swap" = fifo ]; then [ -p "$E2E_CONF" ] || fail "the pipe was replaced"; else [ -L "$E2E_CONF" ] || fail "the link was replaced"; fi
    grep -q "not saved" "$E2E_DIR/out.log" || fail "the user was not told the settings are not saved"
    rm -f "$E2E_CONF"
done

echo "== relative lines of a playlist given at the start"
mkdir -p "$E2E_DIR/lists/sub" "$E2E_DIR/elsewhere"
printf 'a.wav\r\nsub/b.wav\r\n../c.wav\r\n/abs/d.wav\r\n' >"$E2E_DIR/lists/party.odv"
printf '%s' "$good" >"$E2E_CONF"
cd "$E2E_DIR/elsewhere"
e2e_start "$bin" "$E2E_DIR/lists/party.odv"
cd - >/dev/null
e2e_term
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
[ "$(conf_value PlayListFiles 0)" = "$E2E_DIR/lists/a.wav" ] || fail "entry 0: $(conf_value PlayListFiles 0)"
[ "$(conf_value PlayListFiles 1)" = "$E2E_DIR/lists/sub/b.wav" ] || fail "entry 1: $(conf_value PlayListFiles 1)"
[ "$(conf_value PlayListFiles 2)" = "$E2E_DIR/c.wav" ] || fail "entry 2: $(conf_value PlayListFiles 2)"
[ "$(conf_value PlayListFiles 3)" = /abs/d.wav ] || fail "entry 3: $(conf_value PlayListFiles 3)"

echo "== lines of a playlist given at the start: not UTF-8, too long, blanks before a path"
touch "$E2E_DIR/lists/blank.wav"
{
    printf '/music/caf\xc3\xa9.wav\r\n/music/caf\xe9.wav\r\n/music/ok.wav\r\nrel\xff.wav\r\n'
    printf '/%040000d\r\n' 0 # a line too long to be a path
    printf '  %s\r\n' "$E2E_DIR/lists/blank.wav"
} >"$E2E_DIR/lists/mixed.odv"
printf '%s' "$good" >"$E2E_CONF"
e2e_start "$bin" "$E2E_DIR/lists/mixed.odv"
# await_messages N: waits up to ten seconds until the program shows N message boxes.
await_messages() {
    for _ in $(seq 100); do
        local n=0
        for w in $(e2e_windows); do
            xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG && n=$((n + 1))
        done
        [ "$n" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
await_messages 1 || fail "no message told the lines left out"
grep -q 'ondavia: 2 entries of the playlist ".*/lists/mixed.odv" were left out' "$E2E_DIR/out.log" ||
    fail "stderr did not tell the lines left out: $(cat "$E2E_DIR/out.log")"
grep -q '1 line of the playlist ".*/lists/mixed.odv" was left out: it is damaged' "$E2E_DIR/out.log" ||
    fail "stderr did not tell the line too long: $(cat "$E2E_DIR/out.log")"
xdotool key Return # the user closes the message
await_messages 0 || fail "the message did not close"
e2e_term
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
[ "$(conf_value PlayListFiles 0)" = $'/music/caf\xc3\xa9.wav' ] || fail "entry 0: $(conf_value PlayListFiles 0)"
[ "$(conf_value PlayListFiles 1)" = /music/ok.wav ] || fail "entry 1: $(conf_value PlayListFiles 1)"
[ "$(conf_value PlayListFiles 2)" = "$E2E_DIR/lists/blank.wav" ] || fail "entry 2: $(conf_value PlayListFiles 2)"
[ -z "$(conf_value PlayListFiles 3)" ] || fail "a line left out was stored: $(conf_value PlayListFiles 3)"

echo "== the end waits for a playlist save made just before it"
export ONDAVIA_QT_FILE_DIALOG=1 # a dialog the keys below can fill in
for signal in TERM HUP; do
    {
        echo '[PlayListFiles]'
        awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "%d=/home/user/Music/Some Artist/Album %06d/Track %07d of the album.flac\n", i, i / 10, i }'
    } >"$E2E_CONF"
    saved=$E2E_DIR/saved.odv
    rm -f "$saved"
    echo mine >"$saved.MyCopy" # the user's copy beside the list
    # A first run completes the store, so the exit after the save has
    # nothing of its own to write and would end before a save left running.
    e2e_start "$bin"
    e2e_term
    e2e_start "$bin"
    xdotool windowactivate --sync "$E2E_WIN" key ctrl+s
    await_messages 1 || fail "the save dialog did not open"
    xdotool type "$saved"
    shown=$(e2e_count_windows)
    xdotool key Return
    for _ in $(seq 1000); do
        [ "$(e2e_count_windows)" -lt "$shown" ] && break
        sleep 0.01
    done
    kill -"$signal" "$E2E_PID" # as soon as the dialog has gone: the save is still running
    await_end "$signal"
    [ "$STATUS" = 0 ] || fail "SIG$signal: exit status $STATUS"
    [ -f "$saved" ] || fail "SIG$signal: the playlist saved just before the end is not there: $(cat "$E2E_DIR/out.log")"
    [ "$(wc -l <"$saved")" = 1000000 ] || fail "SIG$signal: the saved playlist holds $(wc -l <"$saved") lines"
    left=$(ls -A "$E2E_DIR" | grep saving- || true)
    [ -z "$left" ] || fail "SIG$signal: left beside the playlist: $left"
    [ "$(cat "$saved.MyCopy" 2>/dev/null)" = mine ] || fail "SIG$signal: the save removed the user's copy beside the list"
done
unset ONDAVIA_QT_FILE_DIALOG

echo "== a disk too full for the new store"
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
    unshare -m bash -s "$bin" "$E2E_DIR" <<'INNER' || fail "the full disk case failed"
set -euo pipefail
. "$(dirname "$0")/../e2e/e2elib.sh" 2>/dev/null || true
bin=$1
dir=$2/config/Ondavia
mount --make-rprivate /
mount -t tmpfs -o size=64k tmpfs "$dir"
{
    echo '[PlayListFiles]'
    for i in $(seq 0 899); do echo "$i=/music/album $((i / 10))/track $i.wav"; done
} >"$dir/Ondavia.conf"
cp "$dir/Ondavia.conf" "$2/old.conf"
size=$(stat -c %s "$dir/Ondavia.conf")
# Some 20 KiB stay free: less than the new store (it adds the window's size and view).
head -c $((64 * 1024 - 20 * 1024 - (size + 4095) / 4096 * 4096)) /dev/zero >"$dir/filler"
"$bin" >"$2/full.log" 2>&1 &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name Ondavia >/dev/null
sleep 1
kill -TERM "$pid"
set +e; wait "$pid"; status=$?; set -e
[ "$status" = 0 ] || { echo "exit status $status" >&2; exit 1; }
cmp -s "$dir/Ondavia.conf" "$2/old.conf" || { echo "the store changed: $(stat -c %s "$dir/Ondavia.conf") bytes" >&2; exit 1; }
left=$(ls -A "$dir" | grep -v -e '^Ondavia.conf$' -e '^filler$' || true)
[ -z "$left" ] || { echo "left beside the store: $left" >&2; exit 1; }
grep -q "No space left" "$2/full.log" || { echo "not told: $(cat "$2/full.log")" >&2; exit 1; }
umount "$dir"
INNER
else
    echo "skipped: mounting a small file system needs root"
fi
echo "e2e_store passed"
