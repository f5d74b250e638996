#!/usr/bin/env bash
# glimpak-pack's warning about names that make no Java identifier, against
# the real compiler: for every file, javac must reject the declaration of
# "img" + base name exactly when glimpak-pack warned about it.
#   identifier_check.sh GLIMPAK_PACK LOCALE_DIR
set -euo pipefail
pack=$1
locales=$2
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/out" "$work/java" "$work/classes"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Base names as file names tend to have them, and a few that only look odd.
bases=(
    'title_2$' '하늘' 'café' '€uro' 'ー' 'Ⅻ' $'a\xe2\x80\x8db' $'zero\xe2\x80\x8bwidth' 'ǅ' 'ａｂ'
    'a\u0062' 'q\u000a' '\uuD55C' 'a\u002db' 'x\\u0041' 'q\u0020r' 'ok\u0'
    'sky-1' 'two words' 'a(1)' 'a·b' '°' '・' '😀' $'bad\xff' $'cut\xea\xb0' 'a+b' 'a%b' '#1' $'ctl\x01x'
)
for k in "${!bases[@]}"; do
    printf 'x' > "$work/src/${bases[$k]}.lbm"
    printf 'class N%d { Object img%s; }\n' "$k" "${bases[$k]}" > "$work/java/N$k.java"
done

LOCPATH=$locales LC_ALL=ko_KR.UTF-8 "$pack" --out "$work/out" "$work/src" \
    < /dev/null > /dev/null 2> "$work/warnings" || fail "glimpak-pack: $(cat "$work/warnings")"

javac -encoding UTF-8 -Xmaxerrs 1000 -d "$work/classes" "$work"/java/*.java > "$work/javac.err" 2>&1 || true

mismatches=0
for k in "${!bases[@]}"; do
    base=${bases[$k]}
    warned=no
    grep -qF "/$base.lbm: 'img$base' is not a valid Java identifier" "$work/warnings" && warned=yes
    rejected=no
    grep -q "N$k\.java:" "$work/javac.err" && rejected=yes
    if [ "$warned" != "$rejected" ]; then
        echo "img$base: glimpak-pack warned: $warned, javac rejected: $rejected" >&2
        mismatches=$((mismatches + 1))
    fi
done
[ "$mismatches" -eq 0 ] || fail "$mismatches names judged unlike javac"
warnings=$(wc -l < "$work/warnings")
[ "$warnings" -ge 10 ] || fail "only $warnings warnings; the fixture has more bad names"
echo "identifier warnings agree with javac on ${#bases[@]} names"
