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
# Built beside the file drag source.
HUNG_FS=$(dirname "$FILE_DRAG_SOURCE")/glimpak_x11_hung_fs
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
    xdotool type --delay 60 -- "$1"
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
        truncate -s "${2:-64M}" "$WORK/src/big$i.lbm"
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

# A file manager's stand-in, offering c.lbm for dragging, in its own window
# (SOURCE) clear of the main one; its options (--move-only) follow.
start_file_source() {
    "$FILE_DRAG_SOURCE" "$@" "$WORK/src/c.lbm" >"$ARTEFACTS/source.log" 2>&1 &
    SOURCE_PID=$!
    wait_for "the file source" find_window "file source"
    SOURCE=$(find_window "file source")
    wait_for "the file source to stand clear of the main window" left_of "$SOURCE" 150
}

# c.lbm dragged from the file source onto the list point at LIST_X, Y: the
# press and the first moves in the source's window, a step at a time, so
# that it starts its drag, and then on to Y.
drag_from_file_source() {
    local step
    xdotool mousemove --window "$SOURCE" 100 75 mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove --window "$SOURCE" $((100 + step * 10)) 75
        settle "$SOURCE"
    done
    drag_steps_to "$LIST_X" "$1" "$SOURCE"
}

stop_file_source() {
    kill "$SOURCE_PID"
    wait "$SOURCE_PID" 2>/dev/null || true
}

# Whether window WINDOW's left edge is left of X on the screen; asked anew
# at each poll of a wait.
left_of() {
    local origin
    read -r -a origin < <(window_origin "$1")
    [ -n "${origin[0]:-}" ] && [ "${origin[0]}" -lt "$2" ]
}

# Whether the file source has told COUNT drops that ended as ACTION.
drops_told() {
    [ "$(grep -c "dropped: $1" "$ARTEFACTS/source.log")" -eq "$2" ]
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
    start_file_source
    shot "file-source"
    local target
    for target in "$(mix_row 2)" "$(source_row 2)"; do
        drag_from_file_source "$target"
        shot "dropped"
    done
    # The drags did reach the lists, which took them as a copy (a file
    # manager deletes what it sees moved) and then did nothing with them.
    wait_for "both drops" drops_told copy 2
    row_selected "$LIST_X" "$(source_row 1)" || fail "the source list lost its selection"
    row_selected "$LIST_X" "$(mix_row 0)" || fail "the mix list lost its selection"
    stop_file_source
    activate_main
    click_at "${MIXING[@]}"
    expect_completion
    # Only a.lbm was ever in the mix list, and every source is still there.
    SIZE=50 expect_output_of "$WORK/src" a.lbm
    [ -e "$WORK/src/b.lbm" ] && [ -e "$WORK/src/c.lbm" ] || fail "a source file is gone"
}

# A drag from another program that offers only a move is refused by both
# lists, and the program is told nothing was dropped: it keeps its files.
case_drop_move_only() {
    make_sprites
    start_glimpak "$WORK/src"
    start_file_source --move-only
    local target
    for target in "$(mix_row 2)" "$(source_row 2)"; do
        drag_from_file_source "$target"
        shot "dropped"
    done
    wait_for "both drags to end" drops_told none 2
    grep -q "dropped: move" "$ARTEFACTS/source.log" && fail "a list took a move"
    stop_file_source
    [ -e "$WORK/src/c.lbm" ] || fail "the dragged file is gone"
}

cursor_is() {
    [ "$(/usr/bin/python3 "$HERE/cursor_name.py")" = "$1" ]
}

# A file manager's drag over either list shows the copy cursor, which is
# what the lists take it as; where nothing takes a drop it shows so.
case_outside_drag_cursor() {
    make_sprites
    start_glimpak "$WORK/src"
    start_file_source
    xdotool mousemove --window "$SOURCE" 100 75 mousedown 1
    local step
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove --window "$SOURCE" $((100 + step * 10)) 75
    done
    wait_for "the drag to begin" cursor_is not-allowed
    local place
    for place in "$LIST_X $(mix_row 2)" "$LIST_X $(source_row 2)" "5 5"; do
        local expected=dnd-copy
        [ "$place" = "5 5" ] && expected=not-allowed
        # A few steps, so that the drag hears the pointer arrive.
        for step in 0 1 2; do
            # shellcheck disable=SC2086
            set -- $place
            move_to "$1" $(($2 + step))
        done
        wait_for "the $expected cursor at $place" cursor_is "$expected"
        shot "cursor-at-${place// /-}"
    done
    xdotool mouseup 1
    wait_for "the drag to end" grep -q "dropped: none" "$ARTEFACTS/source.log"
    stop_file_source
}

# Pure red pixels on the screen in a box below and right of a point of the
# main window.
red_pixels_near() {
    local x y
    read -r x y < <(window_origin "$MAIN")
    import -window root png:- 2>/dev/null |
        convert png:- -crop "400x300+$((x + $1 - 100))+$((y + $2))" +repage -fuzz 5% \
            -fill black +opaque red -fill white -opaque red -format '%[fx:round(mean*w*h)]' info:
}

has_red_tooltip() {
    [ "$(red_pixels_near "$LIST_X" "$(source_row 0)")" -gt 1000 ]
}

# Pixels near the given colour in a box of the main window:
#   pixels_near COLOUR FUZZ X Y WIDTH HEIGHT
pixels_near() {
    local x y
    read -r x y < <(window_origin "$MAIN")
    import -window root png:- 2>/dev/null |
        convert png:- -crop "$5x$6+$((x + $3))+$((y + $4))" +repage -fuzz "$2" \
            -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:round(mean*w*h)]' info:
}

# The tooltip's inside, just below the pointer's place at 247,268.
TOOLTIP_BOX=(258 294 360 12)

# Pixels darker than 40 % grey in a box of the main window:
#   dark_pixels X Y WIDTH HEIGHT
dark_pixels() {
    local x y
    read -r x y < <(window_origin "$MAIN")
    import -window root png:- 2>/dev/null |
        convert png:- -crop "$3x$4+$((x + $1))+$((y + $2))" +repage -colorspace gray -threshold 40% -negate \
            -format '%[fx:round(mean*w*h)]' info:
}

tooltip_up() {
    [ "$(pixels_near '#ffffdc' 3% "${TOOLTIP_BOX[@]}")" -gt 2000 ]
}

