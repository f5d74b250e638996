#!/usr/bin/env bash
# --depfile as Windows make and Windows ninja read it: the README's Makefile
# and build.ninja and the zip README.txt's (saved with CR LF, as Notepad
# saves them), and the README's build.ninja without "deps = gcc", run by
# make.exe and ninja.exe cross-built from Debian's sources
# (tools/windows-make-ninja.sh), under Wine, with glimpak-pack.exe found on
# PATH. The first build packs, a second has nothing to do, and a touched,
# changed, added or removed image packs again: names with # and $ on English
# Windows, a Korean name on Korean Windows (Wine takes its ANSI code page
# from the Linux locale it starts in).
#   make_ninja_depfile_check.sh WINE GLIMPAK_PACK_EXE TOOLS_DIR LOCALE_DIR SOURCE_DIR
set -euo pipefail

wine=$1
pack=$2
tools=$(realpath -m "$3")
LOCPATH=$(realpath "$4")
export LOCPATH
source_dir=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in make ninja; do
    [ -x "$tools/$tool.exe" ] ||
        fail "no $tools/$tool.exe: tools/windows-make-ninja.sh $tools builds it (./dev.sh windows runs it)"
done
# The folder of glimpak-pack.exe as Windows names it, on Wine's drive Z:.
pack_folder=$(cd "$(dirname "$pack")" && pwd)
export WINEPATH="Z:${pack_folder//\//\\}" WINEDEBUG=-all

# The text of README.md's first block fenced as ```$1 that runs glimpak-pack.
readme_block() {
    awk -v kind="$1" '
        $0 == "```" kind { inside = 1; text = ""; next }
        inside && $0 == "```" { if (index(text, "glimpak-pack")) { printf "%s", text; exit } inside = 0; next }
        inside { text = text $0 "\n" }' "$source_dir/README.md"
}

# The indented example under README.txt's line that starts with $1, its
# indent taken off.
readme_txt_block() {
    tr -d '\r' < "$source_dir/packaging/windows/README.txt" | awk -v heading="$1" '
        index($0, heading) == 1 { inside = 1; next }
        inside && /^    / { print substr($0, 5); started = 1; next }
        inside && started { exit }'
}

# Runs the build in the project's folder, printing what it said with LF
# line ends and without the line Wine adds for the volume label make asks
# for; fails when the build did not end well.
build() {
    local said status=0
    said=$(cd "$project" && LC_ALL=$locale "$wine" "$tools/$tool.exe" 2>&1) || status=$?
    tr -d '\r' <<< "$said" | grep -v 'FS volume label and serial are not available' || true
    return $status
}

# Builds, expecting it to pack and the loader text to declare exactly the
# images named after $1; then, unless $1 is "packs-again", a second build
# with nothing to do.
expect_packed() {
    local again=$1 what=$2 said declared expected
    shift 2
    said=$(build) || fail "$label: the build failed after $what: $said"
    [[ $said == *glimpak-pack* ]] || fail "$label: the build did not pack after $what: $said"
    declared=$(tr -d '\r' < "$project/res/MixImageText.txt" | sed -n 's/^Image img\(.*\);$/\1/p' | sort)
    expected=$(printf '%s\n' "$@" | sort)
    [[ $declared == "$expected" ]] || fail "$label: after $what the loader declares: $declared"
    said=$(build) || fail "$label: the second build failed after $what: $said"
    if [[ $again == packs-again ]]; then
        [[ $said == *glimpak-pack* ]] || fail "$label: make found the Korean name after $what: $said"
    else
        case $tool in
        make) [[ $said == *"is up to date."* ]] ;;
        ninja) [[ $said == "ninja: no work to do." ]] ;;
        esac || fail "$label: the build ran something again after $what: $said"
    fi
}

# The image's bytes are in the chunk.
expect_bytes() {
    grep -q "$1" "$project/res/MixImage_1.dat" || fail "$label: the chunk lacks the bytes $1"
}

# Everything so far is dated long ago, so that the change made next is newer
# than any output, at any resolution of the clock of Wine or the file system.
later() {
    find "$project" -exec touch -h -d '2020-01-02 03:04:05' {} +
}

korean=스프라이트
# Each tool with each example; ninja also with the depfile alone, which it
# reads again at every build instead of keeping it in its log.
for example in make:README.md make:README.txt ninja:README.md ninja:README.txt "ninja:README.md without deps"; do
    tool=${example%%:*}
    recipe=${example#*:}
    label="$tool, $recipe"
    project=$work/$(tr ' .:' '---' <<< "$example")
    mkdir -p "$project/images"
    build_file=$project/Makefile
    [[ $tool == ninja ]] && build_file=$project/build.ninja
    case $example in
    make:README.md) readme_block make ;;
    ninja:README.md) readme_block ninja ;;
    "ninja:README.md without deps") readme_block ninja | grep -v 'deps = gcc' ;;
    make:README.txt) readme_txt_block "A Makefile" | sed 's/$/\r/' ;;
    ninja:README.txt) readme_txt_block "A build.ninja" | sed 's/$/\r/' ;;
    esac > "$build_file"
    grep -q glimpak-pack "$build_file" || fail "$label: $recipe has no $tool example"

    locale=en_US.UTF-8
    printf a1 > "$project/images/a.lbm"
    printf hash1 > "$project/images/#1.lbm"
    printf dollar1 > "$project/images/\$x.lbm"
    expect_packed once "the first build" a '#1' '$x'
    later
    # Touched, its bytes the same: packed again, and then seen as done.
    touch "$project/images/a.lbm"
    expect_packed once "a touched image" a '#1' '$x'
    later
    printf a2 > "$project/images/a.lbm"
    expect_packed once "a changed image" a '#1' '$x'
    expect_bytes a2
    later
    printf c1 > "$project/images/c.lbm"
    expect_packed once "an added image" a '#1' '$x' c
    later
    rm "$project/images/#1.lbm"
    expect_packed once "the image #1 removed" a '$x' c
    later
    printf dollar2 > "$project/images/\$x.lbm"
    expect_packed once "the image \$x changed" a '$x' c
    expect_bytes dollar2

    # make for Windows reads the names in the ANSI code page (949
    # here), so it never finds a name that is not ASCII, written in
    # UTF-8 as ninja reads it: every build packs again, none is stale.
    locale=ko_KR.UTF-8
    once=once
    [[ $tool == make ]] && once=packs-again
    later
    printf k1 > "$project/images/$korean.lbm"
    expect_packed $once "the image $korean added" a '$x' c "$korean"
    later
    printf k2 > "$project/images/$korean.lbm"
    expect_packed $once "the image $korean changed" a '$x' c "$korean"
    expect_bytes k2
    later
    rm "$project/images/$korean.lbm"
    expect_packed once "the image $korean removed" a '$x' c
done
echo "PASS: Windows make and ninja rebuild as the depfile says"
