#!/usr/bin/env bash
# Takes the README's screenshot: the real window under the real-input tests'
# X server and openbox (tests/x11/lib.sh), started in a folder of sample
# sprites, driven with xdotool until both lists are filled, captured with
# ImageMagick.
#   tools/screenshot.sh [GLIMPAK [PICTURE]]
# defaults: build/glimpak and docs/screenshot.png; ./dev.sh screenshot runs it.
# The harness's settle tool is taken from the same build, or from X11_SETTLE.
set -euo pipefail
cd "$(dirname "$0")/.."
glimpak=$(realpath "${1:-build/glimpak}")
picture=$(realpath -m "${2:-docs/screenshot.png}")
X11_SETTLE=${X11_SETTLE:-$(dirname "$glimpak")/tests/x11/glimpak_x11_settle}
ARTEFACTS=$(mktemp -d /tmp/glimpak-screenshot.XXXXXX)
# The folder list shows the work folder's name.
X11_WORK_NAME=projects
# shellcheck source=../tests/x11/lib.sh
source tests/x11/lib.sh
[ -x "$X11_SETTLE" ] || { echo "screenshot.sh: $X11_SETTLE is not built" >&2; exit 1; }

start_x
trap 'stop_all; rm -rf "$WORK" "$ARTEFACTS"' EXIT

# Sample sprites: ILBM pictures made with netpbm, of a few sizes.
images=$WORK/mygame/images
mkdir -p "$images"
make_sprite() { # NAME WIDTH HEIGHT COLOUR
    convert -size "$2x$3" "xc:$4" -fill white -draw "circle $(($2 / 2)),$(($3 / 2)) $(($2 / 2)),2" ppm:- \
        | ppmtoilbm > "$images/$1.lbm" 2> /dev/null
}
make_sprite hero 48 48 navy
make_sprite hero_run1 48 48 navy
make_sprite hero_run2 48 48 navy
make_sprite enemy_bat 32 24 purple
make_sprite enemy_slime 32 32 green
make_sprite coin 16 16 gold
make_sprite heart 16 16 red
make_sprite tiles_grass 128 64 darkgreen
make_sprite tiles_stone 128 64 grey
make_sprite title 176 208 black
make_sprite font 256 32 white
# One time for all, so that a new picture differs from the old one only where
# the window does.
touch -d '2026-12-01 10:30' "$images"/*

(cd "$images" && exec "$glimpak") > "$ARTEFACTS/glimpak.log" 2>&1 &
APP_PID=$!
wait_alive "the main window" "$APP_PID" "$ARTEFACTS/glimpak.log" find_window GLIMPAK ||
    fail_dead glimpak "$ARTEFACTS/glimpak.log"
MAIN=$(find_window GLIMPAK)
wait_for "the main window to be active" is_active "$MAIN"

click() { # X Y within the window
    xdotool mousemove --window "$MAIN" "$1" "$2" click 1
    settle
}
# The source list: its first row, then a range up to the seventh with Shift.
click 300 92
xdotool mousemove --window "$MAIN" 300 188 keydown shift click 1 keyup shift
settle
# Add (its picture lies over the middle banner).
click 305 270
# A row of the mix list, so that it shows a selection too.
click 300 324
import -window "$MAIN" "ppm:$WORK/shot.ppm"
convert "$WORK/shot.ppm" -strip "png:$picture"
echo "$picture: $(identify -format '%wx%h' "$picture")"
