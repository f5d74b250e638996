#!/usr/bin/env bash
# glimpak-pack as a custom command of a real CMake project, with its depfile,
# under the generator given: the first build packs, a second has nothing to
# do, and a touched, an added and a removed image each pack again.
#   cmake_check.sh GENERATOR GLIMPAK_PACK
set -euo pipefail

generator=$1
pack=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tool=cmake:$work/build
. "$(dirname "$0")/build_project.sh"

# The project as the README has it, with blanks and other punctuation CMake
# carries through its own reading of the depfile in the names; glimpak-pack
# is found on the PATH.
mkdir -p "$work/game/my images"
PATH=$(dirname "$pack"):$PATH
cat > "$work/game/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(game NONE)
add_custom_command(
    OUTPUT res/MixImageText.txt
    COMMAND glimpak-pack -y -q -o res --depfile pack.d "${CMAKE_CURRENT_SOURCE_DIR}/my images"
    DEPFILE pack.d
    VERBATIM)
add_custom_target(resources ALL DEPENDS res/MixImageText.txt)
CMAKE
images="$work/game/my images"
text=$work/build/res/MixImageText.txt
printf one > "$images/a.lbm"
printf two > "$images/b (2)!,+@{}~.lbm"
cmake -S "$work/game" -B "$work/build" -G "$generator" > "$work/configure.log" 2>&1 \
    || fail "cmake -G $generator: $(cat "$work/configure.log")"

# The loader text declares exactly the images given.
expect_declared() {
    local declared expected
    declared=$(grep -a '^Image ' "$text" | tr -d '\r' | sort)
    expected=$(printf 'Image img%s;\n' "$@" | sort)
    [[ $declared == "$expected" ]] || fail "the loader declares: $declared"
}

expect_packed "the first build"
expect_declared a 'b (2)!,+@{}~'
expect_nothing_to_do "the first build"

printf changed > "$images/a.lbm"
date_after "$text" "$images/a.lbm"
expect_packed "a touched image"
grep -q changed "$work/build/res/MixImage_1.dat" || fail "the changed bytes are not packed"
expect_nothing_to_do "a touched image"

printf three > "$images/c.lbm"
date_after "$text" "$images/c.lbm" "$images"
expect_packed "an added image"
expect_declared a 'b (2)!,+@{}~' c
expect_nothing_to_do "an added image"

rm "$images/b (2)!,+@{}~.lbm"
date_after "$text" "$images"
expect_packed "a removed image"
expect_declared a c
case $generator in
Ninja) expect_nothing_to_do "a removed image" ;;
# CMake keeps a removed prerequisite in compiler_depend.make, so that every
# build after it runs the step again; that is its own behaviour, and the
# README says so. The build still ends well and packs what is there.
*) expect_packed "a removed image, again"; expect_declared a c ;;
esac
echo "PASS: cmake -G $generator"