# The output caption's tooltip is dark text on the tooltip's pale yellow,
# not the caption's own near-white.
case_tooltip_readable() {
    make_sprites
    start_glimpak "$WORK/src"
    move_to 245 268
    move_to 247 268
    wait_for "the caption's tooltip" tooltip_up
    settle
    shot "tooltip"
    local dark
    dark=$(dark_pixels "${TOOLTIP_BOX[@]}")
    echo "tooltip: $dark dark pixels"
    [ "$dark" -gt 100 ] || fail "the tooltip's text is not dark: $dark dark pixels"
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

# Sends the signal SIGNAL and waits for glimpak to end: how long it took,
# in milliseconds, goes into EXIT_MS.
exit_after() {
    local asked=$EPOCHREALTIME
    kill "-$1" "$APP_PID"
    wait_for_exit
    EXIT_MS=$(((${EPOCHREALTIME/./} - ${asked/./}) / 1000))
}

# A mix row whose file became a pipe (or was never to answer): hovering it
# shows its tooltip, which says so, and leaves the window answering; a
# signal then ends it at once.
case_pipe_hovered() {
    mkdir -p "$WORK/src"
    convert -size 64x64 xc:red "$WORK/src/s.png"
    start_glimpak "$WORK/src"
    click_at 340 44
    settle
    keys Down Return
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_FILE[@]}"
    wait_for "the Mixing button" mixing_offered
    rm "$WORK/src/s.png"
    mkfifo "$WORK/src/s.png"
    local column
    for column in "$LIST_X" 520 600; do
        move_to "$column" "$(mix_row 0)"
        move_to $((column + 2)) "$(mix_row 0)"
        sleep 1.5
        settle
        shot "hovered-at-$column"
    done
    exit_after TERM
    echo "SIGTERM handled in $EXIT_MS ms with a pipe hovered"
    [ "$EXIT_STATUS" -eq 143 ] || fail "exit status $EXIT_STATUS after SIGTERM"
    [ "$EXIT_MS" -lt 200 ] || fail "the signal took $EXIT_MS ms"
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
    activate "$box"
    keys Return
    wait_for "the error box to close" bash -c "! xdotool search --onlyvisible --name '^GLIMPAK\$' | grep -vx $MAIN"
    wait_for "the main window to be active again" is_active "$MAIN"
    # The size was refused before the run wrote anything.
    [ -z "$(ls "$WORK/src" | grep '^MixImage')" ] || fail "the refused run wrote output"
    # The window takes input again: the mix list was kept, a good size runs.
    type_size 50
    shot "size-mended"
    click_at "${MIXING[@]}"
    expect_completion
    SIZE=50 expect_output_of "$WORK/src" a.lbm b.lbm c.lbm
}

# Earlier output in the folder, as a run leaves it, aged so that a change
# shows in its times too.
make_earlier_output() {
    printf 'old chunk' >"$WORK/src/MixImage_1.dat"
    printf 'old text' >"$WORK/src/MixImageText.txt"
    touch -d '2020-01-02 03:04:05' "$WORK/src/MixImage_1.dat" "$WORK/src/MixImageText.txt"
    cp -p "$WORK/src/MixImage_1.dat" "$WORK/src/MixImageText.txt" "$WORK/"
}

expect_earlier_output_kept() {
    local file
    for file in MixImage_1.dat MixImageText.txt; do
        same_bytes "$WORK/src/$file" "$WORK/$file"
        [ "$(stat -c %Y "$WORK/src/$file")" = "$(stat -c %Y "$WORK/$file")" ] || fail "$file was touched"
    done
}

# Yes to the chunk, No to the text: the run stops, and the old chunk is still
# there for the old text to load.
case_overwrite_yes_then_no() {
    make_sprites
    make_earlier_output
    start_glimpak "$WORK/src"
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_ALL[@]}"
    wait_for "the Mixing button" mixing_offered
    click_at "${MIXING[@]}"
    wait_for "the chunk question" find_window Confirm
    local first
    first=$(find_window Confirm)
    shot "chunk-question"
    keys alt+y
    wait_for "the text question" completion_or_question "$first"
    shot "text-question"
    expect_earlier_output_kept
    keys alt+n
    wait_for "the question to close" is_gone Confirm
    wait_for "the main window to take input" is_active "$MAIN"
    expect_earlier_output_kept
    [ ! -e "$WORK/src/MixImage_2.dat" ] || fail "a chunk was written"
}

# Chunks 2 to 4 of an earlier, longer run, the third one a hard link of a
# source: one question, and after Yes the folder holds what glimpak-pack
# --prune leaves in a copy of it.
case_leftover_chunks() {
    make_sprites
    printf 'old chunk 2' >"$WORK/src/MixImage_2.dat"
    ln "$WORK/src/a.lbm" "$WORK/src/MixImage_3.dat"
    printf 'old chunk 4' >"$WORK/src/MixImage_4.dat"
    cp -a "$WORK/src" "$WORK/twin"
    (cd "$WORK/twin" && "$GLIMPAK_PACK" --quiet --yes --prune --size=50 a.lbm b.lbm c.lbm)
    start_glimpak "$WORK/src"
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_ALL[@]}"
    type_size 50
    wait_for "the Mixing button" mixing_offered
    click_at "${MIXING[@]}"
    wait_for "the leftovers question" find_window Confirm
    shot "question"
    [ -e "$WORK/src/MixImage_2.dat" ] || fail "a leftover went before the answer"
    keys alt+y
    expect_completion
    [ "$(ls "$WORK/src")" = "$(ls "$WORK/twin")" ] || fail "the window left $(ls "$WORK/src" | tr '\n' ' ')"
    same_bytes "$WORK/src/MixImage_3.dat" "$WORK/src/a.lbm"
    same_bytes "$WORK/src/MixImage_1.dat" "$WORK/twin/MixImage_1.dat"
    same_bytes "$WORK/src/MixImageText.txt" "$WORK/twin/MixImageText.txt"
}

# A size below 1 is refused in the error box before any question, and
# nothing in the folder changes.
case_size_below_one() {
    make_sprites
    make_earlier_output
    start_glimpak "$WORK/src"
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_ALL[@]}"
    local size
    for size in 0 -5; do
        type_size "$size"
        wait_for "the Mixing button" mixing_offered
        click_at "${MIXING[@]}"
        wait_for "the error box" find_error_box
        find_window Confirm >/dev/null && fail "a question came before the error box"
        shot "refused-$size"
        activate "$(find_error_box)"
        keys Return
        wait_for "the error box to close" bash -c "! xdotool search --onlyvisible --name '^GLIMPAK\$' | grep -vx $MAIN"
        wait_for "the main window to be active again" is_active "$MAIN"
        expect_earlier_output_kept
        [ "$(ls "$WORK/src" | grep -c '^MixImage_')" -eq 1 ] || fail "size $size wrote chunks"
    done
}

