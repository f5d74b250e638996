#!/usr/bin/env bash
# The man page and the bash completion the build wrote against glimpak-pack's
# option table: the man page's OPTIONS name every option and no other, and
# the rest of the page no other long option. In a real bash, the completion
# offers every long option, completes each one's value, in every spelling,
# as its kind says (a file, a folder, its words, or nothing for a free
# text), and after an option without a value completes a SOURCE.
#   option_table_check.sh TABLE_PRINTER MAN_PAGE COMPLETION_FILE
set -euo pipefail

table=$("$1")
man=$2
completion=$(realpath "$3")
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/res"
touch "$work/readme.txt"
# shellcheck source=completion_offers.sh
. "$(dirname "$0")/completion_offers.sh"

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The option names the table gives, one a line, sorted: --long and -s.
table_names() {
    awk '{ print "--" $1; if ($2 != "-") print "-" $2 }' <<< "$table" | LC_ALL=C sort
}

# The names on the item lines of the man page's OPTIONS section.
man_option_names() {
    sed 's/\\-/-/g' "$man" |
        awk '/^\.SH/ { inside = ($2 == "OPTIONS") } inside && item { print } { item = inside && /^\.TP/ }' |
        grep -oE '(^|[ "])-(-[a-z][a-z-]*[a-z]|[a-zA-Z0-9])' | sed 's/^[ "]//' | LC_ALL=C sort -u
}

# Every long option the page names anywhere.
man_long_names() {
    sed 's/\\-/-/g' "$man" | grep -oE '(^|[^a-zA-Z0-9-])--[a-z][a-z-]*[a-z]' | sed 's/^[^-]//' | LC_ALL=C sort -u
}

wanted=$(table_names)
got=$(man_option_names)
[[ $got == "$wanted" ]] || fail "the man page's OPTIONS name:"$'\n'"$got"$'\n'"instead of:"$'\n'"$wanted"
unknown=$(LC_ALL=C comm -13 <(grep -- '^--' <<< "$wanted") <(man_long_names))
[[ -z $unknown ]] || fail "the man page names options glimpak-pack does not have:"$'\n'"$unknown"

# The long options the completion offers, with '=' after those with a value.
offered=$(offers --)
wanted=$(awk '{ print "--" $1 ($3 == "none" ? "" : "=") }' <<< "$table" | LC_ALL=C sort)
[[ $offered == "$wanted" ]] || fail "the completion offers:"$'\n'"$offered"$'\n'"instead of:"$'\n'"$wanted"

# What the word after an option of the kind completes to in the work
# folder, which holds the folder res and the file readme.txt: after an
# option without a value, a SOURCE (a file or a folder).
completes_to() {
    case $1 in
    words) shift && printf '%s\n' "$@" | LC_ALL=C sort ;;
    folder) echo res ;;
    file | none) printf '%s\n' readme.txt res ;;
    text) ;;
    esac
}

# Each spelling is the words before the empty one completed; "=" is a word
# of its own, as bash splits "--type=".
while read -r long short kind words; do
    # shellcheck disable=SC2086
    wanted=$(completes_to "$kind" $words)
    spellings=("--$long")
    [[ $kind == none ]] || spellings+=("--$long =")
    [[ $short == - ]] || spellings+=("-$short")
    for spelling in "${spellings[@]}"; do
        # shellcheck disable=SC2086
        got=$(offers $spelling '')
        [[ $got == "$wanted" ]] ||
            fail "after [$spelling] ($kind) the completion offers:"$'\n'"$got"$'\n'"instead of:"$'\n'"$wanted"
    done
done <<< "$table"

((failures == 0)) || exit 1
echo "PASS: the man page and the bash completion follow the option table"
