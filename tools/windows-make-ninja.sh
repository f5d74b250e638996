#!/usr/bin/env bash
# Windows make and Windows ninja, cross-built from Debian's own source
# packages (bookworm's make-dfsg and ninja-build) with the mingw-w64 of the
# Windows build, for the depfile check under Wine: DEST/make.exe and
# DEST/ninja.exe. Built once: a second run finds them and fetches nothing.
#   windows-make-ninja.sh DEST
set -euo pipefail

mkdir -p "$1"
dest=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -x "$dest/make.exe" ] && [ -x "$dest/ninja.exe" ]; then
    exit 0
fi

fail() {
    echo "windows-make-ninja.sh: $*" >&2
    exit 1
}

work=$dest/work
rm -rf "$work"
mkdir -p "$work/sources" "$work/lists/partial" "$work/cache/archives/partial" "$work/src"

# apt with a source list and an index of its own, so that the machine's apt
# setup stays as it is. apt checks the index against Debian's archive key
# and every file it fetches against the index.
touch "$work/sources.list"
cat > "$work/sources/debian-src.sources" << 'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_options=(
    -o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/sources"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o Debug::NoLocking=1
    -o APT::Sandbox::User="$(id -un)"
)
# An index that could not be fetched is only a warning to apt.
if ! apt-get "${apt_options[@]}" -q update > "$work/fetch.log" 2>&1 || grep -q '^[WE]:' "$work/fetch.log" ||
    ! (cd "$work/src" && apt-get "${apt_options[@]}" -q source make-dfsg ninja-build) >> "$work/fetch.log" 2>&1; then
    cat "$work/fetch.log" >&2
    fail "could not fetch the sources of make-dfsg and ninja-build from deb.debian.org"
fi
make_src=$(echo "$work"/src/make-dfsg-*/)
ninja_src=$(echo "$work"/src/ninja-build-*/)
if [ ! -d "$make_src" ] || [ ! -d "$ninja_src" ]; then
    fail "apt-get source left no make-dfsg and ninja-build folders"
fi

# make as its build_w32.bat builds it with gcc: its Windows configuration
# header and its list of sources, compiled six at a time.
objects=$work/make-objects
mkdir -p "$objects/src" "$objects/lib"
cp "$make_src/src/config.h.W32" "$objects/src/config.h"
cp "$make_src/lib/glob.in.h" "$objects/lib/glob.h"
cp "$make_src/lib/fnmatch.in.h" "$objects/lib/fnmatch.h"
units=$(sed -n 's/^call :Compile \([a-z0-9/_-]*\).*/\1/p' "$make_src/build_w32.bat")
[ -n "$units" ] || fail "no sources found in make's build_w32.bat"
(
    cd "$make_src"
    # shellcheck disable=SC2016 # expanded by the sh that xargs starts
    printf '%s\n' "$units" | xargs -P 6 -I{} sh -c 'x86_64-w64-mingw32-gcc-posix -mthreads -std=gnu99 -O2 \
        -I"$1/src" -Isrc -I"$1/lib" -Ilib -Isrc/w32/include -DWINDOWS32 -DHAVE_CONFIG_H \
        -o "$1/$(echo "$2" | tr / _).o" -c "$2.c"' sh "$objects" {}
) > "$work/make-build.log" 2>&1 || { cat "$work/make-build.log" >&2; fail "make did not build"; }
x86_64-w64-mingw32-gcc-posix -mthreads -static -o "$work/make.exe" "$objects"/*.o \
    -lkernel32 -luser32 -ladvapi32 -lshell32 >> "$work/make-build.log" 2>&1 ||
    { cat "$work/make-build.log" >&2; fail "make did not link"; }

# ninja with its own CMakeLists. That adds windows/ninja.manifest, which only
# MSVC's linker puts into the exe; here windres does, so that this ninja
# reads names as UTF-8, as the ninja released for Windows does.
printf '1 24 "%s"\n' "$ninja_src/windows/ninja.manifest" > "$work/ninja-manifest.rc"
x86_64-w64-mingw32-windres "$work/ninja-manifest.rc" -O coff -o "$work/ninja-manifest.o"
{
    cmake -S "$ninja_src" -B "$work/ninja-build" -G Ninja --toolchain "$root/cmake/MinGW-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "-DCMAKE_EXE_LINKER_FLAGS=-static $work/ninja-manifest.o" &&
        cmake --build "$work/ninja-build" -j 6 --target ninja
} > "$work/ninja-build.log" 2>&1 || { cat "$work/ninja-build.log" >&2; fail "ninja did not build"; }

cp "$work/make.exe" "$work/ninja-build/ninja.exe" "$dest/"
echo "Built $(basename "$make_src") and $(basename "$ninja_src") for Windows into $dest"
rm -rf "$work"
