#!/usr/bin/env bash
# The board shared with real programs from Debian, as a person shares it:
# Ctrl+C offers the board as PNG, as its JPEG and as a file; Thunar pastes
# that file into a folder and takes the board dragged out onto a folder of
# its own; xfce4-clipman keeps the board once the program has ended, so that
# a paste after closing still works; Ctrl+V brings a copied file back in.
# Usage: share_with_desktop_programs.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/lib.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    [ -n "${source_pid:-}" ] && kill "$source_pid" 2>/dev/null
    [ -n "${thunar_pid:-}" ] && kill "$thunar_pid" 2>/dev/null
    [ -n "${clipman_pid:-}" ] && kill "$clipman_pid" 2>/dev/null
    [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
for tool in xclip thunar xfce4-clipman dbus-daemon pngtopnm xwdtopnm; do
    command -v "$tool" >/dev/null || fail "missing $tool"
done

# A desktop of the test's own, with a session bus for Thunar and the
# clipboard manager.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home NO_AT_BRIDGE=1 GTK_A11Y=none
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 <<<"$bus")
bus_pid=$(tail -n 1 <<<"$bus")

# Whether the selection has an owner, read as xclip reads it.
targets() { timeout 10 xclip -selection clipboard -t TARGETS -o 2>/dev/null; }
manager_running() { python3 - <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
d = x.XOpenDisplay(None)
sys.exit(0 if x.XGetSelectionOwner(d, x.XInternAtom(d, b"CLIPBOARD_MANAGER", 0)) else 1)
PY
}

step "a clipboard manager from Debian"
xfce4-clipman >"$work/clipman.log" 2>&1 &
clipman_pid=$!
for _ in $(seq 100); do manager_running && break; sleep 0.1; done
manager_running || { cat "$work/clipman.log" >&2; fail "xfce4-clipman did not take the clipboard manager's selection"; }

"$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'モザイカ' | head -n 1)
[ -n "$window" ] || fail "no board window appeared"
sleep 0.5
activate() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; sleep 0.3; }

step "a picture on the board"
picture="$work/red.bmp"
ppmmake rgb:ff/00/00 32 24 2>/dev/null | ppmtobmp 2>/dev/null >"$picture"
drag_file_onto "$picture" "$window" 240 180 240 180
sleep 1
kill "$source_pid" 2>/dev/null
source_pid=

step "Ctrl+C offers the board as PNG, as its JPEG and as a file"
activate "$window"
xdotool key --clearmodifiers ctrl+c
sleep 1
offered=$(targets)
for format in image/png image/jpeg text/uri-list x-special/gnome-copied-files; do
    grep -qx "$format" <<<"$offered" || fail "the clipboard does not offer $format: $(tr '\n' ' ' <<<"$offered")"
