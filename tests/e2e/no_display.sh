#!/usr/bin/env bash
# With no display to open the program says so in one line on standard error
# and ends with status 0, in the encoding of the locale. Usage: no_display.sh PROGRAM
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
# In a Japanese locale of another encoding the line comes in that encoding.
locales=$(mktemp -d)
trap 'rm -rf "$locales"' EXIT
localedef -f EUC-JP -i ja_JP "$locales/ja_JP.eucJP" 2>/dev/null
if [ -e "$locales/ja_JP.eucJP/LC_CTYPE" ]; then
    errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANG -u LANGUAGE \
        LOCPATH="$locales" LC_ALL=ja_JP.eucJP "$program" 2>&1 >/dev/null | iconv -f EUC-JP -t UTF-8)
    message="mosaica: 画面を開けません。DISPLAY も WAYLAND_DISPLAY も設定されていません。"
    if [ "$errors" != "$message" ]; then
        echo "FAIL: ja_JP.eucJP: standard error, read as EUC-JP, was: $errors" >&2
        failed=1
    fi
else
    echo "FAIL: localedef could not make ja_JP.eucJP (are the locales' sources installed?)" >&2
    failed=1
fi

[ "$failed" -eq 0 ] && echo ok
exit "$failed"
