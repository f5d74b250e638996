#!/usr/bin/env bash
# The loader text of a real run, compiled by javac and run by java: every image
# it cuts out of the chunk files must equal its source file byte for byte.
#   loader_check.sh GLIMPAK_PACK LOCALE_DIR
# Real PNG and ILBM files are made here with netpbm; several chunks, the first
# one empty (the first file alone is larger than the chunk size), Korean names.
set -euo pipefail
pack=$1
locales=$2
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/images
extra=$work/extra
out=$work/out
mkdir -p "$src" "$extra" "$out" "$work/classes" "$work/cuts"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A plain PPM of noise, which compresses badly, so that sizes follow w x h.
noise_ppm() {
    awk -v w="$1" -v h="$2" -v seed="$3" 'BEGIN {
        srand(seed); print "P3"; print w, h; print 255
        for (i = 0; i < w * h; ++i) print int(rand() * 256), int(rand() * 256), int(rand() * 256)
    }'
}

noise_ppm 40 40 1 | pnmtopng > "$src/가방.png"    # about 5 KB: first in order, alone over 2 KB
noise_ppm 6 6 2 | ppmtoilbm > "$src/나무.lbm" 2>/dev/null
noise_ppm 5 7 3 | pnmtopng > "$src/다리.png"
noise_ppm 30 30 4 | ppmtoilbm > "$src/라면.lbm" 2>/dev/null
noise_ppm 4 4 5 | pnmtopng > "$src/마을.png"
noise_ppm 3 3 6 | ppmtoilbm > "$extra/하늘.lbm" 2>/dev/null
noise_ppm 3 3 7 | pnmtopng > "$src/notes.txt"   # not an image type: not taken from a folder

for f in "$src"/*.png "$src"/*.lbm "$extra"/*.lbm; do
    [ -s "$f" ] || fail "netpbm made no $f"
done
file -b "$src/가방.png" | grep -q '^PNG image' || fail "not a PNG: $(file -b "$src/가방.png")"
file -b "$src/라면.lbm" | grep -q 'IFF' || fail "not an IFF ILBM: $(file -b "$src/라면.lbm")"

LOCPATH=$locales LC_ALL=ko_KR.UTF-8 "$pack" --type both --size 2 --out "$out" "$src" "$extra/하늘.lbm" \
    < /dev/null > "$work/pack.out" 2> "$work/pack.err" || fail "glimpak-pack: $(cat "$work/pack.err")"
[ ! -s "$work/pack.err" ] || fail "unexpected messages: $(cat "$work/pack.err")"

text=$out/MixImageText.txt
[ -f "$out/MixImage_1.dat" ] && [ ! -s "$out/MixImage_1.dat" ] || fail "MixImage_1.dat is not empty"
[ -s "$out/MixImage_3.dat" ] || fail "fewer than three chunks"
grep -aq 'Image.createImage(ByteImage_[0-9]*, [1-9]' "$text" || fail "no chunk holds two images"

# The loader text goes in as it is, CR LF line ends and all.
awk -v text="$text" '
    $0 == "@LOADER_TEXT@" { while ((getline line < text) > 0) print line; next }
    { print }' "$here/Harness.java.in" > "$work/Harness.java"
javac -encoding UTF-8 -Xlint:none -d "$work/classes" \
    "$work/Harness.java" "$here/javax/microedition/lcdui/Image.java" 2> "$work/javac.err" \
    || fail "javac: $(cat "$work/javac.err")"
java -cp "$work/classes:$out" Harness "$work/cuts" > "$work/java.out" 2>&1 \
    || fail "java: $(cat "$work/java.out")"
# The loader prints whatever it caught instead of letting it through.
[ ! -s "$work/java.out" ] || fail "the loader reported: $(cat "$work/java.out")"

# The n-th cut belongs to the n-th image line of the text.
mapfile -t bases < <(grep -a 'Image.createImage' "$text" | sed 's/^\timg\(.*\) = Image\.createImage.*/\1/')
[ "${#bases[@]}" -eq 6 ] || fail "expected 6 images in the text, found ${#bases[@]}"
cuts=$(find "$work/cuts" -name 'cut_*.bin' | wc -l)
[ "$cuts" -eq 6 ] || fail "expected 6 cuts, java made $cuts"
n=0
for base in "${bases[@]}"; do
    n=$((n + 1))
    source=$(find "$src" "$extra" -name "$base.*" ! -name '*.txt')
    [ -n "$source" ] || fail "no source file for img$base"
    cmp "$work/cuts/cut_$n.bin" "$source" || fail "cut $n (img$base) differs from $source"
done
echo "loader text: 6 images over $(ls "$out"/MixImage_*.dat | wc -l) chunks cut out intact"
