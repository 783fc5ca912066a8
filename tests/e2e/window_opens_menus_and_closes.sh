#!/usr/bin/env bash
# The real program on a real X server: the board window appears with its
# size, a right click opens the menu, and closing the window ends the
# program with exit status 0. Usage: window_opens_menus_and_closes.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/lib.sh"
program=$1

"$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'モザイカ' | head -n 1)
[ -n "$window" ] || fail "no board window appeared"

geometry=$(xdotool getwindowgeometry "$window")
grep -q 'Geometry: 480x360' <<<"$geometry" || fail "window is not 480x360: $geometry"

visible() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
before=$(visible)
xdotool mousemove --window "$window" 240 180 click 3
opened=0
for _ in $(seq 40); do
    [ "$(visible)" -gt "$before" ] && { opened=1; break; }
    sleep 0.1
done
[ "$opened" -eq 1 ] || fail "right click opened no menu"
xdotool key Escape
sleep 0.3

close_expecting_status_0 "$window"
echo "ok"
