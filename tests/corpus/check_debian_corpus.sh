#!/usr/bin/env bash
# Loads every JPEG and bitmap file that the Debian packages named in
# debian-packages.txt ship, as a cell loads a dropped file and draws it, and
# checks each outcome against debian-files.txt beside this script: every file
# there is drawn, but for a few that are no JPEG at all (PNG files named .jpg),
# which were refused before as well.
#
#   tests/corpus/check_debian_corpus.sh PICTURE_PROBE [OLD_PICTURE_PROBE]
#
# PICTURE_PROBE is BUILD/tests/picture_probe. With OLD_PICTURE_PROBE (the same
# program built from an earlier commit), a file that the new build does not
# draw is run through the old one too, and both outcomes are shown. The
# packages are downloaded with apt-get into ${CORPUS_DIR:-/tmp/mosaica-debian-corpus}
# and unpacked there (about 250 MB); nothing of them enters the repository.
# Run by hand, not by the tests. Prints one line for each file whose outcome
# differs from its line, or that has none, then a summary; exits non-zero
# when there is any.
set -euo pipefail

probe=${1:?usage: check_debian_corpus.sh PICTURE_PROBE [OLD_PICTURE_PROBE]}
old=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
corpus=${CORPUS_DIR:-/tmp/mosaica-debian-corpus}
mkdir -p "$corpus/debs" "$corpus/tree"

mapfile -t packages < <(grep -v '^#' "$here/debian-packages.txt" | grep -v '^$')
for p in "${packages[@]}"; do
    if ! ls "$corpus/debs/${p}"_*.deb >/dev/null 2>&1; then
        (cd "$corpus/debs" && apt-get download "$p")
    fi
    [ -d "$corpus/tree/$p" ] || dpkg-deb -x "$(ls "$corpus/debs/${p}"_*.deb | head -n 1)" "$corpus/tree/$p"
done

declare -A expected
while IFS=$'\t' read -r path outcome; do
    expected[$path]=$outcome
done < <(grep -v '^#' "$here/debian-files.txt")

files=0 drawn=0 differing=0 slowest=0 slowest_file=
results="$corpus/outcomes.txt"
: >"$results"
while IFS= read -r -d '' file; do
    path=${file#"$corpus/tree/"}
    files=$((files + 1))
    start=$(date +%s%N)
    outcome=$(QT_QPA_PLATFORM=offscreen "$probe" "$file" | head -n 1)
    ms=$((($(date +%s%N) - start) / 1000000))
    if [ "$ms" -gt "$slowest" ]; then
        slowest=$ms slowest_file=$path
    fi
    printf '%s\t%s\t%d ms\n' "$path" "$outcome" "$ms" >>"$results"
    case "$outcome" in picture* | nothing) drawn=$((drawn + 1)) ;; esac
    want=${expected[$path]:-}
    if [ "$outcome" != "$want" ]; then
        differing=$((differing + 1))
        before=
        if [ -n "$old" ]; then
            before=" (the old build: $(QT_QPA_PLATFORM=offscreen "$old" "$file" | head -n 1))"
        fi
        printf 'DIFFERS: %s: %s, listed as %s%s\n' "$path" "$outcome" "${want:-nothing}" "$before"
    fi
done < <(find "$corpus/tree" -type f \( -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.bmp' \) -print0 | sort -z)

printf '%d packages, %d files: %d drawn, %d refused, %d differing from the list; slowest %d ms (%s)\n' \
    "${#packages[@]}" "$files" "$drawn" "$((files - drawn))" "$differing" "$slowest" "$slowest_file"
printf 'every file and its outcome: %s\n' "$results"
[ "$differing" -eq 0 ] && [ "$files" -eq "${#expected[@]}" ]
