#!/usr/bin/env bash
# Every window that the program opens comes up above the always-on-top board,
# with the keyboard, transient for the board and modal, centred and wholly on
# the screen; once it is answered the board goes on. In turn: the default
# exception display for a bad drop, the save dialog, the confirmation before
# replacing a file, and the mail notice where no mail program is set.
# Usage: windows_above_the_board.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/lib.sh"
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; [ -n "${source_pid:-}" ] && kill "$source_pid" 2>/dev/null' EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "windows of the program: $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tr '\n' ' ')" >&2
    echo "active: $(xprop -root _NET_ACTIVE_WINDOW)" >&2
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null)
    echo "keyboard focus: $focus $(xwininfo -id "$focus" -tree 2>/dev/null | grep -E 'Window id|Parent window' | tr -s ' \n' ' ')" >&2
    echo "stacking: $(xprop -root _NET_CLIENT_LIST_STACKING)" >&2
    [ -n "${E2E_SCREEN:-}" ] && xwd -root -silent >"$E2E_SCREEN" 2>/dev/null
    exit 1
}

# A desktop of the test's own that names no mail program.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$work/data
export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
unset XDG_CURRENT_DESKTOP DE MAILER BROWSER
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

read -r screen_width screen_height < <(xdotool getdisplaygeometry)

"$program" &
pid=$!
board=$(timeout 20 xdotool search --sync --onlyvisible --name 'モザイカ - ' | head -n 1)
[ -n "$board" ] || fail "no board window appeared"
sleep 0.5