# A signal while a question is up answers it No and quits.
case_signal_at_question() {
    make_sprites
    make_earlier_output
    start_glimpak "$WORK/src"
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_ALL[@]}"
    wait_for "the Mixing button" mixing_offered
    click_at "${MIXING[@]}"
    wait_for "the overwrite question" find_window Confirm
    shot "question"
    kill -TERM "$APP_PID"
    wait_for_exit
    [ "$EXIT_STATUS" -eq 143 ] || fail "exit status $EXIT_STATUS after SIGTERM at the question"
    expect_earlier_output_kept
}

# A signal while the completion box is up quits.
case_signal_at_completion() {
    make_sprites
    start_glimpak "$WORK/src"
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_ALL[@]}"
    wait_for "the Mixing button" mixing_offered
    click_at "${MIXING[@]}"
    wait_for "the completion message" find_window "확인"
    shot "completion"
    kill -INT "$APP_PID"
    wait_for_exit
    [ "$EXIT_STATUS" -eq 130 ] || fail "exit status $EXIT_STATUS after SIGINT at the completion box"
    SIZE=50 expect_output_of "$WORK/src" a.lbm b.lbm c.lbm
}

# One file of 4 GiB, read from a hole and written in full on disk, so that
# the run spends seconds inside it; and a small one after it.
start_long_file() {
    mkdir -p "$WORK/src"
    truncate -s 4G "$WORK/src/huge.lbm"
    make_file "$WORK/src/tail.lbm" 100
    start_long_run
    wait_for "the file to be under way" test -s "$WORK/src/MixImage_2.dat"
}

# The file in hand is alone in chunk 2: at size 1 it does not fit chunk 1.
chunk_size() {
    stat -c %s "$WORK/src/MixImage_2.dat"
}

# A first signal in the middle of a long file lets the file finish; a second
# stops the run at once, without a loader text.
case_second_signal() {
    start_long_file
    kill -TERM "$APP_PID"
    wait_for "glimpak to take the first signal" signal_taken "$APP_PID" 15
    settle
    has_exited "$APP_PID" && fail "the first signal did not let the file in hand finish"
    local asked=$EPOCHREALTIME
    kill -TERM "$APP_PID"
    wait_for_exit
    echo "quit $(((${EPOCHREALTIME/./} - ${asked/./}) / 1000)) ms after the second signal"
    [ "$EXIT_STATUS" -eq 143 ] || fail "exit status $EXIT_STATUS after two signals"
    [ "$(chunk_size)" -lt $((4 << 30)) ] || fail "the second signal did not stop the file in hand"
    [ ! -e "$WORK/src/MixImageText.txt" ] || fail "a stopped run wrote a loader text"
    grep -qxF "glimpak: Interrupted: the output in $WORK/src is incomplete" "$ARTEFACTS/glimpak.log" ||
        fail "glimpak did not say the output in $WORK/src is incomplete: $(cat "$ARTEFACTS/glimpak.log")"
}

# The pixels of the progress window's label, as a checksum.
progress_label_look() {
    local x y
    read -r x y < <(window_origin "$PROGRESS")
    import -window root -crop "249x14+$((x + 16))+$((y + 40))" -depth 8 rgb:- 2>/dev/null | md5sum
}

label_as_at_start() {
    [ "$(progress_label_look)" = "$LABEL_LOOK" ]
}

not() {
    ! "$@"
}

# As wait_for, with glimpak held stopped (SIGSTOP) but for a short turn
# before each poll, in which it handles what came and copies only a few
# blocks: so that however fast the machine copies, the long file is still in
# hand when the wait is over, and a check made then holds.
paced_wait() {
    local what=$1 deadline=$((SECONDS + X11_TIMEOUT))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
        kill -CONT "$APP_PID"
        settle
        kill -STOP "$APP_PID"
        wait_for "glimpak to stop" is_stopped "$APP_PID"
    done
}

# During a long file the windows go on: Cancel is seen at once (the window
# says it is cancelling) and takes effect after the file; both windows go
# down and come back together. Until Cancel is seen, glimpak runs only in
# the turns of paced_wait.
case_long_file() {
    start_long_file
    # The label shows the file in hand before its look is taken: on a busy
    # machine the window may not have had its turn since the file began.
    settle
    kill -STOP "$APP_PID"
    wait_for "glimpak to stop" is_stopped "$APP_PID"
    LABEL_LOOK=$(progress_label_look)
    xdotool windowminimize "$MAIN"
    paced_wait "the progress window to go down with the main window" is_minimised "$PROGRESS"
    shot "minimised"
    [ "$(chunk_size)" -lt $((4 << 30)) ] || fail "the file was done before the windows went down"
    wmctrl -i -a "$MAIN"
    paced_wait "the main window to come back" is_shown "$MAIN"
    paced_wait "the progress window to come back with it" is_shown "$PROGRESS"
    # Painted again while the file is still in hand.
    paced_wait "the progress window to be painted" label_as_at_start
    xdotool mousemove --window "$PROGRESS" "${CANCEL[@]}" click 1
    paced_wait "Cancel to be seen" not label_as_at_start
    echo "Cancel seen with $(($(chunk_size) >> 20)) MiB of the 4 GiB file copied"
    [ "$(chunk_size)" -lt $((4 << 30)) ] || fail "Cancel was seen only after the file"
    shot "cancelling"
    kill -CONT "$APP_PID"
    # Put out of sight until the end, the main window comes back for it.
    xdotool windowminimize "$MAIN"
    wait_for "both to go down again" is_minimised "$PROGRESS"
    expect_completion_over_main
    [ "$(chunk_size)" -eq $((4 << 30)) ] || fail "the file in hand was not finished"
    [ "$(grep -c 'createImage' "$WORK/src/MixImageText.txt")" -eq 1 ] ||
        fail "the loader text does not cover just the first file"
}

