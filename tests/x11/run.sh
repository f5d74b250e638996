#!/usr/bin/env bash
# The window under a real X server, a real window manager (openbox), a real
# mouse and a real keyboard: every gesture goes through X with xdotool, and
# what happened is read from the files written, the windows X knows of and
# the pixels on the screen.
#   run.sh CASE GLIMPAK GLIMPAK_PACK FILE_DRAG_SOURCE LOCALE_DIR ARTEFACT_DIR
set -euo pipefail

CASE=$1
GLIMPAK=$2
GLIMPAK_PACK=$3
FILE_DRAG_SOURCE=$4
LOCALE_DIR=$5
ARTEFACTS=$6/$CASE
HERE=$(dirname "$0")
# shellcheck source=lib.sh
source "$HERE/lib.sh"

# The main window's layout, in its own coordinates.
SOURCE_ROW_Y=89 # first row of the source list; rows are 18 pixels apart
MIX_ROW_Y=321
ROW_STEP=18
LIST_X=300
FOLDER_ROW_Y=303 # first item of the output folder list; items 16 apart
FOLDER_STEP=16
MIXING_LAMP_X=548
MIXING_LAMP_Y=28
MIXING=(570 28)
ADD_FILE=(305 270)
ADD_ALL=(351 270)
SIZE_FIELD=(340 20)
CANCEL=(136 76) # in the progress window

source_row() { echo $((SOURCE_ROW_Y + ROW_STEP * $1)); }
mix_row() { echo $((MIX_ROW_Y + ROW_STEP * $1)); }

# Three sprites of 600, 500 and 300 bytes in src, an empty out beside it.
make_sprites() {
    mkdir -p "$WORK/src" "$WORK/out"
    make_file "$WORK/src/a.lbm" 600
    make_file "$WORK/src/b.lbm" 500
    make_file "$WORK/src/c.lbm" 300
}

type_size() {
    click_at "${SIZE_FIELD[@]}"
    keys ctrl+a
    xdotool type --delay 60 "$1"
}

