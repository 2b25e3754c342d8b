# Steps the command-line and hand-over tests share, on top of the end-to-end
# library: media files written here, a private session bus, waiting for the
# program's caption, and reading what a run left in the store.
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2elib.sh"

le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }

# write_wav PATH SECONDS: a silent mono 16-bit WAV file at 8000 Hz.
write_wav() {
    local data=$((16000 * $2))
    {
        printf "RIFF$(le32 $((36 + data)))WAVEfmt "
        printf "$(le32 16)\\x01\\x00\\x01\\x00$(le32 8000)$(le32 16000)\\x02\\x00\\x10\\x00data$(le32 "$data")"
        head -c "$data" /dev/zero
    } >"$1"
}

# cli_bus: a private session bus for the rest of the script, and a monitor
# recording which names come and go on it (in $E2E_DIR/names.log).
cli_bus() {
    dbus-daemon --session --nofork --nopidfile --print-address=1 >"$E2E_DIR/bus" 2>/dev/null &
    CLI_BUS_PID=$!
    for _ in $(seq 100); do
        [ -s "$E2E_DIR/bus" ] && break
        sleep 0.05
    done
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_DIR/bus")
    [ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "no private session bus"
    export DBUS_SESSION_BUS_ADDRESS
    cli_monitor "$E2E_DIR/names.log" "type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged'"
    CLI_MONITOR_PID=$CLI_MONITORED
}

# cli_monitor LOG RULE...: records the bus's messages matching RULE in LOG,
# and returns once the monitor records (its pid in $CLI_MONITORED). Ready
# once it sees names come and go: each call of dbus-send is a connection of
# its own.
cli_monitor() {
    local log=$1
    shift
    dbus-monitor --address "$DBUS_SESSION_BUS_ADDRESS" "$@" \
        "type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged'" >"$log" 2>&1 &
    CLI_MONITORED=$!
    for _ in $(seq 100); do
        dbus-send --bus="$DBUS_SESSION_BUS_ADDRESS" --type=method_call --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.GetId 2>/dev/null
        grep -q 'member=NameOwnerChanged' "$log" && return 0
        sleep 0.05
    done
    fail "the bus monitor did not start"
}

cli_cleanup() {
    [ -n "${CLI_MONITOR_PID:-}" ] && kill "$CLI_MONITOR_PID" 2>/dev/null
    [ -n "${CLI_BUS_PID:-}" ] && kill "$CLI_BUS_PID" 2>/dev/null
    e2e_cleanup
}

# The names the bus gave out since cli_bus, other than connections' own.
cli_names_seen() { grep -A1 'member=NameOwnerChanged' "$E2E_DIR/names.log" | sed -n 's/^ *string "\([^:][^"]*\)".*/\1/p' | sort -u; }

# The caption of the started program's main window.
cli_caption() { xdotool getwindowname "$E2E_WIN"; }

# cli_await_caption TEXT: waits up to ten seconds for the main window's caption.
cli_await_caption() {
    for _ in $(seq 100); do
        [ "$(cli_caption)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the caption is \"$(cli_caption)\", expected \"$1\""
}

# cli_await_player: the window's media controls are on the private bus.
cli_await_player() {
    for _ in $(seq 100); do
        playerctl -l 2>/dev/null | grep -qx ondavia && return 0
        sleep 0.1
    done
    fail "the window's media controls did not come on the bus"
}

# cli_await_status STATUS: the media controls report Playing, Paused or Stopped.
cli_await_status() {
    for _ in $(seq 50); do
        [ "$(playerctl -p ondavia status 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the status is \"$(playerctl -p ondavia status 2>&1)\", expected $1"
}

# cli_await_playing URL: the media controls report that file playing.
cli_await_playing() {
    for _ in $(seq 100); do
        [ "$(playerctl -p ondavia metadata xesam:url 2>/dev/null)" = "$1" ] &&
            [ "$(playerctl -p ondavia status 2>/dev/null)" = Playing ] && return 0
        sleep 0.1
    done
    fail "not playing $1: $(playerctl -p ondavia metadata xesam:url 2>&1), $(playerctl -p ondavia status 2>&1)"
}

# cli_close_message BEFORE: waits for a message box that is not in BEFORE (a
# list from e2e_windows) and closes it with Enter.
cli_close_message() {
    local box=
    for _ in $(seq 100); do
        for id in $(comm -13 <(echo "$1") <(e2e_windows)); do
            xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "window id" && box=$id
        done
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no message appeared"
    xdotool windowactivate --sync "$box" key Return
    e2e_await_windows "$(echo "$1" | wc -l)" || fail "the message did not close"
}

# cli_stop: ends the started program as a logout does and waits for it.
cli_stop() {
    kill -TERM "$E2E_PID"
    e2e_wait_exit
}

# The stored playlist, one path a line (QSettings' quoting undone: the quotes
# around a value holding ";" or ",", and the escaped '"').
cli_stored_list() {
    awk '$0=="[PlayListFiles]"{on=1;next} /^\[/{on=0} on && /^[0-9]+=/{sub(/^[0-9]+=/,""); if (/^".*"$/) $0=substr($0,2,length($0)-2); gsub(/\\"/,"\""); print}' "$E2E_CONF"
}

# cli_store_list PATH...: a store holding these paths as its playlist, and
# nothing else.
cli_store_list() {
    local i=0 path
    {
        echo "[PlayListFiles]"
        for path in "$@"; do
            echo "$i=$path"
            i=$((i + 1))
        done
    } >"$E2E_CONF"
}

# cli_expect_list PATH...: the stored playlist is exactly these paths.
cli_expect_list() {
    local expected
    expected=$(printf '%s\n' "$@")
    [ "$(cli_stored_list)" = "$expected" ] || fail "stored list:
$(cli_stored_list)
expected:
$expected"
}

# cli_dialog KEY TITLE: presses the key on the window and sets DIALOG to the
# program's window of exactly that title.
cli_dialog() {
    local id
    xdotool windowactivate --sync "$E2E_WIN" key "$1"
    for _ in $(seq 100); do
        for id in $(e2e_windows); do
            [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$2" ] && DIALOG=$id && return 0
        done
        sleep 0.1
    done
    fail "no dialog titled \"$2\" appeared; the program's windows: $(for w in $(e2e_windows); do xdotool getwindowname "$w"; done)"
}

# cli_answer DIALOG TEXT KEY: types TEXT into the focused dialog, presses KEY,
# then waits for the dialog to go.
cli_answer() {
    xdotool windowactivate --sync "$1"
    [ -z "$2" ] || xdotool type --delay 20 "$2"
    sleep 0.3
    xdotool key "$3"
    for _ in $(seq 100); do
        e2e_windows | grep -qx "$1" || return 0
        sleep 0.1
    done
    fail "the dialog did not close"
}

# cli_drag DRAGSOURCE PATH...: drags the files from the drag source onto the
# window's list over XDND with the real pointer (press in the source, move
# over the list in steps, each a motion XDND answers, release there) and
# waits for the drag to end. The source's answer is in $E2E_DIR/drag.out.
cli_drag() {
    local dragsource=$1 source_win= drag_pid list_x list_y
    shift
    e2e_client_geometry
    list_x=$((X + WIDTH * 85 / 100)) list_y=$((Y + HEIGHT / 3))
    "$dragsource" "$@" >"$E2E_DIR/drag.out" 2>"$E2E_DIR/drag.err" &
    drag_pid=$!
    for _ in $(seq 100); do
        source_win=$(xdotool search --onlyvisible --pid "$drag_pid" --name 'Drag source' 2>/dev/null | head -n1) || true
        [ -n "$source_win" ] && break
        sleep 0.1
    done
    [ -n "$source_win" ] || fail "the drag source did not show its window: $(cat "$E2E_DIR/drag.err")"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$source_win")"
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
}
