#!/usr/bin/env bash
# Checks the binary packages that dpkg-buildpackage left in DIR: what the
# program package depends on and every file it holds, its AppStream metadata
# and manual pages as installed, and that its debug symbols went to a package
# of their own. Usage: check_deb.sh DIR
set -euo pipefail
dir=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
debs=("$dir"/mosaica_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one mosaica_*.deb in $dir"
deb=${debs[0]}
[ -f "$(echo "$dir"/mosaica-dbgsym_*.deb)" ] || fail "no debug-symbols package"

depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libexif12 fonts-ipafont-gothic xdg-utils \
    qt6-qpa-plugins qt6-translations-l10n; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "no dependency on $dep: $depends"
done

id=io.github.mosaica.mosaica
expected=(
    usr/bin/mosaica
    usr/share/applications/$id.desktop
    usr/share/metainfo/$id.metainfo.xml
    usr/share/man/man1/mosaica.1.gz
    usr/share/man/ja/man1/mosaica.1.gz
    usr/share/icons/hicolor/scalable/apps/mosaica.svg
    usr/share/doc/mosaica/changelog.gz
    usr/share/doc/mosaica/copyright
    usr/share/lintian/overrides/mosaica
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/mosaica.png")
done
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
[ "$files" = "$want" ] || fail "the package's files differ from the list: $(diff <(echo "$want") <(echo "$files"))"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream metadata does not validate"
for page in usr/share/man/man1/mosaica.1.gz usr/share/man/ja/man1/mosaica.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
echo ok