hex() { printf '0x%x' "$1"; }
# The client windows bottom to top, as numbers.
stacking() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*'); do echo $((id)); done
}
active() { echo $(($(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' | head -n 1))); }

# The program's mapped windows. A search that meets a window as it goes away
# can come back short; a whole one holds the board.
program_windows() {
    local list
    for _ in $(seq 20); do
        list=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)
        grep -qx "$board" <<<"$list" && { echo "$list"; return; }
        sleep 0.05
    done
}

# The program's one window besides the board, once the window manager lists it.
dialog_of_program() {
    local w
    for _ in $(seq 100); do
        for w in $(program_windows); do
            [ "$w" != "$board" ] && stacking | grep -x "$w" >/dev/null && { echo "$w"; return; }
        done
        sleep 0.1
    done
}

# The checks that every window of the program passes.
expect_above_the_board() { # what
    local what=$1 dialog order props
    dialog=$(dialog_of_program)
    [ -n "$dialog" ] || fail "$what: no window appeared"
    sleep 0.5
    order=$(stacking | tr '\n' ' ')
    stacking | awk -v b="$board" -v d="$dialog" '$1 == b { sb = NR } $1 == d { sd = NR } END { exit !(sb && sd && sd > sb) }' ||
        fail "$what: $(hex "$dialog") is not above the board $(hex "$board") in the stacking order $order"
    [ "$(active)" = "$dialog" ] || fail "$what: the active window is $(hex "$(active)"), not $(hex "$dialog")"
    [ "$(xdotool getwindowfocus)" = "$dialog" ] || fail "$what: the keyboard focus is not on it"
    props=$(xprop -id "$dialog")
    grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(hex "$board")\$" <<<"$props" ||
        fail "$what: not transient for the board"
    grep -q '_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_MODAL' <<<"$props" || fail "$what: not modal"
    # The frame's place: the client area's, widened by the frame's extents.
    local x y w h l r t b
    x=$(xwininfo -id "$dialog" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$dialog" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$dialog" | sed -n 's/.*Width: *//p')
    h=$(xwininfo -id "$dialog" | sed -n 's/.*Height: *//p')
    read -r l r t b < <(xprop -id "$dialog" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
    x=$((x - l)) y=$((y - t)) w=$((w + l + r)) h=$((h + t + b))
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_width" ] && [ $((y + h)) -le "$screen_height" ] ||
        fail "$what: not wholly on the screen: frame ${w}x$h at $x,$y"
    local dx=$((x + w / 2 - screen_width / 2)) dy=$((y + h / 2 - screen_height / 2))
    [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ] || fail "$what: not centred on the screen: frame ${w}x$h at $x,$y"
    echo "$dialog"
}

expect_closed() { # window what
    for _ in $(seq 50); do
        program_windows | grep -qx "$1" || return 0
        sleep 0.1
    done
    fail "$2: still open"
}

# The program's open popup menus: its mapped windows that the window manager
# does not manage.
menus() {
    local w
    for w in $(program_windows); do
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$w"
    done
}

# The board takes the mouse and the keyboard again: the keyboard comes back to
# it by itself, a right click opens its menu, and Esc closes it.
expect_board_goes_on() { # after
    kill -0 "$pid" 2>/dev/null || fail "after $1: the program has ended"
    for _ in $(seq 30); do
        [ "$(xdotool getwindowfocus)" = "$board" ] && break
        sleep 0.1
    done
    [ "$(xdotool getwindowfocus)" = "$board" ] || fail "after $1: the keyboard does not come back to the board"
    [ -z "$(menus)" ] || fail "after $1: a menu is open already"
    xdotool mousemove --window "$board" 100 300 click 3
    for _ in $(seq 30); do
        [ -n "$(menus)" ] && break
        sleep 0.1
    done
    [ -n "$(menus)" ] || fail "after $1: the board opens no menu"
    # Esc once the menu holds the keyboard.
    for _ in $(seq 20); do
        [ -z "$(menus)" ] && return 0
        xdotool key Escape
        sleep 0.2
    done
    fail "after $1: the board's menu does not close"
}

# A key pressed on the board, once it holds the keyboard.
key() {
    xdotool windowactivate --sync "$board" 2>/dev/null || xdotool windowfocus --sync "$board"
    for _ in $(seq 20); do
        [ "$(xdotool getwindowfocus)" = "$board" ] && break
        sleep 0.1
    done
    [ "$(xdotool getwindowfocus)" = "$board" ] || fail "the board does not take the keyboard"
    sleep 0.2
    xdotool key --clearmodifiers "$1"
}

step "a bad drop's box"
picture="$work/not a picture.bmp"
printf 'not a bitmap' >"$picture"
drag_file_onto "$picture" "$board" 240 70 400 300 # hovering over cell 2's picture
box=$(expect_above_the_board "the exception display") || exit 1
xdotool key Return
expect_closed "$box" "the exception display"
expect_board_goes_on "the exception display"
# The file manager stays open while the box is answered, as it does on a
# desktop: a window that vanishes just as the box goes can leave xfwm4 sure
# that the board has the keyboard while X gives it to no one.
kill "$source_pid" 2>/dev/null
source_pid=

step "the save dialog"
key ctrl+s
dialog=$(expect_above_the_board "the save dialog") || exit 1
xdotool key Escape
expect_closed "$dialog" "the save dialog"
expect_board_goes_on "the save dialog"

step "the confirmation"
existing=$work/existing.jpg
printf 'mine' >"$existing"
key ctrl+s
dialog=$(expect_above_the_board "the save dialog") || exit 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 15 "$existing"
xdotool key Return
expect_closed "$dialog" "the save dialog"
confirmation=$(expect_above_the_board "the confirmation") || exit 1
xdotool key Escape
expect_closed "$confirmation" "the confirmation"
[ "$(cat "$existing")" = mine ] || fail "Esc on the confirmation replaced the file"
expect_board_goes_on "the confirmation"

step "the mail notice"
key ctrl+m
notice=$(expect_above_the_board "the mail notice") || exit 1
xdotool key Return
expect_closed "$notice" "the mail notice"
expect_board_goes_on "the mail notice"

step "closing ends the program with status 0"
close_expecting_status_0 "$board"
echo ok
