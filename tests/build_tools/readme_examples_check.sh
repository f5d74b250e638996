#!/usr/bin/env bash
# The README's Makefile, build.ninja and CMakeLists.txt, taken verbatim from
# its fenced blocks, in a fresh folder with only an image folder: each builds,
# has nothing to do a second time, and packs again for an added image.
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

for kind in make ninja cmake; do
    project=$work/$kind
    mkdir -p "$project/images"
    cd "$project"
    [[ -n $(block "$kind" glimpak-pack) ]] || fail "the README has no $kind block"
    printf one > images/a.lbm
    case $kind in
    make) block make > Makefile; tool=make ;;
    ninja) block ninja > build.ninja; tool=ninja ;;
    cmake)
        block cmake add_custom_command > CMakeLists.txt
        cmake -S . -B build -G Ninja > configure.log 2>&1 || fail "cmake: $(cat configure.log)"
        tool=cmake:$project/build
        ;;
    esac
    text=res/MixImageText.txt
    [[ $kind == cmake ]] && text=build/res/MixImageText.txt
    expect_packed "the README's $kind example, first built"
    [[ -f $text ]] || fail "the README's $kind example wrote no $text"
    expect_nothing_to_do "the README's $kind example, first built"
    printf two > images/b.lbm
    date_after "$text" images/b.lbm images
    expect_packed "an image added to the README's $kind example"
    grep -q imgb "$text" || fail "the README's $kind example did not pack the added image"
    expect_nothing_to_do "an image added to the README's $kind example"
done
echo "PASS: the README's build examples"
