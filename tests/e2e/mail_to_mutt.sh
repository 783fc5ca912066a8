#!/usr/bin/env bash
# Mail to a terminal mailer from Debian: mutt, the desktop's default for
# mailto addresses, gets the board from Ctrl+M in Debian's terminal; the
# message it postpones holds the board as an image/jpeg part.
# Usage: mail_to_mutt.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/lib.sh"
program=$1
for tool in mutt xterm x-terminal-emulator; do
    command -v "$tool" >/dev/null || fail "missing $tool"
done
work=$(mktemp -d)
cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    pkill -f "$work/home" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A home of the test's own: mutt writes what it postpones to a file there and
# never sends; the body is left empty without a question.
private_desktop "$work"
mkdir -p "$HOME/Mail"
cat >"$HOME/.muttrc" <<MUTTRC
set editor="true"
set abort_unmodified=no
set postponed="$HOME/postponed"
set record=""
set folder="$HOME/Mail"
set spoolfile="$HOME/Mail/inbox"
set mbox_type=mbox
set sendmail="/bin/false"
set charset="utf-8"
set send_charset="utf-8"
MUTTRC
touch "$HOME/Mail/inbox"
printf '[Desktop Entry]\nType=Application\nName=Mutt\nExec=mutt %%u\nTerminal=true\nMimeType=x-scheme-handler/mailto;\n' \
    >"$XDG_DATA_HOME/applications/mutt.desktop"
printf '[Default Applications]\nx-scheme-handler/mailto=mutt.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
[ "$(xdg-mime query default x-scheme-handler/mailto)" = mutt.desktop ] || fail "mutt is not the default"

"$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'モザイカ' | head -n 1)
[ -n "$window" ] || fail "no board window appeared"
sleep 0.5

step "Ctrl+M opens mutt in a terminal, which asks for the address and offers the subject"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.2
xdotool key --clearmodifiers ctrl+m
terminal=$(timeout 30 xdotool search --sync --onlyvisible --name '^mutt$' | head -n 1)
[ -n "$terminal" ] || fail "no terminal appeared"
sleep 2
xdotool windowactivate --sync "$terminal" 2>/dev/null || xdotool windowfocus --sync "$terminal"
sleep 0.3
xdotool type --delay 20 "someone@example.invalid"
xdotool key Return
sleep 0.5
# The subject comes filled in; Enter takes it.
xdotool key Return
sleep 2

kill -0 "$pid" 2>/dev/null || fail "the program ended while mutt was open"
step "the postponed message holds the board as an image/jpeg part"
xdotool key P
for _ in $(seq 100); do [ -s "$HOME/postponed" ] && break; sleep 0.1; done
[ -s "$HOME/postponed" ] || fail "mutt postponed nothing"
sleep 0.5
python3 - "$HOME/postponed" <<'CHECK' || fail "the postponed message does not hold the board: $(head -c 2000 "$HOME/postponed")"
import mailbox, re, sys
messages = list(mailbox.mbox(sys.argv[1]))
assert len(messages) == 1, len(messages)
parts = [p for p in messages[0].walk() if p.get_content_type() == "image/jpeg"]
assert len(parts) == 1, [p.get_content_type() for p in messages[0].walk()]
assert re.fullmatch(r"[0-9]{12}\.jpg", parts[0].get_filename() or ""), parts[0].get_filename()
assert parts[0].get_payload(decode=True)[:2] == b"\xff\xd8"
CHECK

step "closing ends the program with status 0"
close_expecting_status_0 "$window"
echo ok
