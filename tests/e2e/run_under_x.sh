#!/usr/bin/env bash
# Runs one end-to-end test script on a private Xvfb display with a window
# manager. On failure the screen is kept as a picture in the output folder;
# a test script may keep the screen as it is at its failure in $E2E_SCREEN
# itself, as xwd writes it.
# Usage: run_under_x.sh [--wm openbox|xfwm4] [--screen WIDTHxHEIGHT] OUTPUT_DIR TEST_SCRIPT [ARGS...]
# The window manager is openbox and the screen 1024x768 unless chosen.
set -uo pipefail
wm_name=openbox
screen=1024x768
while [ $# -gt 0 ]; do
    case "$1" in
    --wm) wm_name=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    *) break ;;
    esac
done
out=$1
shift
name=$(basename "$1" .sh)-$wm_name-$screen
mkdir -p "$out"

case "$wm_name" in
openbox) wm_command=(openbox --sm-disable) ;;
# xfwm4 reads its settings from xfconfd, which it reaches on a session bus of
# its own; without accessibility, nothing else starts on that bus.
xfwm4) wm_command=(env NO_AT_BRIDGE=1 dbus-run-session -- xfwm4 --compositor=off --sm-client-disable) ;;
*) echo "unknown window manager $wm_name" >&2; exit 2 ;;
esac
for tool in Xvfb xdotool xprop xwd setsid "$wm_name"; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

# A display number of its own: the first free one that a server of ours
# comes up on (another test may take the same number at the same moment).
xvfb=
for display in $(seq 20 99); do
    [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ] && continue
    Xvfb ":$display" -screen 0 "${screen}x24" -nolisten tcp -noreset 2>"$out/$name.xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        kill -0 "$xvfb" 2>/dev/null || break
        xprop -display ":$display" -root >/dev/null 2>&1 && break
        sleep 0.05
    done
    # Ours when the server that answers holds the display's lock.
    if kill -0 "$xvfb" 2>/dev/null && xprop -display ":$display" -root >/dev/null 2>&1 &&
        [ "$(tr -d ' \n' <"/tmp/.X$display-lock" 2>/dev/null)" = "$xvfb" ]; then
        export DISPLAY=":$display"
        break
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=
done
[ -n "$xvfb" ] || { echo "no X server came up" >&2; cat "$out/$name.xvfb.log" >&2; exit 1; }
# In a process group of its own, so that its helpers go with it.
setsid "${wm_command[@]}" >"$out/$name.wm.log" 2>&1 &
wm=$!
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 100); do
    wm_up && break
    sleep 0.05
done
if ! wm_up; then
    echo "$wm_name did not start on $DISPLAY:" >&2
    cat "$out/$name.xvfb.log" "$out/$name.wm.log" >&2
    kill -- "-$wm" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    exit 1
fi
sleep 0.5

export E2E_SCREEN=$out/$name.xwd
rm -f "$E2E_SCREEN" "$out/$name.png"
"$@"
status=$?

if [ "$status" -ne 0 ]; then
    [ -s "$E2E_SCREEN" ] || xwd -root -silent >"$E2E_SCREEN" 2>/dev/null
    if command -v xwdtopnm >/dev/null && command -v pnmtopng >/dev/null; then
        xwdtopnm "$E2E_SCREEN" 2>/dev/null | pnmtopng >"$out/$name.png" 2>/dev/null && rm -f "$E2E_SCREEN"
    fi
    echo "screen kept in $out" >&2
fi
kill -- "-$wm" 2>/dev/null
kill "$xvfb" 2>/dev/null
wait 2>/dev/null
exit "$status"
