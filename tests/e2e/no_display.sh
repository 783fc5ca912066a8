#!/usr/bin/env bash
# With no display to open the program says so in one line on standard error
# and ends with status 0. Usage: no_display.sh PROGRAM
set -uo pipefail
program=$1
failed=0

# A display number that no X server of this machine holds.
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

# case | environment | the message
cases=(
    "no display set|-u DISPLAY|mosaica: 画面を開けません。DISPLAY も WAYLAND_DISPLAY も設定されていません。"
    "a display that does not answer|DISPLAY=:$free|mosaica: 画面 :$free を開けません。"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name setting message <<<"$row"
    # shellcheck disable=SC2086 # the setting is one env option
    errors=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $setting "$program" 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: $name: exit status $status" >&2
        failed=1
    fi
    if [ "$errors" != "$message" ]; then
        echo "FAIL: $name: standard error was: $errors" >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo ok
exit "$failed"
