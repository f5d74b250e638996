#!/usr/bin/env bash
# CPack's Debian package of the build tree: its control fields, its
# dependencies and its files, unpacked with dpkg -x.
#   package_check.sh BUILD_DIR SOURCE_DIR VERSION WINDOW(0|1)
set -euo pipefail
build=$1 source=$2 version=$3 window=$4
. "$(dirname "$0")/installed_tree.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" > "$work/cpack.log" 2>&1 \
    || fail "cpack: $(cat "$work/cpack.log")"
debs=("$work"/cpack/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: $(ls "$work/cpack")"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "glimpak_${version}_$arch.deb" ] || fail "package file name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = glimpak ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"

# Every entry a package name with an optional version, none empty; the
# libraries the programs link are there, and so is what the window needs.
depends=$(field Depends)
IFS=',' read -ra entries <<< "$depends"
names=()
for entry in "${entries[@]}"; do
    entry=${entry# }
    [[ $entry =~ ^([a-z0-9][a-z0-9.+-]+)(\ \((>=|<=|=|>>|<<)\ [^\)]+\))?$ ]] \
        || fail "bad Depends entry '$entry' in: $depends"
    names+=("${BASH_REMATCH[1]}")
done
needed=(libc6 libstdc++6)
[ "$window" = 1 ] && needed+=(libqt6widgets6 fonts-nanum qt6-qpa-plugins)
for name in "${needed[@]}"; do
    printf '%s\n' "${names[@]}" | grep -qx -- "$name" || fail "Depends lacks $name: $depends"
done
[ "$(printf '%s\n' "${names[@]}" | sort | uniq -d)" = "" ] || fail "a package named twice: $depends"

# Owned by root, programs executable, nothing outside /usr.
dpkg-deb -c "$deb" > "$work/contents"
awk '$2 != "root/root" { exit 1 }' "$work/contents" || fail "files not owned by root: $(cat "$work/contents")"
awk '$6 !~ /^\.\/usr\// && $6 != "./" { exit 1 }' "$work/contents" || fail "files outside /usr"
grep -q '^-rwxr-xr-x .* \./usr/bin/glimpak-pack$' "$work/contents" || fail "glimpak-pack mode"

dpkg -x "$deb" "$work/root"
check_installed_tree "$work/root/usr" "$source" "$version" "$window"
echo "$(basename "$deb"): Depends: $depends"
