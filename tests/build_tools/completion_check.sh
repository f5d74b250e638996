#!/usr/bin/env bash
# The bash completion of glimpak-pack, sourced into a real bash with the
# system's bash-completion: it offers every long option --help lists, the
# values of the options that take a few, and folders for --out.
#   completion_check.sh GLIMPAK_PACK COMPLETION_FILE
set -euo pipefail

pack=$1
completion=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/res" "$work/images"
touch "$work/readme.txt"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# shellcheck source=completion_offers.sh
. "$(dirname "$0")/completion_offers.sh"

expect_offers() {
    local wanted=$1 got
    shift
    got=$(offers "$@")
    [[ $got == "$wanted" ]] || fail "for [$*] bash offers:"$'\n'"$got"$'\n'"instead of:"$'\n'"$wanted"
}

# Every long option of --help, with '=' after those that take a value.
help_options=$("$pack" --help | sed -n 's/^  *\(-[a-zA-Z0-9], \)\{0,1\}\(--[a-z-]*=\{0,1\}\).*/\2/p' | LC_ALL=C sort)
expect_offers "$help_options" --
expect_offers $'--size=\n--strict' --s
expect_offers $'--depfile-target=\n--depfile=' --dep
expect_offers $'both\nlbm\npng' -t ''
expect_offers 'png' --type = p
expect_offers $'bytes\nlocale' --order ''
expect_offers $'json\ntext' --format = ''
expect_offers $'images\nres' --out ''
expect_offers 'res' -o r
expect_offers $'images\nreadme.txt\nres' -y ''
echo "PASS: bash completion"
