#!/usr/bin/env bash
# Sets up, builds and then runs GLIMPAK or its tests.
#   ./dev.sh run    install what is missing to build and run, build, start the window
#   ./dev.sh test   install what is missing to build and test, build, run every test
#   ./dev.sh build [CMAKE OPTIONS...]  install what is missing to build, tests included, build
#   ./dev.sh cli    install only what glimpak-pack needs, build it without the
#                   window into $BUILD_DIR-cli, run its tests and the engine's
#   ./dev.sh screenshot  install, build, take the README's docs/screenshot.png and
#                   docs/screenshot_en.png
#   ./dev.sh bench  install what is missing, build, run every benchmark
#   ./dev.sh windows  install the mingw-w64 cross compiler and Wine, build
#                   glimpak-pack.exe and its tests, and make.exe and ninja.exe
#                   from Debian's sources (once), run the tests under Wine
#   ./dev.sh bench-windows  build glimpak-pack.exe, time it against copy /b under Wine
set -euo pipefail

cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}

# What building and running GLIMPAK needs.
PACKAGES=(
    build-essential cmake g++ pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n qt6-l10n-tools
    nlohmann-json3-dev zlib1g-dev
    fonts-nanum fonts-noto-cjk fonts-dejavu-core
)

# What glimpak-pack alone needs to build, and its tests and the engine's add:
# no Qt, X or fonts.
CLI_PACKAGES=(build-essential cmake g++ nlohmann-json3-dev zlib1g-dev)
CLI_TEST_PACKAGES=(libgtest-dev libgmock-dev googletest locales)

# What building the tests adds: GoogleTest, the test locales' sources, Xlib
# for the X harness's settle tool and libfuse for its mount that hangs.
TEST_BUILD_PACKAGES=(
    libgtest-dev libgmock-dev googletest
    locales libx11-dev libfuse3-dev
)

# What running the tests adds: a display server, the image and Java tools of
# the product checks (ProGuard for the MIDP build), the packaging checks, the
# build tools they drive, the formatter, the sanitizers, fuzzers and valgrind
# of CI, the accessibility bus a screen reader talks to the window through,
# the sockets' state (ss) the X harness reports on a failure,
# the benchmarks' timing, memory and profiling tools, and the FUSE drivers
# and mkfs tools of the FAT, exFAT and NTFS checks.
TEST_PACKAGES=(
    "${TEST_BUILD_PACKAGES[@]}"
    libbenchmark-dev
    xvfb xauth imagemagick
    default-jdk-headless netpbm proguard-cli
    clang-14 libclang-rt-14-dev clang-format-14 valgrind
    dpkg-dev file desktop-file-utils groff-base
    lintian devscripts appstream
    xdotool openbox fluxbox icewm fuse3
    unzip
    make ninja-build meson ant python3-jsonschema bash-completion
    strace
    x11-utils wmctrl procps dbus-daemon iproute2
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus-x11
    libx11-6 libxfixes3
    time hyperfine linux-perf
    fusefat exfat-fuse exfatprogs ntfs-3g dosfstools
)

# What the Windows build of glimpak-pack takes: the cross compiler (its posix
# flavour, for std::thread) and its zlib, GoogleTest's sources to build with
# it, Wine to run the tests, groff for the man page as text, and apt's
# source tools with Debian's archive key for the make and ninja that the
# depfile check builds from Debian's sources.
WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest nlohmann-json3-dev wine64 cmake ninja-build
    groff-base python3 dpkg-dev debian-archive-keyring
)

# Installs what is missing of the packages named.
install_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "GLIMPAK needs these Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}

build() {
    local flags=()
    [ -n "${CI:-}" ] && flags+=(-DGLIMPAK_WERROR=ON)
    cmake -S . -B "$BUILD_DIR" "${flags[@]}" "$@"
    cmake --build "$BUILD_DIR" -j "$(nproc)"
}

# glimpak-pack.exe and its tests cross-built into $BUILD_DIR-windows, with
# Wine in a prefix of its own, quiet, and its server gone at the end, so that
# nothing is left running (CI has no terminal to stop it).
windows_build() {
    install_packages "${WINDOWS_PACKAGES[@]}"
    windows_dir=$BUILD_DIR-windows
    mkdir -p "$windows_dir"
    export WINEPREFIX=${WINEPREFIX:-$(cd "$windows_dir" && pwd)/wine} WINEDEBUG=-all
    unset DISPLAY WAYLAND_DISPLAY
    trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
    # The prefix made first, so that the test discovery during the build
    # does not spend its time limit on it.
    # Its first start has been seen to fail once (exit 53) on a busy
    # machine and then succeed: a second try, whose log is shown if it
    # fails too.
    if ! /usr/lib/wine/wine64 wineboot --init > /dev/null 2>&1; then
        /usr/lib/wine/wineserver -k 2>/dev/null || true
        /usr/lib/wine/wine64 wineboot --init > "$windows_dir/wineboot.log" 2>&1 ||
            { cat "$windows_dir/wineboot.log"; exit 1; }
    fi
    /usr/lib/wine/wineserver -w
    cmake -S . -B "$windows_dir" -G Ninja --toolchain cmake/MinGW-w64.cmake -DBUILD_TESTING=ON \
        $([ -n "${CI:-}" ] && echo -DGLIMPAK_WERROR=ON)
    cmake --build "$windows_dir" -j "$(nproc)"
}

case "${1:-}" in
    run)
        install_packages "${PACKAGES[@]}"
        build -DBUILD_TESTING=OFF
        exec "$BUILD_DIR/glimpak"
        ;;
    test)
        install_packages "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
        build -DBUILD_TESTING=ON
        ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
        ;;
    screenshot)
        install_packages "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
        build -DBUILD_TESTING=ON
        tools/screenshot.sh "$BUILD_DIR/glimpak" docs/screenshot.png
        # The English window, in the test locale the build compiles.
        LOCPATH=$(realpath "$BUILD_DIR/locales") LC_ALL=en_US.UTF-8 \
            tools/screenshot.sh "$BUILD_DIR/glimpak" docs/screenshot_en.png
        ;;
    cli)
        install_packages "${CLI_PACKAGES[@]}" "${CLI_TEST_PACKAGES[@]}"
        BUILD_DIR=$BUILD_DIR-cli
        build -DGLIMPAK_BUILD_UI=OFF -DBUILD_TESTING=ON -DGLIMPAK_BENCH=OFF
        ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -R '^(core|cli)\.'
        ;;
    build)
        install_packages "${PACKAGES[@]}" "${TEST_BUILD_PACKAGES[@]}"
        shift
        build "$@"
        ;;
    bench)
        install_packages "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
        build -DGLIMPAK_BENCH=ON
        cmake --build "$BUILD_DIR" --target bench
        ;;
    windows)
        windows_build
        tools/windows-make-ninja.sh "$windows_dir/debian-tools"
        ctest --test-dir "$windows_dir" --output-on-failure -j "$(nproc)"
        (cd "$windows_dir" && cpack -G ZIP)
        ;;
    bench-windows)
        # Apart from bench, which needs no Wine.
        windows_build
        bench/windows_copy_bench.sh "$windows_dir/cli/glimpak-pack.exe"
        ;;
    *)
        echo "usage: $0 run|test|build|cli|screenshot|bench|windows|bench-windows" >&2
        exit 2
        ;;
esac