# What glimpak-pack writes for the same rows: the window must match it.
expect_output_of() {
    local folder=$1
    shift
    mkdir -p "$WORK/expected"
    (cd "$WORK/src" && "$GLIMPAK_PACK" --quiet --yes --size="$SIZE" --out="$WORK/expected" "$@")
    local file
    for file in "$WORK/expected"/*; do
        same_bytes "$folder/$(basename "$file")" "$file"
    done
    [ "$(ls "$folder" | grep -c '^MixImage')" = "$(ls "$WORK/expected" | grep -c '^MixImage')" ] ||
        fail "chunk files in $folder differ in number from glimpak-pack's"
}

# Many large files, so that a run lasts: sparse on tmpfs, they cost no memory
# to keep and little time to read, but every one is written out in full.
make_long_run() {
    mkdir -p "$WORK/src"
    local i
    for i in $(seq -w 1 "${1:-60}"); do
        truncate -s 64M "$WORK/src/big$i.lbm"
    done
}

start_long_run() {
    start_glimpak "$WORK/src"
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_ALL[@]}"
    type_size 1
    wait_for "the Mixing button" mixing_offered
    click_at "${MIXING[@]}"
    wait_for "the progress window" find_window "진행 상태"
    PROGRESS=$(find_window "진행 상태")
    shot "running"
}

case_worked_example() {
    make_sprites
    start_glimpak "$WORK/src"
    # Up to the common folder, then into out.
    click_at 60 $((FOLDER_ROW_Y + FOLDER_STEP * 2))
    xdotool click --repeat 2 --delay 80 1
    settle
    click_at 60 $((FOLDER_ROW_Y + FOLDER_STEP * 3))
    xdotool click --repeat 2 --delay 80 1
    settle
    shot "output-folder"
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_ALL[@]}"
    type_size 1
    wait_for "the Mixing button" mixing_offered
    shot "ready"
    click_at "${MIXING[@]}"
    expect_completion
    SIZE=1 expect_output_of "$WORK/out" a.lbm b.lbm c.lbm
    # The worked example itself: a alone in chunk 1, b and c in chunk 2.
    same_bytes "$WORK/out/MixImage_1.dat" "$WORK/src/a.lbm"
    cat "$WORK/src/b.lbm" "$WORK/src/c.lbm" >"$WORK/bc"
    same_bytes "$WORK/out/MixImage_2.dat" "$WORK/bc"
    shot "done"
}

case_drag_to_mix() {
    make_sprites
    start_glimpak "$WORK/src"
    click_at "$LIST_X" "$(source_row 0)"
    click_with ctrl "$LIST_X" "$(source_row 2)"
    shot "selected"
    drag "$LIST_X" "$(source_row 2)" "$LIST_X" "$(mix_row 2)"
    wait_for "the Mixing button after the drop" mixing_offered
    shot "dropped"
    # A source row dropped on the source list comes straight back.
    click_at "$LIST_X" "$(source_row 1)"
    drag "$LIST_X" "$(source_row 1)" "$LIST_X" "$(source_row 2)"
    shot "dropped-on-itself"
    click_at "${ADD_ALL[@]}"
    click_at "${MIXING[@]}"
    expect_completion
    SIZE=50 expect_output_of "$WORK/src" a.lbm b.lbm c.lbm
}

case_drag_to_source() {
    make_sprites
    start_glimpak "$WORK/src"
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_ALL[@]}"
    wait_for "the Mixing button" mixing_offered
    # Mix rows dropped on the mix list add nothing and leave nothing.
    click_at "$LIST_X" "$(mix_row 0)"
    drag "$LIST_X" "$(mix_row 0)" "$LIST_X" "$(mix_row 2)"
    shot "dropped-on-itself"
    click_at "$LIST_X" "$(mix_row 1)"
    shot "mix-row-selected"
    drag "$LIST_X" "$(mix_row 1)" "$LIST_X" "$(source_row 1)"
    shot "dropped"
    click_at "${MIXING[@]}"
    expect_completion
    SIZE=50 expect_output_of "$WORK/src" a.lbm c.lbm
}

# Files dragged in from another program: neither list takes them, and
# nothing selected in the lists moves.
case_drop_from_outside() {
    make_sprites
    start_glimpak "$WORK/src"
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_FILE[@]}"
    wait_for "the Mixing button" mixing_offered
    click_at "$LIST_X" "$(source_row 1)"
    click_at "$LIST_X" "$(mix_row 0)"
    "$FILE_DRAG_SOURCE" "$WORK/src/c.lbm" >"$ARTEFACTS/source.log" 2>&1 &
    local source_pid=$!
    wait_for "the file source" find_window "file source"
    local source
    source=$(find_window "file source")
    wait_for "the file source to stand clear of the main window" test "$(
        xwininfo -id "$source" | sed -n 's/.*Absolute upper-left X: *//p')" -lt 150
    shot "file-source"
    local target
    for target in "$(mix_row 2)" "$(source_row 2)"; do
        xdotool mousemove --window "$source" 100 75 mousedown 1
        local step
        for step in 1 2 3 4 5 6 7 8 9 10; do
            xdotool mousemove --window "$source" $((100 + step * 10)) 75
            settle "$source"
        done
        drag_steps_to "$LIST_X" "$target" "$source"
        shot "dropped"
    done
    # The drags did reach the lists, which took them as a copy (a file
    # manager deletes what it sees moved) and then did nothing with them.
    wait_for "both drops" test "$(grep -c 'dropped: copy' "$ARTEFACTS/source.log")" -eq 2
    row_selected "$LIST_X" "$(source_row 1)" || fail "the source list lost its selection"
    row_selected "$LIST_X" "$(mix_row 0)" || fail "the mix list lost its selection"
    kill "$source_pid"
    wait "$source_pid" 2>/dev/null || true
    activate_main
    click_at "${MIXING[@]}"
    expect_completion
    # Only a.lbm was ever in the mix list, and every source is still there.
    SIZE=50 expect_output_of "$WORK/src" a.lbm
    [ -e "$WORK/src/b.lbm" ] && [ -e "$WORK/src/c.lbm" ] || fail "a source file is gone"
}