# Closing the main window during a run cancels it and quits once the file
# in hand is done, without the completion box.
case_close_during_run() {
    make_long_run
    start_long_run
    wmctrl -i -c "$MAIN"
    wait_for_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after closing"
    local chunks
    chunks=$(ls "$WORK/src" | grep -c '^MixImage_')
    [ "$chunks" -lt 60 ] || fail "closing stopped nothing"
    [ "$(grep -c 'createImage' "$WORK/src/MixImageText.txt")" -eq $((chunks - 1)) ] ||
        fail "the loader text does not match the $chunks chunks"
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

chunk_count() {
    ls "$WORK/src" | grep -c '^MixImage_'
}

# At least the given number of chunks more than CHUNKS_BEFORE.
chunks_grown() {
    [ "$(chunk_count)" -ge $((CHUNKS_BEFORE + $1)) ]
}

# Openbox takes the main window down with the progress window; they stay
# down while the run goes on, come back together, and at the end the main
# window is in sight and active under the completion box.
case_minimise_progress() {
    # On disk, where a file of 256 MiB takes a while to write.
    make_long_run 8 256M
    start_long_run
    xdotool windowminimize "$PROGRESS"
    wait_for "openbox to minimise the progress window" is_minimised "$PROGRESS"
    wait_for "the main window to go down with it" is_minimised "$MAIN"
    shot "minimised"
    CHUNKS_BEFORE=$(chunk_count)
    wait_for "the run to go on" chunks_grown 2
    is_minimised "$PROGRESS" || fail "the progress window came back by itself"
    is_minimised "$MAIN" || fail "the main window came back by itself"
    wmctrl -i -a "$PROGRESS"
    wait_for "the progress window to come back" is_shown "$PROGRESS"
    wait_for "the main window to come back" is_shown "$MAIN"
    shot "back"
    expect_completion_over_main
}

# Neither window is on the screen at any poll, every 20 ms for a second and
# a half (a window manager that brings one back does so within a quarter of
# one), or until the run ends, which brings the main window back for its
# message; how long they were watched is said.
# Whether the run's completion box shows within 3 s: the run's end brings
# the main window back just before the box comes up.
run_ends_soon() {
    local until=$((${EPOCHREALTIME/./} + 3000000))
    while [ "${EPOCHREALTIME/./}" -lt "$until" ]; do
        find_window "확인" >/dev/null && return 0
        sleep 0.05
    done
    return 1
}

stay_down() {
    local from=${EPOCHREALTIME/./}
    local until=$((from + 1500000))
    while [ "${EPOCHREALTIME/./}" -lt "$until" ]; do
        local main_down=0 progress_down=0
        is_minimised "$MAIN" && main_down=1
        is_minimised "$PROGRESS" && progress_down=1
        if [ "$main_down$progress_down" != 11 ]; then
            run_ends_soon && break
            [ "$main_down" = 1 ] || fail "the main window came back by itself"
            fail "the progress window came back by itself"
        fi
        sleep 0.02
    done
    echo "both windows stayed down for the $(((${EPOCHREALTIME/./} - from) / 1000)) ms watched"
}

run_going() {
    ! find_window "확인" >/dev/null
}

either_shown_or_done() {
    is_shown "$PROGRESS" || ! run_going
}

either_down_or_done() {
    is_minimised "$MAIN" || ! run_going
}

# Minimising the main window during a run takes both down, under each window
# manager; nothing but the user brings them back, and the user's bringing
# back the main window brings both. Then the same from the progress window,
# where the window manager lets it be minimised (icewm does not: the window
# has no minimise button there).
case_minimise_main() {
    make_long_run 40 128M
    start_long_run
    xdotool windowminimize "$MAIN"
    wait_for "the main window to go down" is_minimised "$MAIN"
    wait_for "the progress window to go down with it" is_minimised "$PROGRESS"
    shot "minimised"
    stay_down
    if ! run_going; then
        echo "the run ended while the windows were down"
        return 0
    fi
    wmctrl -i -a "$MAIN"
    wait_for "the main window to come back" is_shown "$MAIN"
    wait_for "the progress window to come back with it" either_shown_or_done
    settle
    shot "back"
    [ "$X11_WM" != icewm ] || return 0
    if run_going; then
        xdotool windowminimize "$PROGRESS"
        wait_for "the main window to go down with the progress window" either_down_or_done
        stay_down
        run_going && wmctrl -i -a "$PROGRESS"
    else
        echo "the run ended before the progress window could be minimised"
    fi
    expect_completion_over_main
}

looks_changed() {
    [ "$(pixel "$1" "$2")" != "$LOOK_BEFORE" ]
}

# Without a window manager the window takes the keyboard focus itself, and
# the keys typed reach it: Tab twice and the type selector shows its focus.
case_focus_without_window_manager() {
    make_sprites
    start_glimpak "$WORK/src"
    LOOK_BEFORE=$(pixel 300 56)
    keys Tab Tab
    wait_for "the type selector to show the focus" looks_changed 300 56
    shot "type-selector"
}

case_minimise_main_fluxbox() {
    case_minimise_main
}

case_minimise_main_icewm() {
    case_minimise_main
    run_going && xdotool mousemove --window "$PROGRESS" "${CANCEL[@]}" click 1
    expect_completion_over_main
}

# The completion box comes over the main window, in sight and active.
expect_completion_over_main() {
    wait_for "the completion message" find_window "확인"
    wait_for "the main window to be shown" is_shown "$MAIN"
    is_minimised "$MAIN" && fail "the main window stayed minimised"
    local box
    box=$(find_window "확인")
    wait_for "the completion box to be active" is_active "$box"
    shot "completion-over-main"
    keys Return
    wait_for "the completion message to close" is_gone "확인"
    wait_for "the main window to be active" is_active "$MAIN"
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

# The keyboard's place is drawn on the folder list, the file list and the
# selectors: a dark frame around the control with the focus.
case_focus_visible() {
    make_sprites
    start_glimpak "$WORK/src"
    # Above the source folder list, beside the left edge of the source list and
    # below the type selector.
    local before=("$(pixel 100 61)" "$(pixel 222 150)" "$(pixel 300 56)")
    keys Tab Tab
    shot "type-selector"
    [ "$(pixel 300 56)" != "${before[2]}" ] || fail "the type selector shows no focus"
    keys Tab
    shot "folder-list"
    [ "$(pixel 100 61)" != "${before[0]}" ] || fail "the folder list shows no focus"
    keys Tab
    shot "source-list"
    [ "$(pixel 222 150)" != "${before[1]}" ] || fail "the source list shows no focus"
    [ "$(pixel 100 61)" = "${before[0]}" ] || fail "the folder list kept its focus frame"
}

window_size() {
    xwininfo -id "$MAIN" | sed -n 's/.*Width: *//p;s/.*Height: *//p' | paste -sd x
}

sized() {
    [ "$(window_size)" = "$1" ]
}

taller_than() {
    [ "$(xwininfo -id "$MAIN" | sed -n 's/.*Height: *//p')" -gt "$1" ]
}

is_white() {
    [ "$(pixel "$1" "$2")" = "255,255,255" ]
}

not_white() {
    ! is_white "$@"
}

# Maximised, the lists grow and the middle banner moves down with the
# source pane; back at 640 x 480 every control is where it was.
case_fits_the_screen() {
    mkdir -p "$WORK/src"
    local i
    for i in $(seq -w 1 30); do make_file "$WORK/src/s$i.lbm" 10; done
    start_glimpak "$WORK/src"
    [ "$(window_size)" = 640x480 ] || fail "the window starts at $(window_size)"
    # The middle banner, right of the picture buttons.
    not_white 600 260 || fail "the middle banner is not where it belongs"
    wmctrl -i -r "$MAIN" -b add,maximized_vert,maximized_horz
    wait_for "the window to grow" taller_than 600
    wait_for "the source list to grow over the old banner" is_white 600 260
    shot "maximised"
    # Both banners run the width: the top one, and the middle one where it
    # moved down to.
    [ "$(dark_pixels 1000 0 1 59)" -ge 55 ] || fail "the top banner stops short of the right edge"
    [ "$(dark_pixels 1000 300 1 200)" -ge 40 ] || fail "the middle banner stops short of the right edge"
    wmctrl -i -r "$MAIN" -b remove,maximized_vert,maximized_horz
    wait_for "the window to come back to 640 x 480" sized 640x480
    wait_for "the middle banner to come back" not_white 600 260
    shot "restored"
}

# A row shows its star where the list has a row.
has_row() {
    not_white 234 "$(source_row "$1")"
}

no_row() {
    is_white 234 "$(source_row "$1")"
}

# New files show: by F5, and by themselves as the folder changes; the mix
# list keeps its rows meanwhile.
case_refresh() {
    make_sprites
    start_glimpak "$WORK/src"
    click_at "$LIST_X" "$(source_row 1)"
    click_at "${ADD_FILE[@]}"
    wait_for "the Mixing button" mixing_offered
    no_row 3 || fail "a fourth row before the fourth file"
    make_file "$WORK/src/d.lbm" 10
    keys F5
    wait_for "the new file's row" has_row 3
    shot "refreshed"
    make_file "$WORK/src/e.lbm" 10
    wait_for "the folder's change to show by itself" has_row 4
    rm "$WORK/src/a.lbm"
    wait_for "the removed file's row to go" no_row 4
    shot "followed"
    mixing_offered || fail "the mix list lost its rows"
    click_at "${MIXING[@]}"
    expect_completion
    SIZE=50 expect_output_of "$WORK/src" b.lbm
}

# Pixels that are not white where the source list's first row goes: its
# text, or the line an empty list shows.
marks_in_first_row() {
    local x y
    read -r x y < <(window_origin "$MAIN")
    import -window root png:- 2>/dev/null |
        convert png:- -crop "380x14+$((x + 226))+$((y + $(source_row 0) - 7))" +repage -fuzz 10% \
            -fill black -opaque white -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:
}

says_gone() {
    no_row 0 && [ "$(marks_in_first_row)" -gt 30 ]
}

# The source folder made again, renamed away and back, and replaced by a
# link: the list follows the folder at the path shown, says so when there is
# none, and fills again by itself when it comes back.
case_folder_comes_back() {
    make_sprites
    start_glimpak "$WORK/src"
    wait_for "the three rows" has_row 2
    rm -r "$WORK/src"
    mkdir "$WORK/src"
    make_file "$WORK/src/d.lbm" 10
    wait_for "the folder made again to be listed" no_row 1
    has_row 0 || fail "the folder made again shows no row"
    make_file "$WORK/src/e.lbm" 10
    wait_for "a new file in the folder made again" has_row 1
    shot "made-again"
    mv "$WORK/src" "$WORK/away"
    wait_for "the list to say the folder is gone" says_gone
    shot "gone"
    mv "$WORK/away" "$WORK/src"
    wait_for "the folder come back to be listed" has_row 1
    shot "back"
    mkdir "$WORK/other"
    make_file "$WORK/other/f.lbm" 10
    rm -r "$WORK/src"
    ln -s "$WORK/other" "$WORK/src"
    wait_for "the link's folder to be listed" no_row 1
    has_row 0 || fail "the link's folder shows no row"
    make_file "$WORK/other/g.lbm" 10
    wait_for "a new file in the link's folder" has_row 1
    shot "link"
}

# A checksum of what the screen shows in a part of the main window:
#   main_window_look WIDTH HEIGHT X Y   (X and Y from the window's corner)
main_window_look() {
    local x y
    read -r x y < <(window_origin "$MAIN")
    import -window root -crop "$1x$2+$((x + $3))+$((y + $4))" -depth 8 rgb:- 2>/dev/null | md5sum
}

# The top banner as the window shows it, as a checksum.
top_banner_look() {
    main_window_look 640 59 0 0
}

# The banners' captions keep their fonts, bold too, in every locale: the
# Korean ones where the window speaks Korean (German has no translation), the
# English ones in English.
case_captions_in_every_locale() {
    mkdir -p "$WORK/src"
    local locale looks=()
    for locale in C.UTF-8 ko_KR.UTF-8 de_DE.UTF-8 en_US.UTF-8; do
        (cd "$WORK/src" && exec env LOCPATH="$LOCALE_DIR" LC_ALL="$locale" TZ=UTC "$GLIMPAK") \
            >"$ARTEFACTS/glimpak-$locale.log" 2>&1 &
        APP_PID=$!
        wait_for "the main window" find_window GLIMPAK
        MAIN=$(find_window GLIMPAK)
        wait_for "the main window to be active" is_active "$MAIN"
        # Painted: active is not yet drawn on a busy machine.
        settle
        shot "$locale"
        looks+=("$(top_banner_look)")
        kill "$APP_PID"
        wait_for_exit
    done
    [ "${looks[0]}" = "${looks[1]}" ] && [ "${looks[0]}" = "${looks[2]}" ] ||
        fail "the top banner looks different from locale to locale"
    [ "${looks[3]}" != "${looks[0]}" ] || fail "the English top banner has the Korean captions"
}

# A taskbar that cannot show the Korean title still knows both windows as
# GLIMPAK's: by their class, their icon name and their icon. Each title is
# given as UTF-8, for a window manager with a Korean font to show whole.
case_windows_name_the_program() {
    make_long_run
    start_long_run
    local window title
    for window in "$MAIN" "$PROGRESS"; do
        title=GLIMPAK
        [ "$window" = "$PROGRESS" ] && title="진행 상태"
        [ "$(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME)" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ] ||
            fail "window $window is not titled \"$title\" in UTF-8: $(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME)"
        xprop -id "$window" WM_CLASS _NET_WM_ICON_NAME WM_ICON_NAME >"$ARTEFACTS/props-$window"
        grep -q '"glimpak", "GLIMPAK"' "$ARTEFACTS/props-$window" || fail "window $window has another class"
        grep -q '_NET_WM_ICON_NAME(UTF8_STRING) = "GLIMPAK"' "$ARTEFACTS/props-$window" ||
            fail "window $window has no icon name GLIMPAK"
        # Read whole: a reader that stops at the first match would cut xprop off.
        [ "$(xprop -id "$window" _NET_WM_ICON | grep -c 'Icon (')" -gt 0 ] || fail "window $window has no icon"
    done
    xdotool mousemove --window "$PROGRESS" "${CANCEL[@]}" click 1
    expect_completion
}

# The icon before a row's name, as a checksum.
row_icon_look() {
    main_window_look 16 16 226 $(($1 - 8))
}

# A mix row whose declaration will not compile, or whose file the image
# checks warn about (here an empty one), is marked with another icon than
# the star; the source list shows stars only.
case_trouble_marks() {
    mkdir -p "$WORK/src"
    : >"$WORK/src/empty.lbm"
    make_file "$WORK/src/ok.lbm" 10
    make_file "$WORK/src/ok2.lbm" 10
    make_file "$WORK/src/sky-1.lbm" 10
    start_glimpak "$WORK/src"
    [ "$(row_icon_look "$(source_row 0)")" = "$(row_icon_look "$(source_row 2)")" ] ||
        fail "the source list marks a row"
    click_at "$LIST_X" "$(source_row 1)"
    click_at "${ADD_ALL[@]}"
    wait_for "the Mixing button" mixing_offered
    shot "marked"
    local star
    star=$(row_icon_look "$(mix_row 1)")
    [ "$(row_icon_look "$(mix_row 2)")" = "$star" ] || fail "the fine mix rows look different"
    [ "$(row_icon_look "$(mix_row 0)")" != "$star" ] || fail "the empty file is not marked in the mix list"
    [ "$(row_icon_look "$(mix_row 3)")" != "$star" ] || fail "sky-1.lbm is not marked in the mix list"
}

# At scale 1.75 the screen is smaller than 640 x 480: the window starts as
# large as the screen allows, its top left in sight.
case_scaled_on_a_small_screen() {
    make_sprites
    QT_SCALE_FACTOR=1.75 start_glimpak "$WORK/src"
    local x y width
    read -r x y < <(window_origin "$MAIN")
    width=$(xwininfo -id "$MAIN" | sed -n 's/.*Width: *//p')
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] || fail "the window starts at $x,$y, off the screen"
    [ "$width" -le 1024 ] || fail "the window is $width pixels wide, wider than the screen"
}

# Whether the main window, with the frame the window manager put round it,
# lies within the 1024 x 768 screen.
frame_on_screen() {
    local x y width height extents left right top bottom
    read -r x y < <(window_origin "$MAIN")
    width=$(xwininfo -id "$MAIN" | sed -n 's/.*Width: *//p')
    height=$(xwininfo -id "$MAIN" | sed -n 's/.*Height: *//p')
    extents=$(xprop -id "$MAIN" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p')
    [ -n "$extents" ] || return 1
    IFS=', ' read -r left right top bottom <<<"$extents"
    [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] &&
        [ $((x + width + right)) -le 1024 ] && [ $((y + height + bottom)) -le 768 ]
}

# At scale 2 the screen is 512 x 384 to the window, smaller than it: it
# starts as large as the screen allows with its frame, the frame in sight.
case_scaled_frame_on_screen() {
    make_sprites
    QT_SCALE_FACTOR=2 start_glimpak "$WORK/src"
    wait_for "the window and its frame to be on the screen" frame_on_screen
    shot "framed"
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

first_mix_row_marked() {
    [ "$(row_icon_look "$(mix_row 0)")" != "$STAR" ]
}

# LONGEST: the longest the window took to answer, in ms, over the seconds
# given, asked again as soon as it has answered, by one settle tool.
longest_answer() {
    LONGEST=$("$X11_SETTLE" "$MAIN" "$X11_TIMEOUT" "$1") || fail "the window $MAIN stopped answering"
}

# The test file system in the mode given (see HungFs.cpp), mounted on the
# folder given. Its hung calls end only with it, killed, which leaves the
# mount to take down.
start_test_fs() {
    mkdir -p "$2"
    "$HUNG_FS" "$1" "$2" >"$ARTEFACTS/test_fs.log" 2>&1 &
    FS_PID=$!
    FS_MOUNT=$2
    trap 'kill -KILL "$FS_PID" 2>/dev/null || true; fusermount3 -uz "$FS_MOUNT" 2>/dev/null || true; stop_all; rm -rf "$WORK"' EXIT
    wait_for "the test file system" mountpoint -q "$2"
}

# A SIGTERM ends the program at once while the test file system holds one
# of its calls. The kernel keeps the program's workers inside their calls
# until the mount answers or is gone, and only then hands over the exit
# status: the mount's server is killed once the end was seen.
ends_at_sigterm_with_fs_hung() {
    local asked=$EPOCHREALTIME
    kill -TERM "$APP_PID"
    wait_for "glimpak to end" has_exited "$APP_PID"
    EXIT_MS=$(((${EPOCHREALTIME/./} - ${asked/./}) / 1000))
    echo "SIGTERM handled in $EXIT_MS ms with $1"
    [ "$EXIT_MS" -lt 200 ] || fail "the signal took $EXIT_MS ms"
    kill -KILL "$FS_PID"
    wait_for_exit
    [ "$EXIT_STATUS" -eq 143 ] || fail "exit status $EXIT_STATUS after SIGTERM"
}

# A source folder on a mount whose reads never return (the server behind it
# stopped answering): its PNG row is listed, added and hovered, and the
# window answers all the while; after the reads' time limit the mix row is
# marked as not answering, and a signal still ends the program at once.
case_hung_mount() {
    start_test_fs reads "$WORK/mnt"
    # A leak check at the end would have to stop the workers the kernel
    # holds in their reads, and would wait on them for good.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" start_glimpak "$WORK/mnt"
    click_at 340 44
    settle
    keys Down Return
    wait_for "the hung file's row" has_row 0
    STAR=$(row_icon_look "$(source_row 0)")
    click_at "$LIST_X" "$(source_row 0)"
    click_at "${ADD_FILE[@]}"
    wait_for "the Mixing button" mixing_offered
    move_to "$LIST_X" "$(mix_row 0)"
    move_to $((LIST_X + 2)) "$(mix_row 0)"
    longest_answer 3
    local longest=$LONGEST
    shot "hovered"
    echo "the window answered within $longest ms at the longest with a read hung"
    [ "$longest" -lt 800 ] || fail "the window was held $longest ms"
    wait_for "the mix row to be marked" first_mix_row_marked
    shot "marked"
    ends_at_sigterm_with_fs_hung "reads hung"
}

# A source folder on a mount whose listing, or whose lookups, never return:
# the window answers all the while, and once the scan's time limit is over
# the list says that the folder does not answer. F5 lists it again, and a
# signal during that listing still ends the program at once.
hung_folder_case() {
    start_test_fs "$1" "$WORK/mnt"
    # A leak check at the end would wait on the worker the kernel holds.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" start_glimpak "$WORK/mnt"
    longest_answer 3
    local longest=$LONGEST
    echo "the window answered within $longest ms at the longest with the folder's $1 hung"
    [ "$longest" -lt 800 ] || fail "the window was held $longest ms"
    wait_for "the list to say the folder does not answer" says_gone
    shot "no-answer"
    keys F5
    settle
    ends_at_sigterm_with_fs_hung "the folder's $1 hung"
}

case_hung_listing() { hung_folder_case listing; }
case_hung_lookups() { hung_folder_case lookups; }

# A folder of 100,000 subfolders: both folder lists fill a slice at a time,
# and the window answers all the while. Each answer is timed for five
# seconds from the start; the longest wait is printed and bounded well
# below the seconds a list filled at once held the window.
case_many_subfolders() {
    mkdir -p "$WORK/src"
    seq -f '%06g' 0 99999 | (cd "$WORK/src" && xargs mkdir)
    start_glimpak "$WORK/src"
    longest_answer 5
    local longest=$LONGEST
    shot "filled"
    echo "the window answered within $longest ms at the longest while 100,000 subfolders were listed"
    [ "$longest" -lt 800 ] || fail "the window was held $longest ms"
    exit_after TERM
    echo "SIGTERM handled in $EXIT_MS ms"
    [ "$EXIT_STATUS" -eq 143 ] || fail "exit status $EXIT_STATUS after SIGTERM"
}

# The system call the window's thread waits for events in, by its number on
# this machine.
poll_call() {
    case $(uname -m) in
    x86_64) echo 7 ;;   # poll
    aarch64) echo 73 ;; # ppoll, whose time limit is not told here
    *) fail "the poll system call is not known on $(uname -m)" ;;
    esac
}

