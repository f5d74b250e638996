#!/usr/bin/env bash
# CPack's Debian packages of the build tree, glimpak-pack and (with the
# window) glimpak: their control fields and dependencies, their files,
# lintian's verdict and the hardening of the programs; then both installed by
# dpkg into a throwaway root and checked there.
#   package_check.sh BUILD_DIR SOURCE_DIR VERSION WINDOW(0|1) HARDENED(0|1) SANITIZED(0|1)
set -euo pipefail
build=$1 source=$2 version=$3 window=$4 hardened=$5 sanitized=$6
. "$(dirname "$0")/installed_tree.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" > "$work/cpack.log" 2>&1 \
    || fail "cpack: $(cat "$work/cpack.log")"
arch=$(dpkg --print-architecture)
packages=(glimpak-pack)
[ "$window" = 1 ] && packages+=(glimpak)
made=$(find "$work/cpack" -maxdepth 1 -name '*.deb' -printf '%f\n' | sort)
wanted=$(for p in "${packages[@]}"; do echo "${p}_${version}_$arch.deb"; done | sort)
[ "$made" = "$wanted" ] || fail "cpack made:"$'\n'"$made"$'\n'"wanted:"$'\n'"$wanted"
deb() { echo "$work/cpack/$1_${version}_$arch.deb"; }

homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' \
    "$source/packaging/example.c_seed_31b1ab4b.glimpak.metainfo.xml")
for p in "${packages[@]}"; do
    field() { dpkg-deb -f "$(deb "$p")" "$1"; }
    [ "$(field Package)" = "$p" ] || fail "Package: $(field Package)"
    [ "$(field Version)" = "$version" ] || fail "$p Version: $(field Version)"
    [ "$(field Architecture)" = "$arch" ] || fail "$p Architecture: $(field Architecture)"
    # The same site, or none in either.
    [ "$(field Homepage)" = "$homepage" ] || fail "$p Homepage '$(field Homepage)' is not the metainfo's '$homepage'"
    [[ $(field Maintainer) =~ ^[A-Za-z][^\<]*\ \<[^@\>]+@[^@\>]+\>$ ]] || fail "$p Maintainer: $(field Maintainer)"
    [[ $(field Maintainer) != *example.org* ]] || fail "$p Maintainer is a placeholder: $(field Maintainer)"
done

# The names in a Depends field, after checking each entry's form.
depends_names() {
    local depends entries entry
    depends=$(dpkg-deb -f "$(deb "$1")" Depends)
    IFS=',' read -ra entries <<< "$depends"
    for entry in "${entries[@]}"; do
        entry=${entry# }
        [[ $entry =~ ^([a-z0-9][a-z0-9.+-]+)(\ \((>=|<=|=|>>|<<)\ [^\)]+\))?$ ]] \
            || fail "bad Depends entry '$entry' of $1: $depends"
        echo "${BASH_REMATCH[1]}"
    done | sort
}
# A build server installs glimpak-pack with no more than the C++ runtime and
# zlib, which every Debian system has (Priority: required), and from a
# sanitizer build the sanitizers' runtime.
names=$(depends_names glimpak-pack)
for name in libc6 libstdc++6; do
    grep -qx -- "$name" <<< "$names" || fail "glimpak-pack does not depend on $name: $names"
done
runtime=(-e libc6 -e libstdc++6 -e libgcc-s1 -e zlib1g)
[ "$sanitized" = 1 ] && runtime+=(-e 'libasan[0-9]*' -e 'libubsan[0-9]*')
extra=$(grep -vx "${runtime[@]}" <<< "$names" || true)
[ -z "$extra" ] || fail "glimpak-pack depends on more than the C++ runtime: $extra"
if [ "$window" = 1 ]; then
    names=$(depends_names glimpak)
    [ -z "$(uniq -d <<< "$names")" ] || fail "glimpak names a package twice: $names"
    for name in glimpak-pack libqt6widgets6 fonts-nanum qt6-qpa-plugins libc6 libstdc++6; do
        grep -qx -- "$name" <<< "$names" || fail "glimpak does not depend on $name: $names"
    done
    [[ $(dpkg-deb -f "$(deb glimpak)" Depends) == *"glimpak-pack (= $version)"* ]] \
        || fail "glimpak does not depend on glimpak-pack of its own version"