done
timeout 10 xclip -selection clipboard -t image/png -o >"$work/copied.png"
timeout 10 xclip -selection clipboard -t image/jpeg -o >"$work/copied.jpg"
file=$(timeout 10 xclip -selection clipboard -t text/uri-list -o | head -n 1 | tr -d '\r' | sed 's|^file://||')
[[ "$file" == "$XDG_CACHE_HOME"/mosaica/outbox/*/[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9].jpg ]] ||
    fail "the copied file $file is not a stamped JPEG in the outbox"
cmp -s "$file" "$work/copied.jpg" || fail "the file and the JPEG offered differ"
# The PNG is the window's pixels.
xwd -id "$window" -silent | xwdtopnm 2>/dev/null >"$work/window.ppm"
pngtopnm "$work/copied.png" >"$work/copied.ppm" 2>/dev/null || fail "the PNG offered does not decode"
"$here/pixels.py" "$work/window.ppm" same "$work/copied.ppm" || fail "the PNG offered is not the window's pixels"

step "a drag that ends on the board itself changes nothing"
drag_between "$window" 100 300 "$window" 400 60
sleep 0.5
xwd -id "$window" -silent | xwdtopnm 2>/dev/null >"$work/after-drag.ppm"
"$here/pixels.py" "$work/after-drag.ppm" same "$work/window.ppm" || fail "a drag onto the board changed it"
[ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -eq 1 ] || fail "a drag onto the board opened a window"

step "Thunar pastes the file into a folder"
mkdir -p "$work/pasted" "$work/dragged"
thunar "$work/pasted" >"$work/thunar.log" 2>&1 &
thunar_pid=$!
folder=$(timeout 20 xdotool search --sync --onlyvisible --name '^pasted' | head -n 1)
[ -n "$folder" ] || { cat "$work/thunar.log" >&2; fail "no Thunar window"; }
sleep 1
activate "$folder"
xdotool key --clearmodifiers ctrl+v
pasted="$work/pasted/$(basename "$file")"
for _ in $(seq 50); do [ -s "$pasted" ] && break; sleep 0.1; done
cmp -s "$pasted" "$file" || fail "Thunar's paste did not make the board's file in the folder"

step "the board dragged out onto a Thunar folder lands as its file"
xdotool key --clearmodifiers ctrl+l
sleep 0.3
xdotool type --delay 10 "$work/dragged"
xdotool key Return
sleep 1
eval "$(xdotool getwindowgeometry --shell "$folder")"
drag_between "$window" 100 300 "$folder" $((WIDTH / 2)) $((HEIGHT * 2 / 3))
sleep 0.5
dragged=
for _ in $(seq 50); do
    dragged=$(find "$work/dragged" -name '*.jpg' | head -n 1)
    [ -n "$dragged" ] && [ -s "$dragged" ] && break
    sleep 0.1
done
[ -n "$dragged" ] || fail "the drag onto Thunar made no file"
[[ "$(basename "$dragged")" =~ ^[0-9]{12}\.jpg$ ]] || fail "the dragged file is named $(basename "$dragged")"
djpeg "$dragged" >"$work/dragged.ppm" 2>/dev/null || fail "the dragged file is not a JPEG"

step "Ctrl+V brings a copied file into the hovered cell"
blue="$work/blue.jpg"
ppmmake rgb:00/00/ff 32 24 2>/dev/null | cjpeg -quality 95 >"$blue" 2>/dev/null
printf 'file://%s\r\n' "$blue" | xclip -selection clipboard -t text/uri-list -i
sleep 0.3
xdotool mousemove --window "$window" 400 300
sleep 0.3
activate "$window"
xdotool key --clearmodifiers ctrl+v
sleep 1
xwd -id "$window" -silent | xwdtopnm 2>/dev/null >"$work/window.ppm"
read -r r g b <<<"$("$here/pixels.py" "$work/window.ppm" 400 300)"
[ "$r" -lt 30 ] && [ "$g" -lt 30 ] && [ "$b" -gt 220 ] || fail "cell 9 shows $r $g $b, not the pasted blue"

step "after closing, the clipboard manager still offers the whole board"
activate "$window"
xdotool key --clearmodifiers ctrl+c
sleep 1
timeout 10 xclip -selection clipboard -t image/png -o >"$work/copied.png"
timeout 10 xclip -selection clipboard -t image/jpeg -o >"$work/copied.jpg"
close_expecting_status_0 "$window"
sleep 0.5
offered=$(targets)
for format in image/png image/jpeg text/uri-list x-special/gnome-copied-files; do
    grep -qx "$format" <<<"$offered" || fail "after closing the clipboard lacks $format: $(tr '\n' ' ' <<<"$offered")"
done
timeout 10 xclip -selection clipboard -t image/png -o | cmp -s - "$work/copied.png" || fail "the PNG kept differs"
timeout 10 xclip -selection clipboard -t image/jpeg -o | cmp -s - "$work/copied.jpg" || fail "the JPEG kept differs"
echo ok