is_stopped() {
    [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f1)" = T ]
}

# glimpak's descriptor of the folder it lists, while it lists it.
listing_descriptor() {
    find "/proc/$APP_PID/fd" -mindepth 1 -lname "$WORK/src" -printf '%f\n' 2>/dev/null
}

is_listing() {
    [ -n "$(listing_descriptor)" ]
}

# Whether glimpak's window thread waits for events between two of its turns:
# in poll over more than one descriptor, with a time limit or none (a round
# trip to the display waits on one descriptor; a look for pending events
# waits not at all).
window_waits() {
    local call count limit
    read -r call _ count limit _ <"/proc/$APP_PID/syscall"
    [ "$call" = "$POLL_CALL" ] && [ "$((count))" -ge 2 ] && { [ "$POLL_CALL" != 7 ] || [ "$((limit))" -ne 0 ]; }
}

# Stops glimpak with SIGSTOP while its window thread waits between two of its
# turns, the folder still being listed: what the window painted last is then
# on the screen, and stays there until SIGCONT. False once the listing is
# over.
freeze_in_listing() {
    while is_listing; do
        kill -STOP "$APP_PID"
        wait_for "glimpak to stop" is_stopped "$APP_PID"
        window_waits && is_listing && return 0
        kill -CONT "$APP_PID"
    done
    return 1
}