fi

# Each package holds its own files, owned by root, all below /usr.
for p in "${packages[@]}"; do
    dpkg-deb -c "$(deb "$p")" > "$work/contents"
    awk '$2 != "root/root" { exit 1 }' "$work/contents" || fail "$p files not owned by root"
    awk '$6 !~ /^\.\/usr\// && $6 != "./" { exit 1 }' "$work/contents" || fail "$p has files outside /usr"
    grep -q "^-rwxr-xr-x .* \./usr/bin/$p\$" "$work/contents" || fail "$p: mode of usr/bin/$p"
    found=$(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' "$work/contents" | sort)
    wanted=$(if [ "$p" = glimpak ]; then window_files; else pack_files; fi | sort)
    [ "$found" = "$wanted" ] || fail "$p holds:"$'\n'"$found"$'\n'"wanted:"$'\n'"$wanted"
done

# Lintian-clean: no error and no warning, and no override needed. Its
# informational tags are shown in the log.
debs=()
for p in "${packages[@]}"; do debs+=("$(deb "$p")"); done
lintian --display-info --fail-on error,warning "${debs[@]}" > "$work/lintian.log" 2>&1 \
    || fail "lintian:"$'\n'"$(cat "$work/lintian.log")"
grep -v 'running with root privileges' "$work/lintian.log" || true

# Debian's hardening of every program: PIE, stack protector, fortified
# functions, RELRO with immediate binding. Control-flow protection is left
# out: Debian 12's own start files are not built for it, so no program linked
# against them can have it.
# Sanitizer, fuzzer and unoptimized builds are not fortified and not checked.
if [ "$hardened" = 1 ]; then
    for p in "${packages[@]}"; do dpkg -x "$(deb "$p")" "$work/unpacked"; done
    hardening-check --nocfprotection "$work"/unpacked/usr/bin/* > "$work/hardening.log" 2>&1 \
        || fail "hardening-check:"$'\n'"$(cat "$work/hardening.log")"
else
    echo "not a fortified build: the programs' hardening is not checked"
fi

# Installed by dpkg into a throwaway root whose package database is this
# machine's: the window alone is refused for lack of glimpak-pack, both go in.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
touch "$root/var/lib/dpkg/available"
install_debs() { dpkg --root="$root" --force-not-root -i "$@" > "$work/dpkg.log" 2>&1; }
if [ "$window" = 1 ]; then
    ! install_debs "$(deb glimpak)" || fail "dpkg installed glimpak without glimpak-pack"
    grep -q "glimpak depends on glimpak-pack" "$work/dpkg.log" \
        || fail "dpkg refused glimpak for another reason: $(grep -v 'files list file' "$work/dpkg.log")"
fi
install_debs "${debs[@]}" || fail "dpkg -i: $(grep -v 'files list file' "$work/dpkg.log")"
for p in "${packages[@]}"; do
    [ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' "$p")" = "install ok installed" ] \
        || fail "$p is not installed in the throwaway root"
done
rm -r "$root/var"
check_installed_tree "$root/usr" "$source" "$build" "$version" "$window"

# What the README tells a user to run resolves on this machine too.
apt-get install -s --no-install-recommends "${debs[@]}" > "$work/apt.log" 2>&1 \
    || fail "apt-get install -s: $(cat "$work/apt.log")"
for p in "${packages[@]}"; do
    echo "$(basename "$(deb "$p")"): Depends: $(dpkg-deb -f "$(deb "$p")" Depends)"
done
