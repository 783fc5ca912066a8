#!/usr/bin/env bash
# Checks the binary packages that dpkg-buildpackage left in DIR: what the
# program package depends on and every file it holds, and that its debug
# symbols went to a package of their own. Usage: check_deb.sh DIR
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
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/mosaica.png")
done
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
[ "$files" = "$want" ] || fail "the package's files differ from the list: $(diff <(echo "$want") <(echo "$files"))"
echo ok