# A row's name as the screen shows it, without its icon, as a checksum.
row_name_look() {
    main_window_look 200 14 244 $(($1 - 7))
}

# While a big folder is still being listed, each Ctrl+press on a row adds
# the file the screen showed there at the press. The folder is the test file
# system's paced one: listed last file first, so that every time the window
# shows the rows found so far, the new ones go in above the old, and slow
# enough to look up that its scan outlasts the presses on any machine. The
# presses are made with glimpak stopped, so that the screen cannot change
# under them, on rows from the bottom up, so that a row's tooltip never
# covers the next one.
case_press_while_loading() {
    POLL_CALL=$(poll_call)
    start_test_fs paced "$WORK/src"
    start_glimpak "$WORK/src"
    wait_for "the folder to be listed" is_listing
    # glimpak takes the first Ctrl+press it hears tens of milliseconds late,
    # once (seen also at rest), which would put it behind the window's next
    # turns: one on the list's header comes first.
    click_with ctrl "$LIST_X" 70
    settle
    local pressed=() look row=7 y origin
    # The pointer comes into the list before the first press, as a hand's
    # does, so that the press is not also the list's first sight of it.
    move_to "$LIST_X" "$(source_row "$row")"
    settle
    read -r -a origin < <(window_origin "$MAIN")
    # Each press comes just after the window has shown new rows: so the
    # rows it last sorted in are the rows on the screen, and a press read a
    # little late is still read before the next showing.
    while [ "${#pressed[@]}" -lt 8 ] &&
        /usr/bin/python3 "$HERE/screen_change.py" $((origin[0] + 226)) $((origin[1] + 81)) 400 160 \
            "$X11_TIMEOUT" "$APP_PID" "$WORK/src" &&
        freeze_in_listing; do
        y=$(source_row "$row")
        look=$(row_name_look "$y")
        if has_row "$row" && ! row_selected 600 "$y" && [[ " ${pressed[*]} " != *" $look "* ]]; then
            pressed+=("$look")
            shot "press-${#pressed[@]}"
            move_to "$LIST_X" "$y"
            xdotool keydown ctrl click 1 keyup ctrl
            row=$((row == 1 ? 7 : row - 1))
        fi
        kill -CONT "$APP_PID"
        settle
    done
    echo "${#pressed[@]} presses while the folder was listed"
    [ "${#pressed[@]}" -ge 3 ] || fail "only ${#pressed[@]} presses while the folder was listed"
    # The paced listing lasts some seconds by design, more on a busy machine.
    X11_TIMEOUT=$((X11_TIMEOUT * 3)) wait_for "the folder to be listed to its end" not is_listing
    keys Return
    wait_for "the Mixing button" mixing_offered
    settle
    shot "added"
    local mixed=()
    for row in $(seq 0 $((${#pressed[@]} - 1))); do
        mixed+=("$(row_name_look "$(mix_row "$row")")")
    done
    is_white 234 "$(mix_row ${#pressed[@]})" || fail "more files were added than pressed"
    [ "$(printf '%s\n' "${pressed[@]}" | sort)" = "$(printf '%s\n' "${mixed[@]}" | sort)" ] ||
        fail "the files added are not those shown under the pointer at the presses:
pressed: ${pressed[*]}
added:   ${mixed[*]}"
}

# Connections that wait in the listening socket of the case's display.
pending_connections() {
    local number=${DISPLAY#:}
    ss -xlH | awk -v path="@/tmp/.X11-unix/X${number%%.*}" '$5 == path { n += $3 } END { print n + 0 }'
}

has_pending_connection() {
    [ "$(pending_connections)" -ge 1 ]
}

# A client that connects just as the server's last client leaves is served,
# as the window manager is that connects right after the harness's poll of
# the server. The server is held stopped while its one client leaves and the
# next one connects, so that it meets both at once.
case_client_joins_as_last_leaves() {
    xev >/dev/null 2>"$ARTEFACTS/leaver.log" &
    local leaver=$! joiner
    wait_for "the first client's window" find_window "Event Tester"
    kill -STOP "$X_PID"
    kill "$leaver"
    wait "$leaver" || true
    xprop -root >/dev/null 2>"$ARTEFACTS/joiner.log" &
    joiner=$!
    wait_for "the next client to connect" has_pending_connection
    kill -CONT "$X_PID"
    wait "$joiner" || fail "the client that connected as the last one left was turned away: $(cat "$ARTEFACTS/joiner.log")"
    server_answers || fail_dead "the X server" "$ARTEFACTS/xvfb.log"
}

# The accessibility bus of this test's own session bus, as a desktop starts
# it for a screen reader.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$ARTEFACTS/at-spi.log" 2>&1 &
    A11Y_PID=$!
    wait_for "the accessibility bus" dbus-send --session --dest=org.a11y.Bus --print-reply \
        /org/a11y/bus org.a11y.Bus.GetAddress
    export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# A screen reader finds every control by its role and name and presses the
# picture buttons by their action: Add All, then Mixing, then the OK of the
# completion box.
case_screen_reader() {
    make_sprites
    start_accessibility_bus
    start_glimpak "$WORK/src"
    /usr/bin/python3 "$HERE/screen_reader.py" a.lbm || fail "the window cannot be driven through AT-SPI"
    shot "pressed"
    SIZE=1 expect_output_of "$WORK/src" a.lbm b.lbm c.lbm
}

# A screen reader hears the mix list's marks on the rows' names, and the
# progress bar's name; the marked files are an empty one and one whose name
# makes no Java identifier, and a run long enough to be cancelled follows. A
# right-to-left override in a name is heard as its code.
case_screen_reader_marks() {
    make_long_run 20 64M
    : >"$WORK/src/empty.lbm"
    make_file "$WORK/src/sky-1.lbm" 10
    make_file "$WORK/src/abc"$'\xe2\x80\xae'"gpj.lbm" 10
    start_accessibility_bus
    start_glimpak "$WORK/src"
    /usr/bin/python3 "$HERE/screen_reader_marks.py" empty.lbm sky-1.lbm -- big01.lbm big20.lbm ||
        fail "the marks or the progress bar cannot be heard through AT-SPI"
    expect_completion "cancelled"
}

# The window speaks the user's language to a screen reader, its completion
# box too: English under en_US, given by LANG alone, and under LANGUAGE=en;
# Korean, as it always was, under ko_KR and C.
case_screen_reader_language() {
    mkdir -p "$WORK/src"
    make_file "$WORK/src/a.lbm" 600
    make_file "$WORK/src/sky-1.lbm" 100
    start_accessibility_bus
    local setting language
    for setting in "LANG=en_US.UTF-8 english" "LANG=ko_KR.UTF-8 LANGUAGE=en english" \
        "LC_ALL=ko_KR.UTF-8 korean" "LC_ALL=C korean"; do
        language=${setting##* }
        # shellcheck disable=SC2086 # the setting's variables, one word each
        (cd "$WORK/src" && exec env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE LOCPATH="$LOCALE_DIR" TZ=UTC \
            ${setting% *} "$GLIMPAK") >"$ARTEFACTS/glimpak-${setting// /_}.log" 2>&1 &
        APP_PID=$!
        wait_for "the main window" find_window GLIMPAK
        MAIN=$(find_window GLIMPAK)
        /usr/bin/python3 "$HERE/screen_reader_language.py" "$language" ||
            fail "under ${setting% *} the window does not speak $language"
        shot "${setting// /_}"
        kill "$APP_PID"
        wait_for_exit
        rm -f "$WORK/src"/MixImage*
    done
}

# A screen reader's test runs on a session bus of its own.
if [[ "$CASE" = screen_reader* ]] && [ -z "${GLIMPAK_X11_OWN_BUS:-}" ]; then
    GLIMPAK_X11_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

# The long runs keep their files on tmpfs.
case "$CASE" in
cancel | signal_during_run | close_during_run | windows_name_the_program | screen_reader_marks | many_subfolders)
    X11_WORK_ROOT=/dev/shm
    ;;
esac
# The cases named after a window manager run under it instead of openbox.
case "$CASE" in
*_fluxbox) X11_WM=fluxbox ;;
*_icewm) X11_WM=icewm ;;
*_without_window_manager) X11_WM=none ;;
# With a window manager the server always has a client.
client_joins_as_last_leaves) X11_WM=none ;;
esac
start_x
"case_$CASE"
shot "end"
echo "PASS: $CASE"
