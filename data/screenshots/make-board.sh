#!/usr/bin/env bash
# Makes board.png, the picture of the board that the AppStream metadata
# shows: the program built in BUILD runs on a private X server under openbox,
# nine pictures drawn here are dragged onto its cells as from a file manager,
# and the window is taken with its frame.
# Needs ImageMagick besides what the end-to-end tests need.
# Usage: data/screenshots/make-board.sh BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
if [ -z "${DISPLAY_READY:-}" ]; then
    exec env DISPLAY_READY=1 "$here/../../tests/e2e/run_under_x.sh" "$build/screenshot" "$0" "$build"
fi
source "$here/../../tests/e2e/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; [ -n "${source_pid:-}" ] && kill "$source_pid" 2>/dev/null' EXIT

# Nine small scenes: a sky, a sun or moon, hills or sea, in the colours of a
# day from dawn to night.
scene() { # file sky_top sky_bottom sun land
    convert -size 640x480 "gradient:$2-$3" \
        -fill "$4" -draw 'circle 470,150 470,95' \
        -fill "$5" -draw 'polygon 0,330 120,250 260,320 400,230 640,340 640,480 0,480' \
        -fill '#ffffff40' -draw 'polygon 0,380 200,320 420,390 640,330 640,480 0,480' \
        -quality 92 "$1"
}
scene "$work/1.jpg" '#ffb38a' '#ffe9c7' '#fff4d6' '#5a7d4f'
scene "$work/2.jpg" '#6fb7ff' '#d8efff' '#fff7b0' '#3f8f4a'
scene "$work/3.jpg" '#2f7fd8' '#bfe3ff' '#ffffff' '#2a6fa8'
scene "$work/4.jpg" '#87ceeb' '#f0fff0' '#ffe066' '#c2a35a'
scene "$work/5.jpg" '#4a90e2' '#e3f2fd' '#ffd54f' '#6a8f3a'
scene "$work/6.jpg" '#ff7e5f' '#feb47b' '#fff0c0' '#7b4b3a'
scene "$work/7.jpg" '#c04848' '#f8b195' '#ffe3a3' '#483c46'
scene "$work/8.jpg" '#355c7d' '#c06c84' '#f6d365' '#2b2d42'
scene "$work/9.jpg" '#0b1026' '#2b3a67' '#f5f3ce' '#1b1b2f'

"$build/app/mosaica" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'モザイカ' | head -n 1)
[ -n "$window" ] || fail "no board window appeared"
sleep 0.5
for cell in 1 2 3 4 5 6 7 8 9; do
    x=$((((cell - 1) % 3) * 160 + 80)) y=$((((cell - 1) / 3) * 120 + 60))
    drag_file_onto "$work/$cell.jpg" "$window" "$x" "$y" "$x" "$y"
    sleep 1
    kill "$source_pid" 2>/dev/null
    wait "$source_pid" 2>/dev/null || true
    source_pid=
done
# The pointer away from the board, and the frame of the window taken too.
xdotool mousemove 1000 700
sleep 0.5
frame=$(xwininfo -id "$window" -tree | awk '/Parent window id/ {print $4}')
[ "$frame" != "$(xwininfo -root | awk '/Window id/ {print $4}')" ] || frame=$window
import -window "$frame" "$work/board.png"
convert "$work/board.png" -strip "$here/board.png"
close_expecting_status_0 "$window"
echo "wrote $here/board.png"
