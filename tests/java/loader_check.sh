#!/usr/bin/env bash
# The loader text of a real run, compiled by javac and run by java the way a
# MIDP game ships it: the chunk files in a compressed JAR (jar cf), in a
# stored JAR (jar cf0) and in a plain folder. Every image it cuts out must
# equal its source file byte for byte. Then a chunk cut short after packing:
# the loader must print the exception, and no image of that chunk may come out.
#   loader_check.sh GLIMPAK_PACK LOCALE_DIR
# Real PNG and ILBM files are made here with netpbm from noise, which neither
# format nor the JAR can compress: a read from a compressed entry then returns
# fewer bytes than asked for, as phones do. Five chunks, the first one empty
# (the first file alone is larger than the chunk size), Korean names.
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
mkdir -p "$src" "$extra" "$out" "$work/classes"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A plain PPM of noise, so that sizes follow w x h.
noise_ppm() {
    awk -v w="$1" -v h="$2" -v seed="$3" 'BEGIN {
        srand(seed); print "P3"; print w, h; print 255
        for (i = 0; i < w * h; ++i) print int(rand() * 256), int(rand() * 256), int(rand() * 256)
    }'
}

# With a 24 KB chunk: 가방 alone (30 KB) opens chunk 2; 나무 + 다리, 라면 + 마을
# and 바다 + 하늘 share chunks 3, 4 and 5.
noise_ppm 100 100 1 | pnmtopng > "$src/가방.png"
noise_ppm 50 50 2 | ppmtoilbm > "$src/나무.lbm" 2>/dev/null
noise_ppm 60 60 3 | pnmtopng > "$src/다리.png"
noise_ppm 60 60 4 | ppmtoilbm > "$src/라면.lbm" 2>/dev/null
noise_ppm 40 40 5 | pnmtopng > "$src/마을.png"
noise_ppm 80 80 6 | ppmtoilbm > "$src/바다.lbm" 2>/dev/null
noise_ppm 3 3 7 | ppmtoilbm > "$extra/하늘.lbm" 2>/dev/null
noise_ppm 3 3 8 | pnmtopng > "$src/notes.txt"   # not an image type: not taken from a folder

for f in "$src"/*.png "$src"/*.lbm "$extra"/*.lbm; do
    [ -s "$f" ] || fail "netpbm made no $f"
done
file -b "$src/가방.png" | grep -q '^PNG image' || fail "not a PNG: $(file -b "$src/가방.png")"
file -b "$src/라면.lbm" | grep -q 'IFF' || fail "not an IFF ILBM: $(file -b "$src/라면.lbm")"

LOCPATH=$locales LC_ALL=ko_KR.UTF-8 "$pack" --type both --size 24 --out "$out" "$src" "$extra/하늘.lbm" \
    < /dev/null > "$work/pack.out" 2> "$work/pack.err" || fail "glimpak-pack: $(cat "$work/pack.err")"
# Korean names make the one notice about the compiler's encoding; 가방, larger
# than the chunk size, its warning as it is packed; nothing else.
grep -v -e 'javac -encoding UTF-8' -e '가방.png: is [0-9]* bytes, more than the chunk size' "$work/pack.err" \
    && fail "unexpected messages: $(cat "$work/pack.err")"

text=$out/MixImageText.txt
chunks=$(ls "$out"/MixImage_*.dat | wc -l)
[ -f "$out/MixImage_1.dat" ] && [ ! -s "$out/MixImage_1.dat" ] || fail "MixImage_1.dat is not empty"
[ "$chunks" -ge 4 ] || fail "only $chunks chunks"
grep -aq 'Image.createImage(ByteImage_[0-9]*, [1-9]' "$text" || fail "no chunk holds two images"

# The loader text goes in as it is, CR LF line ends and all, inside an
# instance method.
awk -v text="$text" '
    $0 == "@LOADER_TEXT@" { while ((getline line < text) > 0) print line; next }
    { print }' "$here/Harness.java.in" > "$work/Harness.java"
javac -encoding UTF-8 -Xlint:none -d "$work/classes" \
    "$work/Harness.java" "$here/javax/microedition/lcdui/Image.java" 2> "$work/javac.err" \
    || fail "javac: $(cat "$work/javac.err")"

# The n-th cut belongs to the n-th image line of the text; its chunk is the
# array it is cut from.
mapfile -t bases < <(grep -a 'Image.createImage' "$text" | sed 's/^\timg\(.*\) = Image\.createImage.*/\1/')
mapfile -t cut_chunks < <(grep -a 'Image.createImage' "$text" | sed 's/.*(ByteImage_\([0-9]*\),.*/\1/')
[ "${#bases[@]}" -eq 7 ] || fail "expected 7 images in the text, found ${#bases[@]}"

