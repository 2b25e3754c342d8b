#!/usr/bin/env bash
# Runs a command under a private Xvfb server, optionally with a window manager
# so that windows get real frames. Usage: run-xvfb.sh [--wm] command [args...]
set -u
wm=0
if [ "${1:-}" = "--wm" ]; then wm=1; shift; fi

dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp +extension GLX 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.05
done
if [ ! -s "$dir/display" ]; then
    echo "run-xvfb: Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2
    kill "$xvfb" 2>/dev/null; rm -rf "$dir"; exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
wmpid=""
if [ "$wm" = 1 ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    wmpid=$!
    sleep 0.5
fi
"$@"
rc=$?
[ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null
kill "$xvfb" 2>/dev/null
wait 2>/dev/null
rm -rf "$dir"
exit $rc
