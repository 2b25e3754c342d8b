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

# e2e_main_window PID: prints the program's main window if it shows one: the
# visible "Ondavia" window the window manager manages (it has a WM_STATE; the
# video area is a window of its own, and has none).
e2e_main_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$1" --name 'Ondavia' 2>/dev/null); do
        xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state' && { echo "$id"; return 0; }
    done
    return 1
}

# e2e_find_window PID: prints the process's main window, waiting up to twenty
# seconds for it; fails when none appears or the process ends first. A search
# fails when a window goes away while it runs (BadWindow): it is asked again
# rather than waited on with --sync.
e2e_find_window() {
    for _ in $(seq 200); do
        e2e_main_window "$1" && return 0
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# e2e_await_settled: waits up to ten seconds until the window manager has
# framed the main window (its frame extents are set) and the window has
# stopped moving and resizing (its outer geometry the same over three looks a
# tenth of a second apart), as a user finds it. (It need not be the active
# window: a message the program shows at its start is.)
e2e_await_settled() {
    local last="" now same=0
    for _ in $(seq 100); do
        if xprop -id "$E2E_WIN" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
            now=$(e2e_outer_geometry)
            if [ "$now" = "$last" ]; then
                same=$((same + 1))
                [ "$same" -ge 2 ] && return 0
            else
                same=0
            fi
            last=$now
        fi
        sleep 0.1
    done
    return 1
}

# e2e_start BINARY [ARG...]: starts the program and waits until its main
# window is shown, framed and still.
e2e_start() {
    "$@" >"$E2E_DIR/out.log" 2>&1 &
    E2E_PID=$!
    if ! E2E_WIN=$(e2e_find_window "$E2E_PID"); then
        kill -0 "$E2E_PID" 2>/dev/null || fail "the program ended at its start; output: $(cat "$E2E_DIR/out.log")"
        fail "no window appeared; program output: $(cat "$E2E_DIR/out.log")"
    fi
    e2e_await_settled || fail "the window manager did not frame the window, or it kept moving"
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

# e2e_wait_exit [WHAT]: waits up to ten seconds for the program to end; else
# fails, saying WHAT.
e2e_wait_exit() {
    for _ in $(seq 100); do
        kill -0 "$E2E_PID" 2>/dev/null || { E2E_PID=; return 0; }
        sleep 0.1
    done
    kill -KILL "$E2E_PID" 2>/dev/null # the clean-up would wait for it
    fail "${1:-the program did not exit}"
}

conf_value() { # conf_value SECTION KEY
    awk -v s="[$1]" -v k="$2" '$0==s{on=1;next} /^\[/{on=0} on && index($0,k"=")==1{print substr($0,length(k)+2)}' "$E2E_CONF"
}

# e2e_await_stored SECTION KEY VALUE: waits up to five seconds for the store
# on disk to hold the value, while the program runs (a busy machine takes
# longer). VALUE "?" stands for any value but none.
e2e_await_stored() {
    local value
    for _ in $(seq 50); do
        value=$(conf_value "$1" "$2" 2>/dev/null)
        { [ "$3" = "?" ] && [ -n "$value" ]; } || [ "$value" = "$3" ] && return 0
        sleep 0.1
    done
    return 1
}
