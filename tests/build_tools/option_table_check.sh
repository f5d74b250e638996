#!/usr/bin/env bash
# The man page and the bash completion against glimpak-pack's option table:
# the man page's OPTIONS name every option and no other, and the rest of the
# page no other long option; the completion offers every long option, and
# completes each one's value as its kind says (a file, a folder, its words,
# or nothing for a free text), and takes no value for the others.
#   option_table_check.sh TABLE_PRINTER MAN_PAGE COMPLETION_FILE
set -euo pipefail

table=$("$1")
man=$2
completion=$3
failures=0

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
offered=$(sed -n "/compgen -W '--/,/'/p" "$completion" | sed "s/.*compgen -W '//; s/'.*//" | tr -s ' \n' '\n' |
    sed '/^$/d' | LC_ALL=C sort)
wanted=$(awk '{ print "--" $1 ($3 == "none" ? "" : "=") }' <<< "$table" | LC_ALL=C sort)
[[ $offered == "$wanted" ]] || fail "the completion offers:"$'\n'"$offered"$'\n'"instead of:"$'\n'"$wanted"

# Each option the completion's "case \$prev" names, with what it completes:
# "words W...", "folder", "file" or "text".
completed_kinds() {
    awk '
        /case \$prev in/ { inside = 1; next }
        inside && /^    esac/ { inside = 0 }
        inside && /^    [-a-z0-9 |]+\)$/ { names = $0; sub(/\)$/, "", names); next }
        inside && names != "" {
            if (match($0, /compgen -W '\''[^'\'']*'\''/)) kind = "words " substr($0, RSTART + 12, RLENGTH - 13)
            else if (/_glimpak_pack_paths -d/) kind = "folder"
            else if (/_glimpak_pack_paths -f/) kind = "file"
            else if (/^ *return$/) kind = "text"
            else kind = "unknown: " $0
            n = split(names, name, / *\| */)
            for (i = 1; i <= n; i++) { gsub(/ /, "", name[i]); print name[i], kind }
            names = ""
        }' "$completion" | LC_ALL=C sort
}

wanted=$(awk '$3 != "none" {
        kind = $3 == "words" ? "words" : $3
        for (i = 4; i <= NF; i++) kind = kind " " $i
        print "--" $1, kind
        if ($2 != "-") print "-" $2, kind
    }' <<< "$table" | LC_ALL=C sort)
got=$(completed_kinds)
[[ $got == "$wanted" ]] || fail "the completion completes values as:"$'\n'"$got"$'\n'"instead of:"$'\n'"$wanted"

((failures == 0)) || exit 1
echo "PASS: the man page and the bash completion follow the option table"
