#!/usr/bin/env bash
# Odd file and folder names through a real make or ninja build with
# glimpak-pack --depfile: every name glimpak-pack accepts is read back by the
# tool as exactly that file, so that a changed, added or removed image packs
# again and nothing else runs; every name it refuses is refused before
# anything is written, and runs nothing either.
#   depfile_names_check.sh make|ninja GLIMPAK_PACK
set -euo pipefail

tool=$1
pack=$2
. "$(dirname "$0")/build_project.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A path as a make rule's target, and as a ninja build line's output.
make_target() { sed -e 's/\$/$$/g' -e 's/[ #:]/\\&/g' <<< "$1"; }
ninja_output() { sed -e 's/[$ :]/$&/g' <<< "$1"; }
# A path inside single quotes in a recipe or command, where make and ninja
# still see '$'.
dollars_doubled() { sed -e 's/\$/$$/g' <<< "$1"; }

# The build files of the README: images in folder $1, packed into $2.
write_build_files() {
    local images out
    images=$(dollars_doubled "$1")
    out=$(dollars_doubled "$2")
    case $tool in
    make)
        cat > Makefile <<MAKE
$(make_target "$2")/MixImageText.txt:
	"$pack" -y -q -o '$out' --depfile pack.d '$images'
-include pack.d
MAKE
        ;;
    ninja)
        cat > build.ninja <<NINJA
rule pack
  command = "$pack" -y -q -o '$out' --depfile pack.d '$images'
  depfile = pack.d
  deps = gcc
build $(ninja_output "$2")/MixImageText.txt: pack
NINJA
        ;;
    esac
}

# The chunk holds the bytes, or (with "!") does not.
expect_in_chunks() {
    local out=$1 bytes=$2
    if grep -qaF "$bytes" "$out"/MixImage_*.dat; then
        [[ ${3:-} != "!" ]] || fail "the chunks still hold $bytes"
    else
        [[ ${3:-} == "!" ]] || fail "the chunks do not hold $bytes"
    fi
}

# One project: images/a.lbm beside the odd image, packed into the output
# folder, through the first build, a change to the odd image, its removal.
check_accepted() {
    local images=$1 name=$2 out=$3
    local project
    project=$(mktemp -d "$work/project.XXXXXX")
    cd "$project"
    mkdir -p "$images"
    printf 'plain image' > "$images/a.lbm"
    printf 'odd image one' > "$images/$name"
    write_build_files "$images" "$out"
    local what="[$images/$name] into [$out]"
    expect_packed "the first build of $what"
    expect_in_chunks "$out" 'odd image one'
    expect_nothing_to_do "the first build of $what"

    printf 'odd image two' > "$images/$name"
    date_after "$out/MixImageText.txt" "$images/$name"
    expect_packed "a change to $what"
    expect_in_chunks "$out" 'odd image two'
    expect_nothing_to_do "a change to $what"

    rm "$images/$name"
    date_after "$out/MixImageText.txt" "$images"
    expect_packed "the removal of $what"
    expect_in_chunks "$out" 'odd image' '!'
    expect_nothing_to_do "the removal of $what"
    [[ ! -e PWNED && ! -e "$images/PWNED" ]] || fail "a name ran a command: $what"
    cd "$work"
}

# Every byte make or ninja treat as syntax that both can still read back,
# in image names, in the image folder's name and in the output folder's.
accepted_names=(
    'blank in it.lbm' ' leading blank.lbm' 'two  blanks.lbm' 'hash#1.lbm' '#first.lbm'
    'cost$5.lbm' '$(shell touch PWNED).lbm' '$$double.lbm' 'colon:in.lbm' 'c: d.lbm'
    'back\slash.lbm' 'back\ blank.lbm' 'back\\ two.lbm' '!+,-.@]_{}~.lbm' 'open[.lbm'
    '(paren)s.lbm' 'lib(member).lbm' $'\xed\x95\x9c\xea\xb8\x80.lbm' $'latin1 \xe9.lbm'
)
for name in "${accepted_names[@]}"; do
    check_accepted images "$name" res
done
check_accepted 'my images #1 $x:y' 'a b.lbm' 'out put/$dir#:2'
check_accepted 'deep/er' 'b.lbm' 'res/a/b/c'

# Names glimpak-pack refuses with --depfile, each with its reason; the build
# fails, writes nothing and runs nothing of the name.
check_refused() {
    local name=$1 reason=$2
    local project said
    project=$(mktemp -d "$work/project.XXXXXX")
    cd "$project"
    mkdir images
    printf 'plain image' > images/a.lbm
    printf 'odd image' > "images/$name"
    write_build_files images res
    if said=$(build); then
        fail "a build with [images/$name] succeeded: $said"
    fi
    [[ $said == *"in a depfile: $reason (--depfile)"* ]] || fail "[images/$name] refused for another reason: $said"
    # ninja makes the output's folder itself, before the command runs.
    [[ -z $(ls -A res 2> /dev/null) && ! -e pack.d && ! -e PWNED && ! -e images/PWNED ]] \
        || fail "a refused build with [images/$name] left: $(find . -newer images/a.lbm)"
    cd "$work"
}

check_refused '%:;touch${IFS}PWNED;.lbm' "make reads '%' as a pattern"
check_refused 'a;touch PWNED.lbm' "ninja cannot read ';' in a name"
check_refused 'a|b.lbm' "ninja cannot read '|' in a name"
check_refused 'hp=100.lbm' "make reads '=' as a variable assignment"
check_refused '100%.lbm' "make reads '%' as a pattern"
check_refused $'tab\there.lbm' 'ninja cannot read a control character in a name'
check_refused "it's.lbm" "ninja cannot read ''' in a name"
check_refused '[b].lbm' "make reads '[...]' as a wildcard pattern"
check_refused 'a\#b.lbm' "make and ninja count backslashes before '#', ':' or '\$' differently"
echo "PASS: $tool"
