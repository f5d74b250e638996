#!/usr/bin/env bash
# glimpak-pack.exe under Wine beside the Windows way of joining files, copy /b
# (cmd.exe's, under the same Wine), on the same files: 1,000 and 10,000 small
# ones and a few big ones. Each is timed from start to end, Wine's start
# included for both, and the median of several runs is printed with the ratio.
# glimpak-pack writes its one chunk and the loader text; copy /b one file.
#   bench/windows_copy_bench.sh GLIMPAK_PACK_EXE [RUNS]
set -euo pipefail
pack=$(realpath "$1")
runs=${2:-5}
wine=${WINE:-/usr/lib/wine/wine64}
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

now() { date +%s.%N; }

# The seconds one run of the command takes, into a fresh output folder.
timed() {
    rm -rf out
    mkdir out
    local start
    start=$(now)
    "$@" > /dev/null 2>&1
    awk -v start="$start" -v end="$(now)" 'BEGIN { printf "%.3f\n", end - start }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Median seconds of RUNS runs, after one that warms the cache and Wine's server.
median_of() {
    timed "$@" > /dev/null
    for _ in $(seq "$runs"); do timed "$@"; done | median
}

pack_run() { "$wine" "$pack" --yes --quiet --size 8388608 --out out src; }
copy_run() { "$wine" cmd /c copy /b /y 'src\*.lbm' 'out\all.dat'; }

# SOURCE folder of COUNT files of SIZE bytes each, every byte random.
make_files() {
    rm -rf src
    mkdir src
    head -c $(($1 * $2)) /dev/urandom | split -b "$2" -d -a 5 --additional-suffix=.lbm - src/img
}

printf '%-22s %18s %12s %7s\n' files glimpak-pack.exe "copy /b" ratio
for set in "1000 2048" "10000 2048" "4 67108864"; do
    read -r count size <<< "$set"
    make_files "$count" "$size"
    packed=$(median_of pack_run)
    total=$(stat -c %s out/MixImage_1.dat)
    copied=$(median_of copy_run)
    [ "$(stat -c %s out/all.dat)" = "$total" ] || { echo "copy /b wrote another length" >&2; exit 1; }
    printf '%-22s %16s s %10s s %7s\n' "$count x $size bytes" "$packed" "$copied" \
        "$(awk -v a="$packed" -v b="$copied" 'BEGIN { printf "%.2f", a / b }')"
done
echo "(medians of $runs runs; ratio = glimpak-pack.exe / copy /b, lower is faster)"
