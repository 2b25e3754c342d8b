#!/usr/bin/env bash
# Runs a command as a client of a private headless Weston compositor, with
# Qt's Wayland platform. Usage: run-weston.sh --gl|--pixman command [args...]
# --gl: Weston composes with OpenGL (Mesa's software EGL); --pixman: with its
# CPU renderer, so no client can share GL buffers with it.
# The command sees WAYLAND_DISPLAY and a private XDG_RUNTIME_DIR; Weston runs
# with --debug, so `weston-screenshooter` (run in ONDAVIA_SHOTS, a folder made
# here) grabs what the compositor shows. The desktop is one flat colour, with
# no panel and no animations, so a picture holds only what clients drew.
set -u
case "${1:-}" in
--gl) renderer=--use-gl ;;
--pixman) renderer=--use-pixman ;;
*) echo "usage: run-weston.sh --gl|--pixman command [args...]" >&2; exit 2 ;;
esac
shift

dir=$(mktemp -d)
export XDG_RUNTIME_DIR=$dir/runtime ONDAVIA_SHOTS=$dir/shots
mkdir -p "$XDG_RUNTIME_DIR" "$ONDAVIA_SHOTS" && chmod 700 "$XDG_RUNTIME_DIR"
cat >"$dir/weston.ini" <<'EOF'
[core]
idle-time=0

[shell]
background-color=0xff406080
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF

socket=ondavia-$$
weston --backend=headless-backend.so "$renderer" --width=1280 --height=1024 --socket="$socket" \
    --config="$dir/weston.ini" --debug --log="$dir/weston.log" >/dev/null 2>&1 &
weston=$!
for _ in $(seq 200); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "$weston" 2>/dev/null || break
    sleep 0.05
done
if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
    echo "run-weston: Weston did not start" >&2; cat "$dir/weston.log" >&2
    kill "$weston" 2>/dev/null; rm -rf "$dir"; exit 1
fi

# An absolute path: it still leads to the compositor when a test points
# XDG_RUNTIME_DIR elsewhere.
export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$socket QT_QPA_PLATFORM=wayland
unset DISPLAY
"$@"
rc=$?
kill "$weston" 2>/dev/null
wait "$weston" 2>/dev/null
rm -rf "$dir"
exit $rc
