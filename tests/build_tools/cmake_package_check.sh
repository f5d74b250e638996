#!/usr/bin/env bash
# A game's CMake project that finds the installed GLIMPAK with
# find_package(GLIMPAK) and packs with glimpak_add_images(), under the
# generator given: glimpak-pack installed into a scratch prefix, as from its
# package; then the first build, a build with nothing new, a touched, an
# added and a removed image.
#   cmake_package_check.sh GENERATOR BUILD_DIR README
set -euo pipefail

generator=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$2" --component pack --prefix "$work/usr" > "$work/install.log" 2>&1 \
    || fail "cmake --install: $(cat "$work/install.log")"

game=$work/game
mkdir -p "$game/images" "$game/my tiles"
# The README's project as it stands, and a pack of listed files with a blank
# in their names.
awk '$0 == "```cmake" { inside = 1; text = ""; next }
     inside && $0 == "```" { if (index(text, "find_package(GLIMPAK")) { printf "%s", text; exit } inside = 0; next }
     inside { text = text $0 "\n" }' "$3" > "$game/CMakeLists.txt"
grep -q glimpak_add_images "$game/CMakeLists.txt" || fail "the README has no CMake project with glimpak_add_images"
cat >> "$game/CMakeLists.txt" <<'CMAKE'
glimpak_add_images(TARGET tiles IMAGES "my tiles/t 1.lbm" "my tiles/t2.lbm" OUTPUT_DIRECTORY res)
file(WRITE "${CMAKE_BINARY_DIR}/declared.txt" "${sprites_LOADER}\n${tiles_LOADER}\n")
CMAKE
images=$game/images
printf 'one' > "$images/a.png"
printf 'two' > "$images/b.png"
printf 't1' > "$game/my tiles/t 1.lbm"
printf 't2' > "$game/my tiles/t2.lbm"
build=$work/build
cmake -S "$game" -B "$build" -G "$generator" -DCMAKE_PREFIX_PATH="$work/usr" > "$work/configure.log" 2>&1 \
    || fail "cmake -G $generator: $(cat "$work/configure.log")"
class=$build/java/game/Sprites.java
[[ $(cat "$build/declared.txt") == "$class"$'\n'"$build/res/MixImageText.txt" ]] \
    || fail "the loaders declared: $(cat "$build/declared.txt")"

said=$work/build.out
# Builds; prints which packs ran, "nothing" when none did.
packs() {
    cmake --build "$build" > "$said" 2>&1 || fail "the build failed: $(cat "$said")"
    local ran
    ran=$(sed -n 's/.*Packing the images of \([a-z]*\) into.*/\1/p' "$said" | sort | paste -sd ' ')
    echo "${ran:-nothing}"
}
expect() {
    local step=$1 wanted=$2 got
    got=$(packs)
    [[ $got == "$wanted" ]] || fail "$step: the build packed: $got, not $wanted: $(cat "$said")"
    echo "cmake -G $generator, $step: packed $got"
}
expect_declared() {
    local declared expected
    declared=$(grep -ao 'public static Image img[a-z0-9]*' "$class" | sed 's/.* img//' | sort | paste -sd ' ')
    expected="$*"
    [[ $declared == "$expected" ]] || fail "the class declares: $declared, not $expected"
}

expect "first build" "sprites tiles"
expect_declared a b
[[ -f $build/res/gfx/MixImage_1.dat && -f $build/res/MixImage_1.dat ]] || fail "the chunks are not in place"
grep -q '"/gfx/MixImage_1.dat"' "$class" || fail "the class does not load /gfx/MixImage_1.dat"
[[ ! -e $build/res/gfx/Sprites.java ]] || fail "the class went beside the chunks"
expect "no-op" "nothing"

# Newer than the class, yet older than the build's own next stamp.
sleep 0.01
printf 'changed' > "$images/a.png"
expect "touch" "sprites"
grep -q changed "$build/res/gfx/MixImage_1.dat" || fail "the touched image is not packed"
printf 't1 again' > "$game/my tiles/t 1.lbm"
expect "touch of a listed image" "tiles"
expect "no-op after the touches" "nothing"

sleep 0.01
head -c 17000 /dev/zero > "$images/c.png"
expect "add" "sprites"
expect_declared a b c
[[ -f $build/res/gfx/MixImage_2.dat ]] || fail "the added image has no chunk of its own"
expect "no-op after the add" "nothing"

sleep 0.01
rm "$images/c.png"
expect "remove" "sprites"
expect_declared a b
[[ ! -e $build/res/gfx/MixImage_2.dat ]] || fail "the chunk of the removed image is left"
expect "no-op after the remove" "nothing"
echo "PASS: find_package(GLIMPAK) under $generator"
