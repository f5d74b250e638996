# Helpers for the checks that build a real project with glimpak-pack as one
# of its steps; sourced after "tool" (make, ninja or a cmake build folder) is
# set.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs the build, printing what it said; fails when it did not end well.
build() {
    case $tool in
    make) make 2>&1 ;;
    ninja) ninja 2>&1 ;;
    cmake:*) cmake --build "${tool#cmake:}" 2>&1 ;;
    meson:*) meson compile -C "${tool#meson:}" 2>&1 ;;
    esac
}

# The build runs glimpak-pack, and ends well.
expect_packed() {
    local said
    said=$(build) || fail "the build failed after $1: $said"
    # CMake shows the step by its comment, not by its command.
    [[ $said == *glimpak-pack* || ($tool == cmake:* && $said == *"Generating res/MixImageText.txt"*) ||
        ($tool == meson:* && $said == *"Generating resources"*) ]] \
        || fail "the build did not pack after $1: $said"
}

# The build has nothing to do: it runs no command at all.
expect_nothing_to_do() {
    local said
    said=$(build) || fail "the build failed after $1: $said"
    case $tool in
    make) [[ $said == *"is up to date."* || $said == *"Nothing to be done"* ]] ;;
    ninja) [[ $said == "ninja: no work to do." ]] ;;
    cmake:*) [[ $said != *glimpak-pack* && $said != *"Generating"* ]] ;;
    meson:*) [[ $said == *"ninja: no work to do."* ]] ;;
    esac || fail "the build ran something again after $1: $said"
}

# Dates the given files and folders one nanosecond after the stamp of the
# file $1: newer than the build that wrote it, yet older than the next
# build's own stamp. Without this, a change made in the same tick of the
# file system's clock as the build could pass unseen.
date_after() {
    local stamp seconds nanos
    stamp=$(stat -c %.9Y "$1")
    shift
    seconds=${stamp%.*}
    nanos=$((10#${stamp#*.} + 1))
    if ((nanos == 1000000000)); then
        seconds=$((seconds + 1))
        nanos=0
    fi
    touch -h -d "$(printf '@%d.%09d' "$seconds" "$nanos")" "$@"
}
