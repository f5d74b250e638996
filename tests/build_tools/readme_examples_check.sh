#!/usr/bin/env bash
# The README's Makefile, build.ninja, CMakeLists.txt and meson.build, taken
# verbatim from its fenced blocks, in a fresh folder with only an image
# folder: each builds, has nothing to do a second time, packs again for an
# added image, and for a removed one leaves exactly the chunks the loader
# text reads, which is what a JAR step taking MixImage_*.dat ships.
#   readme_examples_check.sh README GLIMPAK_PACK
set -euo pipefail

readme=$(realpath "$1")
pack=$2
PATH=$(dirname "$pack"):$PATH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/build_project.sh"

# The text of the README's first block fenced as ```$1 that holds the text
# $2 (the CMake example with add_custom_command, not the one that finds the
# installed package).
block() {
    awk -v kind="$1" -v holds="${2-}" '
        $0 == "```" kind { inside = 1; text = ""; next }
        inside && $0 == "```" { if (index(text, holds)) { printf "%s", text; exit } inside = 0; next }
        inside { text = text $0 "\n" }' "$readme"
}

# The chunks in the folder, and those the loader text reads, one a line.
chunks_in() { (cd "$1" && ls MixImage_*.dat 2> /dev/null | sort); }
chunks_read() { grep -o 'MixImage_[0-9]*\.dat' "$1" | sort -u; }

for kind in make ninja cmake meson; do
    project=$work/$kind
    mkdir -p "$project/images"
    cd "$project"
    [[ -n $(block "$kind" glimpak-pack) ]] || fail "the README has no $kind block"
    # 40 KB each: one chunk per image at the default 50 KB.
    head -c 40000 /dev/zero > images/a.lbm
    case $kind in
    make) block make > Makefile; tool=make ;;
    ninja) block ninja > build.ninja; tool=ninja ;;
    cmake)
        block cmake add_custom_command > CMakeLists.txt
        cmake -S . -B build -G Ninja > configure.log 2>&1 || fail "cmake: $(cat configure.log)"
        tool=cmake:$project/build
        ;;
    meson)
        command -v meson > /dev/null || fail "meson is not installed"
        block meson > meson.build
        meson setup build > configure.log 2>&1 || fail "meson: $(cat configure.log)"
        tool=meson:$project/build
        ;;
    esac
    text=res/MixImageText.txt
    [[ $kind == cmake ]] && text=build/res/MixImageText.txt
    [[ $kind == meson ]] && text=build/MixImageText.txt
    expect_packed "the README's $kind example, first built"
    [[ -f $text ]] || fail "the README's $kind example wrote no $text"
    expect_nothing_to_do "the README's $kind example, first built"
    head -c 40000 /dev/urandom > images/b.lbm
    date_after "$text" images/b.lbm images
    expect_packed "an image added to the README's $kind example"
    grep -q imgb "$text" || fail "the README's $kind example did not pack the added image"
    expect_nothing_to_do "an image added to the README's $kind example"
    rm images/b.lbm
    date_after "$text" images
    expect_packed "an image removed from the README's $kind example"
    ! grep -q imgb "$text" || fail "the README's $kind example still packs the removed image"
    [[ $(chunks_in "$(dirname "$text")") == "$(chunks_read "$text")" ]] ||
        fail "the README's $kind example left chunks the text does not read: $(chunks_in "$(dirname "$text")")"
    expect_nothing_to_do "an image removed from the README's $kind example"
done
echo "PASS: the README's build examples"
