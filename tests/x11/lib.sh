# Shared by the real-input tests and the README's screenshot: a private X
# server with openbox, the built glimpak started in it, and the few gestures
# and looks the tests need, all through X. Every function fails the test on
# its own. The caller sets ARTEFACTS (logs and screenshots) and X11_SETTLE
# (the built glimpak_x11_settle), and may name the work folder's place and
# name (X11_WORK_ROOT, X11_WORK_NAME).

# Long enough for a machine loaded several times over: a wait ends as soon as
# what it waits for is there, so only a failure takes this long.
X11_TIMEOUT=${X11_TIMEOUT:-60}
X11_WM=${X11_WM:-openbox}

# The programs started here draw on this server alone, whatever the
# caller's session uses.
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI XDG_SESSION_TYPE

fail() {
    echo "FAIL: $*" >&2
    shot "failure"
    x_report >&2
    exit 1
}

# A server or program that died: the test fails at once, with its log.
fail_dead() {
    echo "FAIL: $1 has died; its log:" >&2
    cat "$2" >&2
    fail "$1 has died"
}

# What tells why a case failed on its X server: the server's state, its
# socket and who listens on it, the clients it serves, the machine's load
# and the logs. Each question to the server has a time limit: it may be the
# server that hangs.
x_report() {
    [ -n "${WORK:-}" ] || return 0
    local number=${DISPLAY:-} log
    echo "--- the X server at the failure: DISPLAY=${DISPLAY:-unset}, XAUTHORITY=${XAUTHORITY:-unset}"
    [ -z "${X_PID:-}" ] ||
        echo "Xvfb, pid $X_PID: $(has_exited "$X_PID" && echo ended || ps -o stat=,etime=,time= -p "$X_PID")"
    echo "load: $(cat /proc/loadavg); X servers on the machine: $(ps -e -o comm= | grep -cxE 'Xvfb|Xorg|Xwayland')"
    if [ -n "$number" ]; then
        number=${number#:}
        number=${number%%.*}
        echo "socket /tmp/.X11-unix/X$number: $(ls -l "/tmp/.X11-unix/X$number" 2>&1)"
        echo "listening there (state, waiting connections, path, process):"
        ss -xlpH 2>&1 | awk -v path="/tmp/.X11-unix/X$number" '$5 == path || $5 == "@" path { print "  " $2, $3, $5, $NF }'
        echo "clients holding windows: $(x_clients)"
        echo "xdpyinfo:"
        timeout 10 xdpyinfo 2>&1 | grep -E '^(name of display|vendor string|X.Org version|focus)|dimensions|xdpyinfo' |
            sed 's/^ */  /'
    fi
    for log in "$ARTEFACTS"/*.log "$WORK"/wm/.cache/openbox/openbox.log; do
        [ -s "$log" ] || continue
        echo "--- $log:"
        tail -n 40 "$log"
    done
    echo "---"
}

# The clients that own a window, named by the id base the server gave each
# (a window's id above its 21 low bits): their number, then the bases.
x_clients() {
    local id bases
    bases=$(for id in $(timeout 10 xwininfo -root -tree 2>/dev/null | grep -oE '^ +0x[0-9a-f]+'); do
        echo $((id >> 21))
    done | grep -vx 0 | sort -un)
    echo "$(grep -c . <<<"$bases"): $(paste -sd ' ' <<<"$bases")"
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

# As wait_for, while the process PID (its log in LOG) lives: false at once if
# it dies first, for the caller to fail or start it again.
wait_alive() {
    local what=$1 pid=$2 log=$3
    shift 3
    local deadline=$((SECONDS + X11_TIMEOUT))
    until "$@" >/dev/null 2>&1; do
        has_exited "$pid" && ! "$@" >/dev/null 2>&1 && return 1
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "timed out waiting for $what; its threads:
$(ps -L -o tid,stat,wchan:32,time,comm -p "$pid")
its log so far: $(cat "$log")"
        sleep 0.05
    done
}

# Returns once the window's program has handled every gesture made so far
# and drawn what followed.
settle() {
    "$X11_SETTLE" "${1:-$MAIN}" "$X11_TIMEOUT" || fail "the window ${1:-$MAIN} stopped answering"
}

SHOT_NO=0
# The whole screen as the user would see it, kept beside the test's other files.
shot() {
    SHOT_NO=$((SHOT_NO + 1))
    [ -n "${DISPLAY:-}" ] || return 0
    import -window root "$(printf '%s/%02d-%s.png' "$ARTEFACTS" "$SHOT_NO" "$1")" 2>/dev/null || true
}

# Each program is asked to end; one that has not ended within a grace of
# its own is killed, and said so, so that a test that failed still ends at
# once.
stop_all() {
    local pid deadline grace=10
    for pid in ${APP_PID:-} ${A11Y_PID:-} ${WM_PID:-} ${X_PID:-} ${BUS_PID:-}; do
        # One that a test holds stopped hears the signal once it goes on.
        kill "$pid" 2>/dev/null || true
        kill -CONT "$pid" 2>/dev/null || true
        deadline=$((SECONDS + grace))
        until has_exited "$pid" || [ "$SECONDS" -ge "$deadline" ]; do
            sleep 0.05
        done
        if ! has_exited "$pid"; then
            echo "process $pid ($(ps -o comm= -p "$pid")) did not end on SIGTERM; killed" >&2
            kill -KILL "$pid" 2>/dev/null || true
        fi
        wait "$pid" 2>/dev/null || true
    done
    APP_PID=
}

# A display number of the server's own choosing, then the window manager
# X11_WM (openbox unless named) on it.
start_x() {
    rm -rf "$ARTEFACTS"
    mkdir -p "$ARTEFACTS"
    WORK=$(mktemp -d "${X11_WORK_ROOT:-/tmp}/${X11_WORK_NAME:-glimpak-x11}.XXXXXX")
    trap 'stop_all; rm -rf "$WORK"' EXIT
    # A test stopped from outside (a timeout) still takes its servers down.
    trap 'exit 1' TERM INT HUP
    export XDG_RUNTIME_DIR=$WORK/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    start_server || {
        echo "the X server could not be reached, and is started once more; its log:" >&2
        cat "$ARTEFACTS/xvfb.log" >&2
        start_server
    } || fail_dead "the X server" "$ARTEFACTS/xvfb.log"
    start_bus
    start_wm || {
        echo "$X11_WM died on start, and is started once more; its log:" >&2
        cat "$ARTEFACTS/$X11_WM.log" >&2
        server_answers || fail_dead "the X server, under $X11_WM," "$ARTEFACTS/xvfb.log"
        start_wm
    } || fail_dead "$X11_WM" "$ARTEFACTS/$X11_WM.log"
}

# Xvfb on a display of its own choosing, ready once a client is served on it;
# false if it died first. It never resets: a server that resets once its
# last client has gone closes a client connecting at that moment, as the
# window manager does right after the poll that found the server up. It
# serves only the holders of this case's cookie, so that a stray client of
# another server's case cannot reach it.
start_server() {
    [ -z "${X_PID:-}" ] || { kill "$X_PID" 2>/dev/null; wait "$X_PID" 2>/dev/null; } || true
    rm -f "$WORK/display"
    x_cookie
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -auth "$XAUTHORITY" \
        3>"$WORK/display" 2>"$ARTEFACTS/xvfb.log" &
    X_PID=$!
    wait_alive "the X server" "$X_PID" "$ARTEFACTS/xvfb.log" test -s "$WORK/display" || return 1
    export DISPLAY=":$(head -n1 "$WORK/display")"
    wait_alive "the X server to serve clients" "$X_PID" "$ARTEFACTS/xvfb.log" server_answers
}

server_answers() {
    has_exited "$X_PID" && return 1
    xdpyinfo >/dev/null 2>&1
}

# A fresh cookie for any display number, as the server's number is only
# known once it runs.
x_cookie() {
    export XAUTHORITY=$WORK/Xauthority
    rm -f "$XAUTHORITY"
    # Family ffff with no display number: every address, every display.
    printf 'ffff 0000  0000  0012 %s 0010 %s\n' "$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')" \
        "$(mcookie)" | xauth -q -f "$XAUTHORITY" nmerge - 2>/dev/null
}

# A session bus of the test's own that offers no services, so that no
# program started here launches one through X or waits on the desktop's.
start_bus() {
    cat >"$WORK/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$WORK</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$WORK/bus.conf" --nofork --print-address=3 3>"$WORK/bus" \
        2>"$ARTEFACTS/bus.log" &
    BUS_PID=$!
    wait_alive "the session bus" "$BUS_PID" "$ARTEFACTS/bus.log" test -s "$WORK/bus" ||
        fail_dead "the session bus" "$ARTEFACTS/bus.log"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus")
    export DBUS_SESSION_BUS_ADDRESS
}

# The window manager, ready once it names itself on the root window; false if
# it died. Each has a home of its own, for its settings and its log.
start_wm() {
    mkdir -p "$WORK/wm"
    case $X11_WM in
    openbox) wm_home openbox --sm-disable >"$ARTEFACTS/$X11_WM.log" 2>&1 & ;;
    # Settings of its own, and no wallpaper: its setter's complaint would be
    # a window of its own.
    fluxbox)
        printf 'background: none\n' >"$WORK/fluxbox-overlay"
        printf 'session.styleOverlay: %s\n' "$WORK/fluxbox-overlay" >"$WORK/fluxbox-init"
        wm_home fluxbox -no-slit -rc "$WORK/fluxbox-init" >"$ARTEFACTS/$X11_WM.log" 2>&1 &
        ;;
    icewm) wm_home icewm >"$ARTEFACTS/$X11_WM.log" 2>&1 & ;;
    none) return 0 ;;
    *) fail "no window manager $X11_WM is known here" ;;
    esac
    WM_PID=$!
    wait_alive "$X11_WM" "$WM_PID" "$ARTEFACTS/$X11_WM.log" wmctrl -m
}

wm_home() {
    exec env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME HOME="$WORK/wm" "$@"
}

# Starts glimpak in the given folder, which both panes then show.
start_glimpak() {
    local suppressions
    suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp
    (cd "$1" && exec env LOCPATH="$LOCALE_DIR" LC_ALL=ko_KR.UTF-8 TZ=UTC \
        LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions" "$GLIMPAK") \
        >"$ARTEFACTS/glimpak.log" 2>&1 &
    APP_PID=$!
    wait_alive "the main window" "$APP_PID" "$ARTEFACTS/glimpak.log" find_window GLIMPAK ||
        fail_dead glimpak "$ARTEFACTS/glimpak.log"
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

# Gone, or a zombie waiting for its parent. Read by the shell itself, which
# a poll on a busy machine can afford: its state follows the name's ")".
has_exited() {
    local stat
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
    [[ ${stat##*) } == [ZX]* ]]
}

# Whether process PID has taken signal number SIGNAL: no longer pending for
# the process or for its main thread.
signal_taken() {
    local field mask
    for field in ShdPnd SigPnd; do
        mask=$(sed -n "s/^$field:[[:space:]]*//p" "/proc/$1/status") || return 1
        [ -n "$mask" ] || return 1
        (((0x$mask >> ($2 - 1)) & 1)) && return 1
    done
    return 0
}

# Waits for the program to end; its exit status goes into EXIT_STATUS. The
# shell's own wait returns the moment it ends, however busy the machine,
# which a poll would only see some time later; a watchdog ends the wait.
wait_for_exit() {
    local watchdog ended
    sleep "$X11_TIMEOUT" >/dev/null 2>&1 &
    watchdog=$!
    EXIT_STATUS=0
    wait -n -p ended "$APP_PID" "$watchdog" || EXIT_STATUS=$?
    [ "$ended" = "$APP_PID" ] || fail "timed out waiting for glimpak to quit"
    kill "$watchdog" 2>/dev/null || true
    wait "$watchdog" 2>/dev/null || true
    APP_PID=
}

# Without a window manager, no window is called active: the one with the
# keyboard focus is.
is_active() {
    if [ "$X11_WM" = none ]; then
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
    else
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
    fi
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
# hand drags; each step is handled before the next is made, and the release
# comes once the drop target has seen the last.
drag() {
    local x=$1 y=$2 tx=$3 ty=$4 step
    move_to "$x" "$y"
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10 11 12; do
        move_to $((x + (tx - x) * step / 12)) $((y + (ty - y) * step / 12))
        settle
    done
    xdotool mouseup 1
    settle
}

# A window's top left corner on the screen, as "X Y".
window_origin() {
    xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p;s/.*Absolute upper-left Y: *//p' | paste -sd ' '
}

# The rest of a drag that the program owning window SOURCE started: steps
# onto the main window's point, then the release. At each step the source
# has moved and told the target, the target has answered and the source has
# read the answer, so that the release drops where the last step points.
drag_steps_to() {
    local X Y x y step
    eval "$(xdotool getmouselocation --shell)"
    read -r x y < <(window_origin "$MAIN")
    for step in 1 2 3 4 5 6 7 8 9 10 11 12; do
        xdotool mousemove $((X + (x + $1 - X) * step / 12)) $((Y + (y + $2 - Y) * step / 12))
        settle "$3"
        settle
        settle "$3"
    done
    xdotool mouseup 1
    settle "$3"
    settle
}

# Asks the window manager to make the window active, and waits a while for
# it: xdotool alone would wait for ever.
activate() {
    timeout "$X11_TIMEOUT" xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
}

activate_main() {
    activate "$MAIN"
    wait_for "the main window to be active" is_active "$MAIN"
}

keys() {
    xdotool key --clearmodifiers --delay 60 "$@"
}

# The colour of one pixel of the main window, as "r,g,b".
pixel() {
    local x y
    read -r x y < <(window_origin "$MAIN")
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
    activate "$box"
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
