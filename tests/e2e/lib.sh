# Steps that the end-to-end scripts share. A script sources this file, then
# may define its own fail() with more to say; the program under test runs
# as $pid.
e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "-- $*"; }

# Presses the left button at FROM_X,FROM_Y of one window and drags, in twenty
# steps as a hand does, to TO_X,TO_Y of another (or the same), where it lets go.
drag_between() { # from_window from_x from_y to_window to_x to_y
    local sx sy tx ty i X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    sx=$((X + $2)) sy=$((Y + $3))
    eval "$(xdotool getwindowgeometry --shell "$4")"
    tx=$((X + $5)) ty=$((Y + $6))
    xdotool mousemove "$sx" "$sy"
    sleep 0.3
    xdotool mousedown 1
    for i in $(seq 1 20); do
        xdotool mousemove $((sx + (tx - sx) * i / 20)) $((sy + (ty - sy) * i / 20))
        sleep 0.05
    done
    sleep 0.5
    xdotool mouseup 1
}

# Drags FILE from a window of another toolkit, as a file manager would, onto
# WINDOW: the pointer first rests over HOVER_X,HOVER_Y of the window, then
# the drag goes from the source's middle to DROP_X,DROP_Y.
# The source stays open, as a file manager does, as $source_pid.
drag_file_onto() { # file window hover_x hover_y drop_x drop_y
    local file=$1 window=$2 source X Y WIDTH HEIGHT SCREEN
    "$e2e_here/drag_source.py" "$file" &
    source_pid=$!
    source=$(timeout 20 xdotool search --sync --onlyvisible --name '^drag-source$' | head -n 1)
    [ -n "$source" ] || fail "no drag source window"
    sleep 0.5
    xdotool mousemove --window "$window" "$3" "$4"
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$source")"
    drag_between "$source" $((WIDTH / 2)) $((HEIGHT / 2)) "$window" "$5" "$6"
}

# A desktop of the test's own under WORK: a home, a temporary folder and the
# XDG folders there, no desktop environment named, and no mail or browser
# chosen through the environment.
private_desktop() { # work
    export HOME=$1/home TMPDIR=$1/tmp
    export XDG_CONFIG_HOME=$1/config XDG_DATA_HOME=$1/data XDG_DATA_DIRS=$1/data:/usr/local/share:/usr/share
    export XDG_CACHE_HOME=$1/cache XDG_RUNTIME_DIR=$1/runtime
    unset XDG_CURRENT_DESKTOP DE MAILER BROWSER KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID DESKTOP_SESSION
    mkdir -p "$HOME" "$TMPDIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# Closes WINDOW as its close button does and expects the program to end
# with exit status 0.
close_expecting_status_0() { # window
    local status
    wmctrl -i -c "$1" 2>/dev/null || xdotool windowactivate --sync "$1" key --clearmodifiers alt+F4
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        fail "closing the window did not end the program"
    fi
    wait "$pid"
    status=$?
    pid=
    [ "$status" -eq 0 ] || fail "exit status $status"
}
