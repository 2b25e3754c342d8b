# Shared steps of the end-to-end scripts: a private settings store (and
# state folder), starting
# the program, finding its window and reading its outer geometry.

e2e_setup() {
    E2E_DIR=$(mktemp -d)
    export XDG_CONFIG_HOME=$E2E_DIR/config XDG_RUNTIME_DIR=$E2E_DIR/runtime XDG_STATE_HOME=$E2E_DIR/state
    mkdir -p "$XDG_CONFIG_HOME/Ondavia" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    E2E_CONF=$XDG_CONFIG_HOME/Ondavia/Ondavia.conf
    trap e2e_cleanup EXIT
}

e2e_cleanup() {
    [ -n "${E2E_PID:-}" ] && kill "$E2E_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$E2E_DIR"
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# e2e_find_window PID: prints the first visible Ondavia window of the
# process, waiting up to twenty seconds for it; fails when none appears. A
# search fails when a window goes away while it runs (BadWindow): it is asked
# again rather than waited on with --sync.
e2e_find_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --pid "$1" --name 'Ondavia' 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# e2e_start BINARY [ARG]: starts the program and waits for its main window.
e2e_start() {
    "$@" >"$E2E_DIR/out.log" 2>&1 &
    E2E_PID=$!
    E2E_WIN=$(e2e_find_window "$E2E_PID") ||
        fail "no window appeared; program output: $(cat "$E2E_DIR/out.log")"
    sleep 1 # let the window manager frame it and the program settle
}

# The program's visible windows: its main window, and any menu or message it shows.
e2e_windows() { xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | sort -u; }
e2e_count_windows() { e2e_windows | wc -l; }

# e2e_await_windows N: waits up to ten seconds until the program shows N windows.
e2e_await_windows() {
    for _ in $(seq 100); do
        [ "$(e2e_count_windows)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# e2e_await_new_window BEFORE: waits up to ten seconds for a window that is not
# in BEFORE, a list from e2e_windows.
e2e_await_new_window() {
    for _ in $(seq 100); do
        [ -n "$(comm -13 <(echo "$1") <(e2e_windows))" ] && return 0
        sleep 0.1
    done
    return 1
}

# Outer geometry (frame included) as "X Y W H".
e2e_client_geometry() { # sets X Y WIDTH HEIGHT of the client area, in root coordinates
    local info
    info=$(xwininfo -id "$E2E_WIN")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

e2e_outer_geometry() {
    e2e_client_geometry
    local extents
    extents=$(xprop -id "$E2E_WIN" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    echo "$((X - l)) $((Y - t)) $((WIDTH + l + r)) $((HEIGHT + t + b))"
}

# e2e_click_client X Y: clicks at a point of the window's client area.
e2e_click_client() {
    e2e_client_geometry
    xdotool mousemove "$((X + $1))" "$((Y + $2))" click 1
}

e2e_wait_exit() {
    for _ in $(seq 100); do
        kill -0 "$E2E_PID" 2>/dev/null || { E2E_PID=; return 0; }
        sleep 0.1
    done
    fail "the program did not exit"
}

conf_value() { # conf_value SECTION KEY
    awk -v s="[$1]" -v k="$2" '$0==s{on=1;next} /^\[/{on=0} on && index($0,k"=")==1{print substr($0,length(k)+2)}' "$E2E_CONF"
}
