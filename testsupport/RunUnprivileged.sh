#!/bin/sh
# Runs a test program as an ordinary user:
#   RunUnprivileged.sh [--pack GLIMPAK_PACK] LOCALE_DIR PROGRAM [ARGUMENTS...]
# As root (CI), the program, the test locales and glimpak-pack are copied to
# a fresh folder under /tmp and the program is started there as "nobody",
# told where the copies are through GLIMPAK_LOCALE_DIR and GLIMPAK_PACK: the
# build tree may lie in a folder that only root may enter (a checkout in
# root's home). Otherwise the program runs as it is.
set -eu
pack=
if [ "$1" = --pack ]; then
    pack=$2
    shift 2
fi
locales=$1
program=$2
shift 2
if [ "$(id -u)" -ne 0 ]; then
    exec "$program" "$@"
fi
place=$(mktemp -d /tmp/glimpak-unprivileged-XXXXXX)
trap 'rm -rf "$place"' EXIT
cp "$program" "$place/"
cp -R "$locales" "$place/locales"
copies="GLIMPAK_LOCALE_DIR=$place/locales"
if [ -n "$pack" ]; then
    cp "$pack" "$place/glimpak-pack"
    copies="$copies GLIMPAK_PACK=$place/glimpak-pack"
fi
chmod -R a+rX "$place"
# shellcheck disable=SC2086 # copies is a list of words
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH=/usr/bin:/bin TMPDIR=/tmp $copies \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    "$place/$(basename "$program")" "$@"
