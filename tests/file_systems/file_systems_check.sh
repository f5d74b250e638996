#!/usr/bin/env bash
# glimpak-pack runs, re-runs, pruned re-runs and re-runs after a SIGKILL on
# the disks users have: FAT (fusefat), exFAT (exfat-fuse on a loop device),
# NTFS (ntfs-3g) and a file system without links or renameat2 flags
# (bare_fs), each an image mounted in this test's own folder. Each run's
# output must equal a run's into a fresh folder on the local disk, with
# nothing left over and the user's own files untouched.
#   file_systems_check.sh GLIMPAK_PACK BARE_FS WORK_FOLDER KIND...
# KIND is fat, exfat, ntfs, bare or bare-no-rename-over. A kind whose driver
# or loop device is missing is skipped, saying so; exits 77 (skipped) without
# root or /dev/fuse, or when every kind was skipped.
set -u

pack=$1 bare_fs=$2 work=$3
shift 3

skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "mounting images needs root"
[ -c /dev/fuse ] || skip "no /dev/fuse"

failures=0 ran=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
skipped() { echo "skipped: $*"; }

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
mounts=() loops=()
cleanup() {
    for m in "${mounts[@]}"; do fusermount3 -u "$m" 2>/dev/null || fusermount -u "$m" 2>/dev/null || umount "$m"; done
    for l in "${loops[@]}"; do losetup -d "$l"; done
}
trap cleanup EXIT

# Images of several sizes, one large enough that a run takes a while to kill.
images=$work/images
mkdir -p "$images"
for i in 1 2 3 4 5 6 7 8; do head -c $((i * 7000 + 13)) /dev/urandom > "$images/a$i.png"; done
head -c 12000000 /dev/urandom > "$images/b.png"
few=$work/few
mkdir -p "$few"
cp "$images"/a1.png "$images"/a2.png "$few"/

run() { "$pack" -q -y --order=bytes -t png -s 16 "$@"; }
# What a run into a fresh local folder writes, to compare with.
run -o "$work/expected" "$images" 2>/dev/null || { echo "reference run failed"; exit 1; }
run -o "$work/expected-few" "$few" 2>/dev/null || { echo "reference run failed"; exit 1; }

# Mounts a fresh file system of KIND on FOLDER.
mount_kind() {
    local kind=$1 folder=$2 size=${3:-64M} image=$2.img loop
    mkdir -p "$folder"
    rm -f "$image"
    truncate -s "$size" "$image"
    case $kind in
    fat)
        command -v fusefat > /dev/null && command -v mkfs.vfat > /dev/null || { skipped "$kind: no fusefat or mkfs.vfat"; return 2; }
        mkfs.vfat "$image" > /dev/null && fusefat -o rw+ "$image" "$folder" > /dev/null || return 1 ;;
    exfat)
        command -v mount.exfat-fuse > /dev/null && command -v mkfs.exfat > /dev/null || { skipped "$kind: no exfat-fuse"; return 2; }
        mkfs.exfat "$image" > /dev/null || return 1
        loop=$(losetup -f --show "$image") || { skipped "$kind: no loop device"; return 2; }
        loops+=("$loop")
        mount.exfat-fuse "$loop" "$folder" > /dev/null 2>&1 || return 1 ;;
    ntfs)
        command -v ntfs-3g > /dev/null && command -v mkntfs > /dev/null || { skipped "$kind: no ntfs-3g"; return 2; }
        mkntfs -F -Q "$image" > /dev/null 2>&1 && ntfs-3g "$image" "$folder" || return 1 ;;
    bare | bare-no-rename-over)
        rm -f "$image"
        mkdir -p "$folder.below"
        if [ "$kind" = bare ]; then "$bare_fs" "$folder.below" "$folder"; else "$bare_fs" --no-rename-over "$folder.below" "$folder"; fi || return 1 ;;
    esac
    mounts+=("$folder")
}

# The output folder holds exactly what a fresh run writes, and the user's
# own file.
same_as() {
    local expected=$1 out=$2 what=$3
    if ! diff -r -x user.txt -x .glimpak-old-mine -x 'manifest.json' "$expected" "$out" > /dev/null; then
        fail "$what: the output differs from a fresh run's"
        diff -r -q -x user.txt "$expected" "$out" | head -5
    fi
    [ "$(cat "$out/user.txt" 2>/dev/null)" = mine ] || fail "$what: the user's file is gone"
    [ "$(cat "$out/.glimpak-old-mine" 2>/dev/null)" = "not the program's" ] ||
        fail "$what: the user's .glimpak-old- file is gone"
}

