#!/usr/bin/env bash
# Runs a command as a desktop with a screen reader runs programs: on a private
# session bus with AT-SPI's accessibility bus, Qt's bridge to it switched on,
# and private runtime and settings folders. Run it under tests/run-xvfb.sh.
# Usage: atspi-session.sh command [args...]
set -u
dir=$(mktemp -d)
export XDG_RUNTIME_DIR=$dir/runtime XDG_CONFIG_HOME=$dir/config XDG_STATE_HOME=$dir/state
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

if ! dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$dir/address" 4>"$dir/pid"; then
    echo "atspi-session: the session bus did not start" >&2
    rm -rf "$dir"; exit 1
fi
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$dir/address")
# The launcher starts the accessibility bus and hands its address to both sides.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$dir/launcher.log" 2>&1 &
launcher=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

"$@"
rc=$?
# The accessibility bus and its registry end with the launcher and the session bus.
kill "$launcher" 2>/dev/null
kill "$(cat "$dir/pid")" 2>/dev/null
wait 2>/dev/null
[ "$rc" = 0 ] || { echo "--- at-spi-bus-launcher:" >&2; cat "$dir/launcher.log" >&2; }
rm -rf "$dir"
exit $rc
