#!/bin/sh
# Two glimpak-pack runs started together into one output folder, many times
# over: the folder always ends up holding exactly one run's output. When the
# runs overlap, the later one fails at once, naming the folder; when they do
# not, the later one replaces the earlier's output whole. Tries that never
# overlapped would show nothing of the lock, so some must.
set -eu
pack=$1
tries=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/a" "$work/b"

# The same names and sizes with other bytes: both runs make the same chunks.
i=0
while [ $i -lt 120 ]; do
    head -c 20000 /dev/urandom >"$work/a/f$i.lbm"
    head -c 20000 /dev/urandom >"$work/b/f$i.lbm"
    i=$((i + 1))
done
for run in a b; do
    mkdir "$work/alone-$run"
    "$pack" --quiet --size 100 --out "$work/alone-$run" "$work/$run"
done

overlapped=0
try=0
while [ $try -lt "$tries" ]; do
    rm -rf "$work/out"
    mkdir "$work/out"
    "$pack" --quiet --yes --size 100 --out "$work/out" "$work/a" 2>"$work/err-a" &
    first=$!
    "$pack" --quiet --yes --size 100 --out "$work/out" "$work/b" 2>"$work/err-b" &
    second=$!
    status_a=0
    wait $first || status_a=$?
    status_b=0
    wait $second || status_b=$?

    if diff -r "$work/out" "$work/alone-a" >/dev/null; then
        winner=a
    elif diff -r "$work/out" "$work/alone-b" >/dev/null; then
        winner=b
    else
        echo "try $try: the folder holds a mix of both runs (status $status_a and $status_b)" >&2
        ls -l "$work/out" >&2
        exit 1
    fi
    for run in a b; do
        eval status=\$status_$run
        if [ "$status" -eq 0 ]; then
            continue
        fi
        if [ "$status" -ne 1 ] || [ "$run" = "$winner" ]; then
            echo "try $try: run $run ended with status $status; run $winner's output is there" >&2
            cat "$work/err-$run" >&2
            exit 1
        fi
        expected="glimpak-pack: Another run is already writing into $work/out"
        if [ "$(cat "$work/err-$run")" != "$expected" ]; then
            echo "try $try: run $run said: $(cat "$work/err-$run")" >&2
            exit 1
        fi
        overlapped=$((overlapped + 1))
    done
    try=$((try + 1))
done
if [ "$overlapped" -eq 0 ]; then
    echo "none of the $tries tries overlapped: the lock went untested" >&2
    exit 1
fi
echo "$tries tries, $overlapped of them overlapped; the folder always held one run's output"