# Pure red pixels on the screen in a box below and right of a point of the
# main window.
red_pixels_near() {
    local x y
    x=$(xwininfo -id "$MAIN" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$MAIN" | sed -n 's/.*Absolute upper-left Y: *//p')
    import -window root png:- 2>/dev/null |
        convert png:- -crop "400x300+$((x + $1 - 100))+$((y + $2))" +repage -fuzz 5% \
            -fill black +opaque red -fill white -opaque red -format '%[fx:round(mean*w*h)]' info:
}

has_red_tooltip() {
    [ "$(red_pixels_near "$LIST_X" "$(source_row 0)")" -gt 1000 ]
}

# Hovering a PNG row shows its picture, scaled into 128 x 128.
case_png_tooltip() {
    mkdir -p "$WORK/src"
    convert -size 256x128 xc:red "$WORK/src/s.png"
    start_glimpak "$WORK/src"
    click_at 340 44
    settle
    keys Down Return
    move_to "$LIST_X" "$(source_row 0)"
    move_to $((LIST_X + 2)) "$(source_row 0)"
    wait_for "the picture tooltip" has_red_tooltip
    settle
    shot "tooltip"
    local red
    red=$(red_pixels_near "$LIST_X" "$(source_row 0)")
    # 256 x 128 fits 128 x 128 as 128 x 64.
    [ "$red" -ge $((128 * 62)) ] && [ "$red" -le $((128 * 66)) ] ||
        fail "the tooltip shows $red red pixels, not a 128 x 64 picture"
}

case_overwrite_no() {
    make_sprites
    printf 'old chunk' >"$WORK/src/MixImage_1.dat"
    printf 'old text' >"$WORK/src/MixImageText.txt"
    touch -d '2020-01-02 03:04:05' "$WORK/src/MixImage_1.dat" "$WORK/src/MixImageText.txt"
    cp -p "$WORK/src/MixImage_1.dat" "$WORK/src/MixImageText.txt" "$WORK/"
    start_glimpak "$WORK/src"
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_ALL[@]}"
    wait_for "the Mixing button" mixing_offered
    click_at "${MIXING[@]}"
    wait_for "the overwrite question" find_window Confirm
    shot "question"
    keys alt+n
    wait_for "the question to close" is_gone Confirm
    wait_for "the main window to take input" is_active "$MAIN"
    shot "answered-no"
    local file
    for file in MixImage_1.dat MixImageText.txt; do
        same_bytes "$WORK/src/$file" "$WORK/$file"
        [ "$(stat -c %Y "$WORK/src/$file")" = "$(stat -c %Y "$WORK/$file")" ] || fail "$file was touched"
    done
    [ ! -e "$WORK/src/MixImage_2.dat" ] || fail "a chunk was written"
    find_window "진행 상태" >/dev/null && fail "the progress window is up" || true
}

case_bad_size() {
    make_sprites
    start_glimpak "$WORK/src"
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_ALL[@]}"
    type_size 12x
    wait_for "the Mixing button" mixing_offered
    click_at "${MIXING[@]}"
    wait_for "the error box" find_error_box
    shot "error-box"
    local box
    box=$(find_error_box)
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    keys Return
    wait_for "the error box to close" bash -c "! xdotool search --onlyvisible --name '^GLIMPAK\$' | grep -vx $MAIN"
    wait_for "the main window to be active again" is_active "$MAIN"
    # The window takes input again: the mix list was kept, a good size runs.
    type_size 50
    shot "size-mended"
    click_at "${MIXING[@]}"
    # The failed run left output behind, which the new run asks about.
    local question
    wait_for "the overwrite question" find_window Confirm
    shot "question"
    question=$(find_window Confirm)
    keys alt+y
    wait_for "the completion message or a second question" completion_or_question "$question"
    if find_window Confirm >/dev/null; then
        keys alt+y
    fi
    expect_completion
    SIZE=50 expect_output_of "$WORK/src" a.lbm b.lbm c.lbm
}

