#!/usr/bin/env bash
# The README's screenshot command on the real window under Xvfb: the picture
# is the 640 x 480 window, with the shift-click range selected in the source
# list and added to the mix list, whose first row is selected.
#   screenshot_check.sh SOURCE_DIR GLIMPAK
set -euo pipefail
source=$1 glimpak=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

picture=$work/screenshot.png
"$source/tools/screenshot.sh" "$glimpak" "$picture" > "$work/log" 2>&1 || fail "screenshot.sh: $(cat "$work/log")"
[ "$(identify -format '%wx%h' "$picture")" = 640x480 ] || fail "the picture is $(identify "$picture")"

pixel() { convert "$picture" -format "%[pixel:p{$1,$2}]" info:; }
# The darkest grey of a strip of a list row where its name is written.
darkest() { convert "$picture" -crop "80x10+250+$1" +repage -colorspace gray -format '%[fx:minima]' info:; }
selected=$(pixel 450 90)
[ "$selected" != "$(pixel 450 215)" ] || fail "the first source row is not selected"
[ "$(pixel 450 197)" = "$selected" ] || fail "the seventh source row is not selected"
[ "$(pixel 450 215)" = "srgb(255,255,255)" ] || fail "the eighth source row is selected"
[ "$(pixel 450 322)" = "$selected" ] || fail "the first mix row is not selected"
[ "$(pixel 450 340)" = "srgb(255,255,255)" ] || fail "the second mix row is selected"
awk "BEGIN { exit !($(darkest 424) < 0.5) }" || fail "the mix list has no seventh row"
awk "BEGIN { exit !($(darkest 442) > 0.9) }" || fail "the mix list has an eighth row"
echo "screenshot.sh: $(cat "$work/log")"
