#!/usr/bin/env bash
# Files dragged from another program onto the real window's list, over XDND
# with the real pointer: the source offers Move and Copy with Move as its
# default, the drop is taken as a copy (the source keeps its file, which it
# would delete after a move), and the file is listed and stored at exit.
# Usage: e2e_drop.sh PROGRAM DRAGSOURCE
set -euo pipefail
. "$(dirname "$0")/../cli/clilib.sh"
bin=$1
dragsource=$2
e2e_setup
trap cli_cleanup EXIT

M=$E2E_DIR/music
mkdir -p "$M"
write_wav "$M/a.wav" 20
write_wav "$M/dragged.wav" 20
printf '[PlayListFiles]\n0=%s\n' "$M/a.wav" >"$E2E_CONF"

cli_start "$bin"
e2e_client_geometry
list_x=$((X + WIDTH * 85 / 100)) list_y=$((Y + HEIGHT / 3))

"$dragsource" "$M/dragged.wav" >"$E2E_DIR/drag.out" 2>"$E2E_DIR/drag.err" &
drag_pid=$!
source_win=
for _ in $(seq 100); do
    source_win=$(xdotool search --onlyvisible --pid "$drag_pid" --name 'Drag source' 2>/dev/null | head -n1) || true
    [ -n "$source_win" ] && break
    sleep 0.1
done
[ -n "$source_win" ] || fail "the drag source did not show its window: $(cat "$E2E_DIR/drag.err")"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$source_win")"

# Press in the source, move over the list in steps (each a motion XDND
# answers), release there.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) mousedown 1
sleep 0.3
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((X + (list_x - X) * step / 8)) $((Y + (list_y - Y) * step / 8))
    sleep 0.1
done
xdotool mousemove "$list_x" $((list_y + 2))
sleep 0.5
xdotool mouseup 1
for _ in $(seq 100); do
    kill -0 "$drag_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$drag_pid" 2>/dev/null && { kill "$drag_pid"; fail "the drag did not end"; }
wait "$drag_pid" || fail "the drag source failed: $(cat "$E2E_DIR/drag.err")"

[ "$(cat "$E2E_DIR/drag.out")" = copy ] || fail "the drop was answered \"$(cat "$E2E_DIR/drag.out")\", expected copy"
[ -f "$M/dragged.wav" ] || fail "the dragged file is gone from its source"
cli_stop
cli_expect_list "$M/a.wav" "$M/dragged.wav"
echo "e2e_drop passed"
