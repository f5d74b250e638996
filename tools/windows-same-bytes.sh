#!/usr/bin/env bash
# Packs one folder of Korean-named PNGs with the Linux glimpak-pack and with
# glimpak-pack.exe under Wine, the folder given to Windows by a drive path,
# by its "\\?\" form and as a path longer than 260 characters, and fails
# unless every output is byte for byte the Linux one. --order=bytes on both;
# Wine reads the Unix names as UTF-8 under C.UTF-8.
#   tools/windows-same-bytes.sh LINUX-GLIMPAK-PACK WINDOWS-GLIMPAK-PACK.EXE
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
export WINEDEBUG=-all LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
work=$(mktemp -d)
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

# Wine shows the Unix root as drive Z:.
as_windows() { printf 'Z:%s' "${1//\//\\}"; }

deep=$work
while [ ${#deep} -lt 300 ]; do deep=$deep/깊은폴더_$(printf 'd%.0s' {1..30}); done
for folder in "$work/이미지" "$deep"; do
    mkdir -p "$folder"
    i=0
    for name in 가 나다 사진_01 한글이름 가나다라마바사 Z a 0; do
        i=$((i + 1))
        head -c $((i * 997)) /dev/urandom > "$folder/$name.png"
    done
done
cp "$work/이미지"/* "$deep"/

mkdir "$work/linux"
"$linux" -q --order=bytes -t png -s 4 -o "$work/linux" "$work/이미지"

status=0
check() {
    local form=$1 source=$2 out=$work/out-$3
    mkdir -p "$out"
    /usr/lib/wine/wine64 "$windows" -q --order=bytes -t png -s 4 -o "$(as_windows "$out")" "$source"
    if diff -r "$work/linux" "$out" > /dev/null; then
        echo "same bytes: $form ($(ls "$out" | wc -l) files)"
    else
        echo "DIFFERENT: $form"; diff -r "$work/linux" "$out" || true; status=1
    fi
}
check "drive path" "$(as_windows "$work/이미지")" drive
check "\\\\?\\ path" "\\\\?\\$(as_windows "$work/이미지")" long-form
check "forward slashes" "Z:$work/이미지" forward
check "path of ${#deep} characters" "$(as_windows "$deep")" deep
exit $status
