#!/usr/bin/env bash
# Sets up, builds and then runs GLIMPAK or its tests.
#   ./dev.sh run    install what is missing, build, start the window
#   ./dev.sh test   install what is missing, build, run every test
#   ./dev.sh build  install what is missing, build
#   ./dev.sh bench  install what is missing, build, run every benchmark
set -euo pipefail

cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}

PACKAGES=(
    build-essential cmake g++ pkg-config
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    qt6-base-dev qt6-svg-dev libgl-dev
    fonts-nanum fonts-noto-cjk
    locales xvfb xauth imagemagick
    default-jdk-headless netpbm
    clang-14 libclang-rt-14-dev valgrind
    dpkg-dev file desktop-file-utils groff-base
)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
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

case "${1:-}" in
    run)
        install_packages
        build
        exec "$BUILD_DIR/glimpak"
        ;;
    test)
        install_packages
        build
        ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
        ;;
    build)
        install_packages
        shift
        build "$@"
        ;;
    bench)
        install_packages
        build -DGLIMPAK_BENCH=ON
        cmake --build "$BUILD_DIR" --target bench
        ;;
    *)
        echo "usage: $0 run|test|build|bench" >&2
        exit 2
        ;;
esac