source_of() {
    find "$src" "$extra" -name "$1.*" ! -name '*.txt'
}

# Runs the loader with the chunk files at CLASS_PATH and writes its cuts to
# CUTS; prints what the loader printed.
load() {
    local class_path=$1 cuts=$2
    mkdir -p "$cuts"
    java -cp "$work/classes:$class_path" Harness "$cuts" 2>&1 || fail "java: exit status $?"
}

# The first COUNT cuts equal their sources, and no further cut was made.
expect_cuts() {
    local cuts=$1 count=$2 where=$3 n
    local made
    made=$(find "$cuts" -name 'cut_*.bin' | wc -l)
    [ "$made" -eq "$count" ] || fail "$where: expected $count cuts, java made $made"
    for ((n = 1; n <= count; ++n)); do
        local base=${bases[$((n - 1))]}
        cmp "$cuts/cut_$n.bin" "$(source_of "$base")" || fail "$where: cut $n (img$base) differs from its source"
    done
}

(cd "$out" && jar cf "$work/deflated.jar" MixImage_*.dat && jar cf0 "$work/stored.jar" MixImage_*.dat)
# The test means something only if the entries really are compressed.
zipinfo "$work/deflated.jar" > "$work/deflated.list"
zipinfo "$work/stored.jar" > "$work/stored.list"
grep -q ' defN .*MixImage_2\.dat$' "$work/deflated.list" || fail "jar cf stored MixImage_2.dat"
grep -q ' stor .*MixImage_2\.dat$' "$work/stored.list" || fail "jar cf0 compressed MixImage_2.dat"

for place in deflated.jar stored.jar folder; do
    class_path=$work/$place
    [ "$place" = folder ] && class_path=$out
    printed=$(load "$class_path" "$work/cuts-$place")
    # The loader prints whatever it caught instead of letting it through.
    [ -z "$printed" ] || fail "$place: the loader reported: $printed"
    expect_cuts "$work/cuts-$place" 7 "$place"
done

# Chunk 3 one byte short on disk: the images of chunk 2 come out; from chunk
# 3 on, none does, and the loader says why.
short=3
mkdir "$work/short"
cp "$out"/MixImage_*.dat "$work/short/"
truncate -s -1 "$work/short/MixImage_$short.dat"
(cd "$work/short" && jar cf "$work/short.jar" MixImage_*.dat)
before=0
for chunk in "${cut_chunks[@]}"; do
    [ "$chunk" -lt "$short" ] && before=$((before + 1))
done
[ "$before" -ge 1 ] && [ "$before" -lt 7 ] || fail "chunk $short is not in the middle of the images"
for place in short short.jar; do
    printed=$(load "$work/$place" "$work/cuts-$place")
    [ "$printed" = "java.io.EOFException" ] || fail "$place: the loader printed '$printed', not the EOFException"
    expect_cuts "$work/cuts-$place" "$before" "$place"
done

echo "loader text: 7 images over $chunks chunks cut out intact from a compressed JAR, a stored JAR" \
     "and a folder; a chunk cut short fails loudly"
