#!/usr/bin/env bash
# glimpak-pack's Java warnings as a user meets them, from real files: sizes
# come from the file system (sparse files of 2 GiB and more cost nothing on
# disk), the warnings come before the run, and the run itself is refused by an
# existing MixImage_1.dat, so nothing that large is ever read. Then real runs:
# the note about "javac -encoding UTF-8" comes once, after the run, and only
# when names need it.
#   pack_warnings_check.sh GLIMPAK_PACK LOCALE_DIR
set -euo pipefail
pack=$1
locales=$2
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/src
out=$work/out
mkdir -p "$src" "$out"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

run_pack() {
    LOCPATH=$locales LC_ALL=ko_KR.UTF-8 "$pack" "$@" < /dev/null > "$work/stdout" 2> "$work/stderr"
}

expect_warning() {
    grep -qxF "glimpak-pack: warning: $1" "$work/stderr" || fail "no warning '$1' in: $(cat "$work/stderr")"
}

printf 'a' > "$src/a.png"
printf 'zw' > "$src/a"$'\xe2\x80\x8b'".png"
truncate -s 2147483648 "$src/xbig.png"
truncate -s 2147483647 "$src/yedge.png"
truncate -s 1 "$src/zone.png"
# Real PNG heads (a signature and an IHDR chunk) for the many small ones, so
# that the image checks find nothing in them; written by the shell's own
# printf, for a process per file would take seconds.
head='\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0crc!'
printf "$head" > "$work/head.png"
[ "$(stat -c %s "$work/head.png")" -eq 33 ] || fail "the PNG head is not 33 bytes"
for ((i = 1; i <= 4200; ++i)); do
    printf "$head" > "$src/p$i.png"
done
printf 'old' > "$out/MixImage_1.dat"

status=0
run_pack --type png --size 2100000 --out "$out" "$src" || status=$?
[ "$status" -eq 3 ] || fail "expected the refused overwrite (status 3), got $status: $(cat "$work/stderr")"
[ "$(cat "$out/MixImage_1.dat")" = old ] || fail "the old MixImage_1.dat was changed"
[ ! -e "$out/MixImageText.txt" ] || fail "a loader text was written"

# In name order under the Korean locale: a​.png, a.png, the empty p*.png, xbig.png, yedge.png, zone.png.
# In chunks of 2100000 KB (a little over 2^31 bytes), xbig.png still goes
# into chunk 1; yedge.png opens chunk 2, which zone.png takes past 2^31 - 1.
expect_warning "$src/a.png and $src/a"$'\xe2\x80\x8b'".png both declare 'imga': javac reads the names without their invisible characters"
expect_warning "$src/xbig.png: length 2147483648 in MixImage_1.dat does not fit a Java int"
expect_warning "$src/zone.png: MixImage_2.dat grows to 2147483648 bytes with this file, which does not fit a Java int"
grep -q '^glimpak-pack: warning: MixImageText.txt: 4205 images are too many for one Java method: javac stops with "code too large" above [0-9]* images in 1 chunk (' \
    "$work/stderr" || fail "no code size warning in: $(cat "$work/stderr")"
# The sparse files and the two one-letter ones are no PNGs.
for name in a.png xbig.png yedge.png zone.png; do
    expect_warning "$src/$name: does not start with the PNG signature and an IHDR chunk: MIDP phones only promise to decode PNG; Image.createImage throws on it, and the loader stops there, leaving every later image null"
done
warnings=$(grep -c 'warning:' "$work/stderr")
[ "$warnings" -eq 9 ] || fail "expected 9 warnings, got $warnings: $(cat "$work/stderr")"

# Real runs, small enough to pack.
rm -rf "$src" "$out"
mkdir -p "$src" "$out"
cp "$work/head.png" "$src/하늘.png"
cp "$work/head.png" "$src/가방.png"
cp "$work/head.png" "$src/ascii.png"
run_pack --type png --out "$out" "$src" || fail "glimpak-pack: $(cat "$work/stderr")"
[ "$(cat "$work/stderr")" = "glimpak-pack: warning: MixImageText.txt declares names that are not ASCII: compile it with 'javac -encoding UTF-8'" ] \
    || fail "expected the encoding note once, got: $(cat "$work/stderr")"
run_pack --quiet --yes --type png --out "$out" "$src" || fail "glimpak-pack --quiet: $(cat "$work/stderr")"
[ ! -s "$work/stderr" ] || fail "--quiet printed: $(cat "$work/stderr")"
rm "$src/하늘.png" "$src/가방.png"
run_pack --yes --type png --out "$out" "$src" || fail "glimpak-pack: $(cat "$work/stderr")"
[ ! -s "$work/stderr" ] || fail "ASCII names got: $(cat "$work/stderr")"

# Answered beforehand, the run learns the sizes as it packs them: the count
# of images is warned of once it is done, before the summary.
rm -rf "$src" "$out"
mkdir -p "$src" "$out"
for ((i = 1; i <= 4205; ++i)); do
    printf "$head" > "$src/p$i.png"
done
LOCPATH=$locales LC_ALL=ko_KR.UTF-8 "$pack" --yes --type png --out "$out" "$src" < /dev/null > "$work/both" 2>&1 \
    || fail "glimpak-pack --yes: $(cat "$work/both")"
[ "$(sed -n 1p "$work/both")" = 'glimpak-pack: warning: MixImageText.txt: 4205 images are too many for one Java method: javac stops with "code too large" above 4143 images in 3 chunks (all of them fit with the declarations moved out to fields)' ] \
    || fail "expected the code size warning first, got: $(cat "$work/both")"
[ "$(sed -n 2p "$work/both")" = "packed 4205 files into 3 chunks, 138765 bytes, in $out" ] \
    || fail "expected the summary after the warning, got: $(cat "$work/both")"
[ "$(grep -c 'warning:' "$work/both")" -eq 1 ] || fail "expected one warning, got: $(cat "$work/both")"
echo "glimpak-pack warns before the run from the files' sizes, and notes the encoding once after it"