# Runs the command; elapsed is then its time in seconds, to the millisecond.
timed() {
    local start
    start=$(date +%s%N)
    "$@"
    local status=$?
    local ms=$((($(date +%s%N) - start) / 1000000))
    elapsed=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))
    return $status
}

for kind in "$@"; do
    disk=$work/$kind
    mount_kind "$kind" "$disk"
    case $? in
    0) ran=$((ran + 1)) ;;
    2) continue ;;
    *) fail "$kind: cannot mount"; continue ;;
    esac
    out=$disk/out
    mkdir -p "$out"
    echo mine > "$out/user.txt"
    echo "not the program's" > "$out/.glimpak-old-mine"
    row="$kind:"

    timed run -o "$out" "$images" 2>/dev/null || fail "$kind: first run"
    same_as "$work/expected" "$out" "$kind first run"
    row="$row first ${elapsed}s"
    timed run -o "$out" --manifest "$out/manifest.json" --depfile "$disk/pack.d" "$images" 2>/dev/null ||
        fail "$kind: re-run"
    same_as "$work/expected" "$out" "$kind re-run"
    row="$row, re-run ${elapsed}s"
    timed run -o "$out" --manifest "$out/manifest.json" --depfile "$disk/pack.d" "$images" 2>/dev/null ||
        fail "$kind: second re-run with the manifest and depfile there"
    # The manifest and the depfile change: each is renamed over its old file.
    timed run -o "$out" --prune --manifest "$out/manifest.json" --depfile "$disk/pack.d" "$few" 2>"$work/err" ||
        fail "$kind: pruned re-run: $(grep -v warning "$work/err")"
    same_as "$work/expected-few" "$out" "$kind pruned re-run"
    [[ $(grep -c '"offset"' "$out/manifest.json") == 2 && $(grep -c 'a[0-9].png' "$disk/pack.d") == 4 ]] ||
        fail "$kind: the pruned re-run's manifest or depfile is not its own"
    row="$row, pruned ${elapsed}s"

    # Killed while it writes (at another chunk size, so that every chunk is
    # rewritten): the next run leaves the same as a fresh one.
    for delay in 0.05 0.2 0.5; do
        "$pack" -q -y --order=bytes -t png -s 40 -o "$out" "$images" 2>/dev/null &
        sleep "$delay"
        kill -KILL $! 2>/dev/null
        wait $! 2>/dev/null
        timed run -o "$out" "$images" 2>"$work/err" || fail "$kind: the run after a SIGKILL at ${delay}s: $(grep -v warning "$work/err")"
        same_as "$work/expected" "$out" "$kind after a SIGKILL at ${delay}s"
    done
    row="$row, after SIGKILL ${elapsed}s"
    echo "$row"
done

# A file system that is full or read-only names its own reason.
# A re-run that has something to replace: one image changed.
cp -r "$few" "$work/few-changed"
printf changed | dd of="$work/few-changed/a1.png" conv=notrunc 2> /dev/null
for full in exfat fat; do
    printf '%s\n' "$@" | grep -qx $full || continue
    disk=$work/full-$full
    if mount_kind $full "$disk" 4M; then
        run -o "$disk/out" "$few" 2>/dev/null || fail "full $full: first run"
        dd if=/dev/zero of="$disk/fill" bs=4k 2> /dev/null
        message=$(run -o "$disk/out" "$work/few-changed" 2>&1)
        case $message in
        *"No space left on device"*) ;;
        *) fail "a re-run on a full $full says: $message" ;;
        esac
        cmp -s "$work/expected-few/MixImage_1.dat" "$disk/out/MixImage_1.dat" ||
            fail "a failed re-run on a full $full lost the old chunk"
        [[ -z $(find "$disk/out" -name '.glimpak-old-*') ]] || fail "a failed re-run on a full $full left a folder"
    fi
done
if printf '%s\n' "$@" | grep -qx fat; then
    disk=$work/read-only-fat
    if mount_kind fat "$disk"; then
        run -o "$disk/out" "$few" 2>/dev/null || fail "read-only fat: first run"
        fusermount3 -u "$disk" 2>/dev/null || fusermount -u "$disk"
        fusefat -o ro "$disk.img" "$disk" > /dev/null
        message=$(run -o "$disk/out" "$few" 2>&1)
        case $message in
        *"Read-only file system"* | *"Permission denied"*) ;;
        *) fail "a re-run on a read-only FAT says: $message" ;;
        esac
    fi
fi

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
[ "$ran" -gt 0 ] || skip "no file system could be mounted"
echo "all file systems passed"
