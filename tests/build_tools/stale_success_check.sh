#!/usr/bin/env bash
# A glimpak-pack --depfile step of a real make build that is stopped by a
# real SIGTERM in the middle of a long image, or that fails, leaves nothing
# make takes for done: the next make packs again, also on the first build,
# when there is no depfile yet.
#   stale_success_check.sh GLIMPAK_PACK
set -euo pipefail

pack=$1
tool=make
. "$(dirname "$0")/build_project.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir images
printf one > images/a.lbm
# Sparse: no disk to read, but every byte to copy, so that the run is in the
# middle of it long enough to be stopped there.
truncate -s 256M images/b.lbm
printf three > images/c.lbm
# Without quotes make starts glimpak-pack itself, with no shell between.
printf 'res/MixImageText.txt:\n\t%s -y -q -o res --depfile pack.d images\n-include pack.d\n' "$pack" > Makefile

# The state letter of process PID, "gone" once it has ended.
state_of() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2> /dev/null | cut -d' ' -f1)
    [[ -n $state && $state != Z ]] && echo "$state" || echo gone
}

# Whether the stopped glimpak-pack PID is copying b.lbm: it has written some
# of a new chunk 2 (not the old one, of old_size bytes) and still holds b.lbm
# open.
copying_the_long_image() {
    local size
    size=$(stat -c %s res/MixImage_2.dat 2> /dev/null || echo 0)
    ((size > 0 && size != old_size)) &&
        [[ -n $(find "/proc/$1/fd" -mindepth 1 -lname "$work/images/b.lbm" 2> /dev/null) ]]
}

# Starts make, and sends SIGTERM to the glimpak-pack it started while b.lbm
# is being copied into its chunk; make must fail. glimpak-pack is stopped
# (SIGSTOP) until it is seen in the middle of the copy, and the SIGTERM
# comes before it goes on, so that it cannot end the copy first.
make_stopped_in_the_long_image() {
    old_size=$(stat -c %s res/MixImage_2.dat 2> /dev/null || echo 0)
    make > make.log 2>&1 &
    local make_pid=$! pack_pid=""
    until [[ -n $pack_pid ]]; do
        kill -0 "$make_pid" 2> /dev/null || fail "make ended before it started glimpak-pack: $(cat make.log)"
        pack_pid=$(pgrep -P "$make_pid" || true)
    done
    while :; do
        kill -STOP "$pack_pid" 2> /dev/null
        until [[ $(state_of "$pack_pid") == T ]]; do
            [[ $(state_of "$pack_pid") != gone ]] || fail "glimpak-pack ended before the long image: $(cat make.log)"
        done
        copying_the_long_image "$pack_pid" && break
        kill -CONT "$pack_pid"
    done
    kill -TERM "$pack_pid"
    kill -CONT "$pack_pid"
    if wait "$make_pid"; then
        fail "make succeeded although glimpak-pack was stopped: $(cat make.log)"
    fi
    local said
    said=$(cat make.log)
    [[ $said == *"interrupted by SIGTERM after 2 files of 3; MixImageText.txt is removed, so that the build packs again"* ]] \
        || fail "glimpak-pack did not say how it stopped: $said"
    [[ ! -e res/MixImageText.txt ]] || fail "a stopped run left its loader text"
}

# The first build, stopped: there is no depfile to make anything out of date.
make_stopped_in_the_long_image
[[ ! -e pack.d ]] || fail "a stopped first run left a depfile"
expect_packed "a stopped first build"
expect_nothing_to_do "a whole build after a stopped one"

# A later build, stopped: the depfile of the build before it stays. The long
# image changes too, or its chunk would be left as it is; it shrinks, so that
# the new chunk never has the old one's size, and its first byte differs, so
# that the comparison with the old chunk before the run stops at once rather
# than read it through while the test holds the run stopped.
printf changed > images/c.lbm
printf x | dd of=images/b.lbm conv=notrunc status=none
truncate -s 250M images/b.lbm
date_after res/MixImageText.txt images/c.lbm
make_stopped_in_the_long_image
expect_packed "a stopped later build"
grep -q changed res/MixImage_3.dat || fail "the changed image is not packed"
expect_nothing_to_do "a whole build after a stopped later one"

# A failure: a folder where chunk 2 goes. It is found before anything is
# replaced, so the old loader text stays as it was, older than the image.
rm images/b.lbm
truncate -s 60K images/b.lbm
date_after res/MixImageText.txt images/b.lbm images
rm res/MixImage_2.dat
mkdir res/MixImage_2.dat
cp -p res/MixImageText.txt old-text
if said=$(make 2>&1); then
    fail "make succeeded although chunk 2 could not be written: $said"
fi
cmp -s old-text res/MixImageText.txt && [[ ! res/MixImageText.txt -nt old-text && images/b.lbm -nt res/MixImageText.txt ]] ||
    fail "a failed run changed the old loader text: $said"
rmdir res/MixImage_2.dat
expect_packed "a failed build"
expect_nothing_to_do "a whole build after a failed one"
echo "PASS: stopped and failed runs"
