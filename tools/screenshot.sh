#!/usr/bin/env bash
# Takes the README's screenshot: the real window under Xvfb (with openbox as
# its window manager when installed), started in a folder of sample sprites,
# driven with xdotool until both lists are filled, captured with ImageMagick.
#   tools/screenshot.sh [GLIMPAK [PICTURE]]
# defaults: build/glimpak and docs/screenshot.png; ./dev.sh screenshot runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
glimpak=$(realpath "${1:-build/glimpak}")
picture=$(realpath -m "${2:-docs/screenshot.png}")

if [ -z "${GLIMPAK_SCREENSHOT_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" env GLIMPAK_SCREENSHOT_DISPLAY=1 "$0" "$glimpak" "$picture"
fi

work=$(mktemp -d /tmp/projects.XXXXXX)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Sample sprites: ILBM pictures made with netpbm, of a few sizes.
images=$work/mygame/images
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

if command -v openbox > /dev/null; then
    openbox --sm-disable > /dev/null 2>&1 &
    pids+=($!)
    sleep 1
fi
(cd "$images" && exec "$glimpak") &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --name '^GLIMPAK$' | head -n 1)
sleep 1

click() { # X Y within the window
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
}
# The source list: its first row, then a range up to the seventh with Shift.
click 300 92
xdotool mousemove --window "$window" 300 188 keydown shift click 1 keyup shift
sleep 0.3
# Add (its picture lies over the middle banner).
click 305 270
# A row of the mix list, so that it shows a selection too.
click 300 324
# Captured once two pictures in a row agree: the window has done its work.
for _ in $(seq 20); do
    sleep 0.3
    import -window "$window" "ppm:$work/shot.ppm"
    cmp -s "$work/shot.ppm" "$work/last.ppm" 2> /dev/null && break
    mv "$work/shot.ppm" "$work/last.ppm"
done
convert "$work/last.ppm" -strip "png:$picture"
echo "$picture: $(identify -format '%wx%h' "$picture")"
