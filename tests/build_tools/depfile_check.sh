#!/usr/bin/env bash
# glimpak-pack --depfile in a real build: make or ninja packs again after an
# image is changed, added or removed, and has nothing to do otherwise; also
# when the output goes into the image folder itself.
#   depfile_check.sh make|ninja GLIMPAK_PACK
set -euo pipefail

tool=$1
pack=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The build files for images in folder $1 packed into folder $2.
write_build_files() {
    local images=$1 out=$2
    case $tool in
    make)
        # make reads the depfile itself; a missing one (the first build) is no error.
        cat > Makefile <<EOF
$out/MixImageText.txt:
	"$pack" --yes --quiet --out "$out" --depfile pack.d "$images"
-include pack.d
EOF
        ;;
    ninja)
        # The depfile outside the image folder, which ninja's removing it
        # would change.
        cat > build.ninja <<EOF
rule pack
  command = "$pack" --yes --quiet --out "$out" --depfile pack.d "$images"
  depfile = pack.d
  deps = gcc
build $out/MixImageText.txt: pack
EOF
        ;;
    esac
}

# Prints what the tool did; fails when it did not end well.
run_tool() {
    case $tool in
    make) make 2>&1 ;;
    ninja) ninja 2>&1 ;;
    esac
}

expect_nothing_to_do() {
    local said
    said=$(run_tool) || fail "$tool failed: $said"
    case $tool in
    make) [[ $said == *"is up to date."* ]] || fail "make packed again after $1: $said" ;;
    ninja) [[ $said == "ninja: no work to do." ]] || fail "ninja packed again after $1: $said" ;;
    esac
}

# Packs, then checks that the loader text declares exactly the images given.
expect_packed() {
    local what=$1 out=$2
    shift 2
    local said
    said=$(run_tool) || fail "$tool failed after $what: $said"
    [[ $said == *glimpak-pack* ]] || fail "$tool did not pack after $what: $said"
    local declared expected
    declared=$(grep -a '^Image ' "$out/MixImageText.txt" | tr -d '\r' | sort)
    expected=$(printf 'Image img%s;\n' "$@" | sort)
    [[ $declared == "$expected" ]] || fail "after $what the loader declares: $declared"
    expect_nothing_to_do "$what"
}

# Everything so far is stamped long ago, so that the change made next is
# newer than any output, however coarse the file system's time stamps.
later() {
    find . -exec touch -h -d '2020-01-02 03:04:05' {} +
}

# Names that make and ninja only read back when the depfile escapes them.
images="my images"
mkdir "$images" out
printf one > "$images/a.lbm"
printf two > "$images/b \$#.lbm"
write_build_files "$images" out
expect_packed "the first build" out a 'b $#'
later
printf changed > "$images/a.lbm"
expect_packed "a changed image" out a 'b $#'
grep -q changed out/MixImage_1.dat || fail "the changed bytes are not packed"
later
printf three > "$images/c.lbm"
expect_packed "an added image" out a 'b $#' c
later
rm "$images/b \$#.lbm"
expect_packed "a removed image" out a c
later
printf four > "$images/note.txt"
expect_packed "a file of another type added to the folder" out a c

# The output beside the images, as the window's default has it: the run's own
# files in the folder must not make the next build pack again.
rm -rf "$images" out pack.d Makefile build.ninja .ninja_log .ninja_deps
mkdir sprites
printf one > sprites/a.lbm
write_build_files sprites sprites
expect_packed "the first build into the image folder" sprites a
later
printf two > sprites/b.lbm
expect_packed "an image added beside the output" sprites a b
echo "PASS: $tool"