# The completion box, or a question other than the one answered.
completion_or_question() {
    find_window "확인" || find_windows Confirm | grep -vx "$1" | grep -q .
}

case_cancel() {
    make_long_run
    start_long_run
    xdotool mousemove --window "$PROGRESS" "${CANCEL[@]}" click 1
    expect_completion "cancelled"
    local chunks
    chunks=$(ls "$WORK/src" | grep -c '^MixImage_')
    [ "$chunks" -lt 60 ] || fail "Cancel stopped nothing: $chunks chunks"
    # The loader text covers exactly what was packed.
    [ "$(grep -c 'createImage' "$WORK/src/MixImageText.txt")" -eq $((chunks - 1)) ] ||
        fail "the loader text does not match the $chunks chunks"
    is_shown "$MAIN" || fail "the main window is not shown"
}

case_minimise_progress() {
    make_long_run 30
    start_long_run
    xdotool windowminimize "$PROGRESS"
    wait_for "openbox to minimise the progress window" is_minimised "$PROGRESS"
    shot "minimised"
    # Back before the next file, and the main window with it.
    wait_for "the progress window to come back" is_shown "$PROGRESS"
    wait_for "the main window to come back" is_shown "$MAIN"
    find_window "확인" >/dev/null && fail "the run ended before the windows came back"
    shot "back"
    expect_completion
    wait_for "the main window to be shown" is_shown "$MAIN"
    wait_for "the main window to be active" is_active "$MAIN"
    is_minimised "$MAIN" && fail "the main window stayed minimised"
    shot "at-rest"
}

case_keyboard_only() {
    make_sprites
    start_glimpak "$WORK/src"
    # Size field, type, folder list, source list, in the window's tab order.
    keys Tab
    xdotool type --delay 60 "1"
    keys Tab Tab Tab
    keys ctrl+a Return
    wait_for "the Mixing button" mixing_offered
    shot "added"
    keys ctrl+Return
    wait_for "the completion message" find_window "확인"
    shot "completion"
    keys Return
    wait_for "the completion message to close" is_gone "확인"
    SIZE=1 expect_output_of "$WORK/src" a.lbm b.lbm c.lbm
}

case_signal_idle() {
    make_sprites
    start_glimpak "$WORK/src"
    kill -TERM "$APP_PID"
    wait_for_exit
    [ "$EXIT_STATUS" -eq 143 ] || fail "exit status $EXIT_STATUS after SIGTERM"
}

case_signal_during_run() {
    make_long_run
    start_long_run
    kill -HUP "$APP_PID"
    wait_for_exit
    [ "$EXIT_STATUS" -eq 129 ] || fail "exit status $EXIT_STATUS after SIGHUP"
    local chunks
    chunks=$(ls "$WORK/src" | grep -c '^MixImage_')
    [ "$chunks" -lt 60 ] || fail "the signal stopped nothing"
    [ "$(grep -c 'createImage' "$WORK/src/MixImageText.txt")" -eq $((chunks - 1)) ] ||
        fail "the loader text does not match the $chunks chunks"
}

# The long runs keep their files on tmpfs.
case "$CASE" in
cancel | minimise_progress | signal_during_run) X11_WORK_ROOT=/dev/shm ;;
esac
start_x
"case_$CASE"
shot "end"
echo "PASS: $CASE"
