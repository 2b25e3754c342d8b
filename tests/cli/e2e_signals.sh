#!/usr/bin/env bash
# A hangup (the terminal closed, a logout) ends the real program as SIGTERM
# and SIGINT do: the window closes the normal way and the store is written.
# Started to ignore hangups (nohup), it goes on running.
set -euo pipefail
. "$(dirname "$0")/clilib.sh"
bin=$1
e2e_setup
trap cli_cleanup EXIT

M=$E2E_DIR/music
mkdir -p "$M"
cli_store_list "$M/a.wav" "$M/b.wav" "$M/c.wav"

for signal in HUP TERM INT; do
    e2e_start "$bin"
    # Something else in the store, so only a save at exit brings the list back.
    sed -i "s|^1=.*|1=/changed|" "$E2E_CONF"
    kill -"$signal" "$E2E_PID"
    e2e_wait_exit
    cli_expect_list "$M/a.wav" "$M/b.wav" "$M/c.wav"
    [ -n "$(conf_value Size W)" ] || fail "SIG$signal: the window's size was not saved"
    echo "SIG$signal saved the store"
done

# nohup: hangups stay ignored.
e2e_start bash -c 'trap "" HUP; exec "$0"' "$bin"
kill -HUP "$E2E_PID"
sleep 1
kill -0 "$E2E_PID" 2>/dev/null || fail "a hangup ended a program started to ignore hangups"
sed -i "s|^1=.*|1=/changed|" "$E2E_CONF"
cli_stop
cli_expect_list "$M/a.wav" "$M/b.wav" "$M/c.wav"
echo "e2e_signals passed"
