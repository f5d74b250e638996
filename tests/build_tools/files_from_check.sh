#!/usr/bin/env bash
# A make rule that computes its own list of images and hands it to
# glimpak-pack through a pipe, NUL-separated, with a depfile: the listed
# images are packed and no other, and a listed image that changes packs
# again.
#   files_from_check.sh GLIMPAK_PACK
set -euo pipefail

pack=$1
tool=make
. "$(dirname "$0")/build_project.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p images/more
printf one > images/a.lbm
printf two > images/more/b.lbm
printf three > images/skipped.png
printf 'res/MixImageText.txt:\n\tfind images -name "*.lbm" -print0 | %s -y -q -0 --files-from=- -o res --depfile pack.d\n-include pack.d\n' \
    "$pack" > Makefile

expect_packed "the first build"
for bytes in one two; do
    grep -q "$bytes" res/MixImage_1.dat || fail "the listed image holding $bytes is not packed"
done
! grep -q three res/MixImage_1.dat || fail "an image the list left out is packed"
expect_nothing_to_do "the first build"

printf changed > images/more/b.lbm
date_after res/MixImageText.txt images/more/b.lbm
expect_packed "a listed image changed"
grep -q changed res/MixImage_1.dat || fail "the changed image is not packed"
expect_nothing_to_do "a listed image changed"
echo "PASS: sources from a pipe"
