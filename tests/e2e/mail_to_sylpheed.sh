#!/usr/bin/env bash
# Mail to a real mail program from Debian, already running as mail programs
# mostly are: Sylpheed, the desktop's default for mailto addresses through
# its own desktop entry, gets the board from Ctrl+M; its compose window saves
# the draft, and the draft holds the board as an image/jpeg part, a 480x360
# JPEG. Also: the outbox loses its copies
# older than a day when the program starts, and keeps the younger ones.
# Usage: mail_to_sylpheed.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/lib.sh"
program=$1
command -v sylpheed >/dev/null || { echo "missing sylpheed" >&2; exit 1; }
work=$(mktemp -d)
# Sylpheed, started by the program on this test's private display, leaves
# when told through its own socket, in this test's folder; the test waits for
# it before removing its home.
stop_sylpheed() {
    local pids
    pids=$(xdotool search --name 'Sylpheed|Compose' 2>/dev/null | while read -r w; do
        xdotool getwindowpid "$w" 2>/dev/null
    done | sort -u)
    [ -n "$pids" ] || return
    timeout 20 sylpheed --exit >/dev/null 2>&1
    for p in $pids; do
        for _ in $(seq 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
        kill "$p" 2>/dev/null
    done
}
cleanup() {
    stop_sylpheed
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT


# A home of the test's own with Sylpheed's account and mailbox ready, so that
# no first-run wizard comes up; a temporary folder of its own keeps it apart
# from any other Sylpheed of the same user.
private_desktop "$work"
mkdir -p "$HOME/.sylpheed-2.0"
for folder in inbox sent draft queue trash junk; do mkdir -p "$HOME/Mail/$folder"; done
cat >"$HOME/.sylpheed-2.0/folderlist.xml" <<'FOLDERS'
<?xml version="1.0" encoding="UTF-8"?>
<folderlist>
    <folder type="mh" name="Mailbox" path="Mail" collapsed="0">
        <folderitem type="inbox" name="inbox" path="inbox" />
        <folderitem type="outbox" name="sent" path="sent" />
        <folderitem type="draft" name="draft" path="draft" />
        <folderitem type="queue" name="queue" path="queue" />
        <folderitem type="trash" name="trash" path="trash" />
        <folderitem type="junk" name="junk" path="junk" />
    </folder>
</folderlist>
FOLDERS
cat >"$HOME/.sylpheed-2.0/accountrc" <<'ACCOUNT'
[Account: 1]
account_name=test
is_default=1
name=Test
address=test@example.invalid
protocol=0
receive_server=localhost
smtp_server=localhost
user_id=test
ACCOUNT
[ -f /usr/share/applications/sylpheed.desktop ] || fail "Sylpheed's desktop entry is missing"
printf '[Default Applications]\nx-scheme-handler/mailto=sylpheed.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
[ "$(xdg-mime query default x-scheme-handler/mailto)" = sylpheed.desktop ] || fail "Sylpheed is not the default"

# Outbox copies from earlier mails: one from two days ago, one from an hour ago.
outbox=$XDG_CACHE_HOME/mosaica/outbox
mkdir -p "$outbox/OldOne" "$outbox/NewOne"
echo old >"$outbox/OldOne/202401010000.jpg"
echo new >"$outbox/NewOne/202401020000.jpg"
touch -d '2 days ago' "$outbox/OldOne"
touch -d '1 hour ago' "$outbox/NewOne"

"$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'モザイカ' | head -n 1)
[ -n "$window" ] || fail "no board window appeared"
sleep 0.5

step "at start-up the outbox keeps nothing older than a day"
for _ in $(seq 100); do [ -e "$outbox/OldOne" ] || break; sleep 0.1; done
[ -e "$outbox/OldOne" ] && fail "a copy two days old is still in the outbox"
[ -f "$outbox/NewOne/202401020000.jpg" ] || fail "a copy an hour old was removed"

step "Sylpheed is already running, as a mail program mostly is"
sylpheed >/dev/null 2>&1 &
main=$(timeout 30 xdotool search --sync --onlyvisible --name 'Sylpheed' | head -n 1)
[ -n "$main" ] || fail "Sylpheed did not start"
sleep 1

step "Ctrl+M opens Sylpheed's compose window"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.2
xdotool key --clearmodifiers ctrl+m
compose=$(timeout 60 xdotool search --sync --onlyvisible --name '^\(添付画像あり\) - Compose$' | head -n 1)
[ -n "$compose" ] || fail "no compose window with the subject appeared"
sleep 1

step "the saved draft holds the board as an image/jpeg part"
xdotool windowactivate --sync "$compose" 2>/dev/null || xdotool windowfocus --sync "$compose"
sleep 0.3
xdotool key --clearmodifiers ctrl+s
draft=
for _ in $(seq 100); do
    draft=$(find "$HOME/Mail/draft" -maxdepth 1 -type f -name '[0-9]*' | head -n 1)
    [ -n "$draft" ] && break
    sleep 0.1
done
[ -n "$draft" ] || fail "no draft was saved"
sleep 0.5
python3 - "$draft" "$work/attached.jpg" <<'CHECK' || fail "the draft does not hold the board: $(cat "$draft")"
import email, email.header, re, sys
with open(sys.argv[1], "rb") as f:
    message = email.message_from_binary_file(f)
subject = str(email.header.make_header(email.header.decode_header(message["Subject"])))
assert subject == "(添付画像あり)", subject
parts = [p for p in message.walk() if p.get_content_type() == "image/jpeg"]
assert len(parts) == 1, [p.get_content_type() for p in message.walk()]
assert re.fullmatch(r"[0-9]{12}\.jpg", parts[0].get_filename() or ""), parts[0].get_filename()
data = parts[0].get_payload(decode=True)
# The frame header gives the picture's size.
i = 2
while data[i] == 0xFF and data[i + 1] not in (0xC0, 0xC1, 0xC2):
    i += 2 + int.from_bytes(data[i + 2:i + 4], "big")
assert data[i] == 0xFF and data[i + 1] == 0xC0, "not a baseline JPEG"
height = int.from_bytes(data[i + 5:i + 7], "big")
width = int.from_bytes(data[i + 7:i + 9], "big")
assert (width, height) == (480, 360), (width, height)
with open(sys.argv[2], "wb") as f:
    f.write(data)
CHECK
djpeg "$work/attached.jpg" >"$work/attached.ppm" || fail "the attachment does not decode"
[ "$(head -c 15 "$work/attached.ppm" | tr '\n' ' ')" = "P6 480 360 255 " ] || fail "the decoded attachment is not 480x360"

step "closing ends the program with status 0"
close_expecting_status_0 "$window"
echo ok
