#!/usr/bin/env bash
# Installs the project built in BUILD_DIR into a folder of its own, as the
# package does, and checks what it installs: exactly the program, its desktop
# entry, icons, AppStream metadata and manual pages, each valid by the
# desktop's and the system's own checkers, and the metadata's newest release
# that of debian/changelog. Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

id=io.github.mosaica.mosaica
expected=(
    usr/bin/mosaica
    usr/share/applications/$id.desktop
    usr/share/metainfo/$id.metainfo.xml
    usr/share/man/man1/mosaica.1
    usr/share/man/ja/man1/mosaica.1
    usr/share/icons/hicolor/scalable/apps/mosaica.svg
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/mosaica.png")
done
installed=$(cd "$root" && find . -type f -printf '%P\n' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
[ "$installed" = "$want" ] || fail "installed files differ from the list: $(diff <(echo "$want") <(echo "$installed"))"

entry=$root/usr/share/applications/$id.desktop
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx 'Name=Mosaica' "$entry" || fail "desktop entry name"
grep -qx 'Name\[ja\]=モザイカ' "$entry" || fail "desktop entry Japanese name"
grep -qx 'Exec=mosaica' "$entry" || fail "the program takes no file arguments"
grep -qx 'Icon=mosaica' "$entry" || fail "desktop entry icon"

metainfo=$root/usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" || fail "the AppStream metadata does not validate"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "no launchable of the desktop entry"
version=$(sed -n '1s/^mosaica (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ -n "$version" ] && [ "$release" = "$version" ] ||
    fail "newest release in the metadata is '$release', debian/changelog says '$version'"
grep -q "CMAKE_PROJECT_VERSION:STATIC=$version\$" "$build/CMakeCache.txt" ||
    fail "the project's version is not that of debian/changelog ($version)"

for page in usr/share/man/man1/mosaica.1 usr/share/man/ja/man1/mosaica.1; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
echo ok
