#!/usr/bin/env bash
# The real glimpak on a terminal with no display: --help and --version answer
# on standard output, anything else is bad usage, and with no argument it says
# in one line that it needs a display.
#   window_options_check.sh GLIMPAK VERSION
set -uo pipefail
glimpak=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs glimpak with no display and no Qt platform chosen; sets status, out, err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$glimpak" "$@" \
        > "$work/out" 2> "$work/err" < /dev/null
    status=$?
    out=$(cat "$work/out") err=$(cat "$work/err")
}

usage='Usage: glimpak [--help | --version]'
# argument | exit status | whole standard output, or its first line for the help | standard error
cases=(
    "--help|0|Usage: glimpak [OPTION]|"
    "-h|0|Usage: glimpak [OPTION]|"
    "--version|0|glimpak (GLIMPAK) $version|"
    "-V|0|glimpak (GLIMPAK) $version|"
    "--bogus|2||glimpak: unrecognized option '--bogus'"$'\x1f'"$usage"
    "-x|2||glimpak: unrecognized option '-x'"$'\x1f'"$usage"
    "--help=x|2||glimpak: unrecognized option '--help=x'"$'\x1f'"$usage"
    "images|2||glimpak: unexpected argument 'images'"$'\x1f'"$usage"
    # Control characters are shown escaped, never sent to the terminal.
    $'-\e[7m'"|2||glimpak: unrecognized option '-\\x1b[7m'"$'\x1f'"$usage"
)
# The holder and the licence, as glimpak-pack gives them.
run --version
[ "$(tail -n +2 <<< "$out")" = "Copyright (C) 2026 The GLIMPAK authors.
License MIT: <https://opensource.org/licenses/MIT>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law." ] || fail "glimpak --version names no holder and licence: $out"

for entry in "${cases[@]}"; do
    IFS='|' read -r argument want_status want_out want_err <<< "$entry"
    want_err=${want_err//$'\x1f'/$'\n'}
    run "$argument"
    [ "$status" = "$want_status" ] || fail "glimpak $argument: exit status $status, wanted $want_status"
    [ "$(head -n 1 <<< "$out")" = "$want_out" ] || fail "glimpak $argument printed: $out"
    [ "$err" = "$want_err" ] || fail "glimpak $argument said on standard error: $err"
done

# The help names both options and where to go without a display.
run --help
for word in --help --version glimpak-pack display; do
    grep -q -- "$word" <<< "$out" || fail "the help does not mention $word"
done

# No argument and no display: a one-line reason instead of Qt's abort.
run
[ "$status" = 1 ] || fail "glimpak with no display: exit status $status, wanted 1"
grep -q "^glimpak: no display" <<< "$err" || fail "glimpak with no display said: $err"

# A help text that cannot be written is a failure, as for any tool.
env -u DISPLAY "$glimpak" --help > /dev/full 2> /dev/null
status=$?
[ "$status" = 1 ] || fail "glimpak --help > /dev/full: exit status $status, wanted 1"

# Started with its standard streams closed, it opens them on /dev/null before
# Qt opens anything, so that no file of Qt's takes their numbers.
(cd "$work" && exec env QT_QPA_PLATFORM=offscreen "$glimpak" <&- >&- 2>&-) &
pid=$!
for _ in $(seq 200); do
    # The subshell keeps its own streams until env and then glimpak replace it.
    [ "$(readlink /proc/$pid/exe)" = "$(readlink -f "$glimpak")" ] &&
        [ -e /proc/$pid/fd/0 ] && [ -e /proc/$pid/fd/1 ] && [ -e /proc/$pid/fd/2 ] && break
    sleep 0.05
done
for fd in 0 1 2; do
    target=$(readlink /proc/$pid/fd/$fd)
    [ "$target" = /dev/null ] || fail "glimpak started with its streams closed has $target as descriptor $fd"
done
kill -KILL $pid
wait $pid 2> /dev/null

[ "$failures" = 0 ] || exit 1
echo "glimpak answers --help and --version and refuses the rest, without a display"
