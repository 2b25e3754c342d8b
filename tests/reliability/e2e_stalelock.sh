#!/usr/bin/env bash
# A running instance killed with SIGKILL leaves its lock behind; the next
# start takes it over at once, and a third start still sees that one running.
# A lock that was left empty is taken over as well.
set -euo pipefail
. "$(dirname "$0")/../e2e/e2elib.sh"
bin=$1
e2e_setup

# A lock file left empty (its instance was killed while writing it) and a
# minute old is taken over too.
touch -d '1 minute ago' "$XDG_RUNTIME_DIR/ondavia.lock"
e2e_start "$bin"
kill -KILL "$E2E_PID"
wait "$E2E_PID" 2>/dev/null || true
E2E_PID=
[ -e "$XDG_RUNTIME_DIR/ondavia.lock" ] || fail "the killed instance left no lock (is the test still valid?)"

started=$(date +%s%N)
"$bin" >"$E2E_DIR/out2.log" 2>&1 &
E2E_PID=$!
e2e_find_window "$E2E_PID" >/dev/null ||
    fail "no window after the stale lock; output: $(cat "$E2E_DIR/out2.log")"
ms=$(( ($(date +%s%N) - started) / 1000000 ))
echo "started over the stale lock in $ms ms"
[ "$ms" -lt 5000 ] || fail "the start waited $ms ms on the stale lock"

# The lock is held again, also once it is older than a stale unreadable lock
# may be (five seconds; aged here rather than waited for): another start ends
# at once, showing nothing.
touch -d '1 minute ago' "$XDG_RUNTIME_DIR/ondavia.lock"
timeout 20 "$bin" >"$E2E_DIR/out3.log" 2>&1 || fail "the third start failed or hung"
[ "$(xdotool search --onlyvisible --name 'Ondavia' | wc -l)" = 1 ] || fail "a second window appeared"
echo "e2e_stalelock passed"
