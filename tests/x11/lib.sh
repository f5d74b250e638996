# Shared by the real-input tests: a private X server with openbox, the built
# glimpak started in it, and the few gestures and looks the tests need, all
# through X. Sourced by run.sh; every function fails the test on its own.

X11_TIMEOUT=${X11_TIMEOUT:-20}

fail() {
    echo "FAIL: $*" >&2
    shot "failure"
    exit 1
}

# Polls a command until it succeeds; fails the test after the timeout.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + X11_TIMEOUT))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
        sleep 0.05
    done
}

SHOT_NO=0
# The whole screen as the user would see it, kept beside the test's other files.
shot() {
    SHOT_NO=$((SHOT_NO + 1))
    [ -n "${DISPLAY:-}" ] || return 0
    import -window root "$(printf '%s/%02d-%s.png' "$ARTEFACTS" "$SHOT_NO" "$1")" 2>/dev/null || true
}

stop_all() {
    local pid
    for pid in ${APP_PID:-} ${A11Y_PID:-} ${WM_PID:-} ${X_PID:-}; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    APP_PID=
}

# A display number of the server's own choosing, then openbox on it.
start_x() {
    rm -rf "$ARTEFACTS"
    mkdir -p "$ARTEFACTS"
    WORK=$(mktemp -d "${X11_WORK_ROOT:-/tmp}/glimpak-x11.XXXXXX")
    trap 'stop_all; rm -rf "$WORK"' EXIT
    # A test stopped from outside (a timeout) still takes its servers down.
    trap 'exit 1' TERM INT HUP
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$ARTEFACTS/xvfb.log" &
    X_PID=$!
    wait_for "the X server" test -s "$WORK/display"
    export DISPLAY=":$(head -n1 "$WORK/display")"
    openbox --sm-disable >"$ARTEFACTS/openbox.log" 2>&1 &
    WM_PID=$!
    wait_for "openbox" wmctrl -m
}

# Starts glimpak in the given folder, which both panes then show.
start_glimpak() {
    local suppressions
    suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp
    (cd "$1" && exec env LOCPATH="$LOCALE_DIR" LC_ALL=ko_KR.UTF-8 TZ=UTC \
        LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions" "$GLIMPAK") \
        >"$ARTEFACTS/glimpak.log" 2>&1 &
    APP_PID=$!
    wait_for "the main window" find_window GLIMPAK
    MAIN=$(find_window GLIMPAK)
    wait_for "the main window to be active" is_active "$MAIN"
    shot "started"
}

# Visible windows whose title is exactly the given text, oldest first.
find_windows() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null
}

find_window() {
    find_windows "$1" | head -n1 | grep .
}

# A second window titled GLIMPAK is the error box.
find_error_box() {
    find_windows GLIMPAK | grep -vx "$MAIN" | head -n1 | grep .
}

# Gone, or a zombie waiting for its parent.
has_exited() {
    ! ps -o stat= -p "$1" | grep -qv Z
}

# Waits for the program to end; its exit status goes into EXIT_STATUS.
wait_for_exit() {
    wait_for "glimpak to quit" has_exited "$APP_PID"
    EXIT_STATUS=0
    wait "$APP_PID" || EXIT_STATUS=$?
    APP_PID=
}

is_active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

is_gone() {
    ! find_window "$1"
}

# Mapped, and not minimised.
is_shown() {
    xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable" &&
        ! xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN
}

is_minimised() {
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN ||
        xprop -id "$1" WM_STATE 2>/dev/null | grep -q "Iconic"
}

# Coordinates are inside the main window's client area, as laid out.
move_to() {
    xdotool mousemove --window "$MAIN" "$1" "$2"
}

click_at() {
    move_to "$1" "$2"
    xdotool click "${3:-1}"
}

# Ctrl and Shift clicks for the lists' multiple selection.
click_with() {
    move_to "$2" "$3"
    xdotool keydown "$1" click 1 keyup "$1"
}

# A press on one point, a walk in small steps and a release on another, as a
# hand drags.
drag() {
    local x=$1 y=$2 tx=$3 ty=$4 step
    move_to "$x" "$y"
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10 11 12; do
        move_to $((x + (tx - x) * step / 12)) $((y + (ty - y) * step / 12))
        sleep 0.03
    done
    sleep 0.1
    xdotool mouseup 1
}

# The rest of a drag already under way: steps onto the main window's point,
# then the release.
drag_steps_to() {
    local X Y x y step
    eval "$(xdotool getmouselocation --shell)"
    x=$(xwininfo -id "$MAIN" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$MAIN" | sed -n 's/.*Absolute upper-left Y: *//p')
    for step in 1 2 3 4 5 6 7 8 9 10 11 12; do
        xdotool mousemove $((X + (x + $1 - X) * step / 12)) $((Y + (y + $2 - Y) * step / 12))
        sleep 0.03
    done
    sleep 0.1
    xdotool mouseup 1
}

activate_main() {
    xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
    wait_for "the main window to be active" is_active "$MAIN"
}

keys() {
    xdotool key --clearmodifiers --delay 60 "$@"
}

# The colour of one pixel of the main window, as "r,g,b".
pixel() {
    local x y
    x=$(xwininfo -id "$MAIN" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$MAIN" | sed -n 's/.*Absolute upper-left Y: *//p')
    import -window root -crop "1x1+$((x + $1))+$((y + $2))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n1
}

# A selected row is drawn in the highlight's blue.
row_selected() {
    local r g b
    IFS=, read -r r g b <<<"$(pixel "$1" "$2")"
    [ -n "$r" ] && [ "$b" -gt 150 ] && [ "$r" -lt 110 ]
}

# The Mixing lamp is red where it is offered; the banner beneath is grey.
mixing_offered() {
    local r g b
    IFS=, read -r r g b <<<"$(pixel "$MIXING_LAMP_X" "$MIXING_LAMP_Y")"
    [ -n "$r" ] && [ "$r" -gt 150 ] && [ "$g" -lt 110 ] && [ "$b" -lt 110 ]
}

# The completion box of a run, answered with OK.
expect_completion() {
    wait_for "the completion message" find_window "확인"
    shot "${1:-completion}"
    local box
    box=$(find_window "확인")
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    keys Return
    wait_for "the completion message to close" is_gone "확인"
}

same_bytes() {
    cmp -s "$1" "$2" || fail "$1 differs from $2"
}

# Files of given sizes with bytes that differ from file to file.
make_file() {
    head -c "$2" /dev/urandom >"$1"
}
