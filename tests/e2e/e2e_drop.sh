#!/usr/bin/env bash
# Files dragged from another program onto the real window's list, over XDND
# with the real pointer: the source offers Move and Copy with Move as its
# default, the drop is taken as a copy (the source keeps its file, which it
# would delete after a move), and the file is listed and stored at exit. A
# web address dragged as a link, and one dragged as text alone (from a
# browser), are listed as the addresses themselves.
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

e2e_start "$bin"
cli_drag "$dragsource" "$M/dragged.wav"

[ "$(cat "$E2E_DIR/drag.out")" = copy ] || fail "the drop was answered \"$(cat "$E2E_DIR/drag.out")\", expected copy"
[ -f "$M/dragged.wav" ] || fail "the dragged file is gone from its source"
cli_drag "$dragsource" "https://radio.example/live%20one.mp3"
cli_drag "$dragsource" --text "http://radio.example/stream?id=3"
cli_stop
cli_expect_list "$M/a.wav" "$M/dragged.wav" "https://radio.example/live%20one.mp3" "http://radio.example/stream?id=3"
echo "e2e_drop passed"
