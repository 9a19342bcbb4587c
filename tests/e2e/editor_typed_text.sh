#!/usr/bin/env bash
# The real qxe on Xvfb takes what is being typed in before a command run by its access key and
# before a turn of the mouse wheel: an end position, a stage name and BPMs typed and followed
# at once by Alt+S, Alt+I or the wheel reach the saved files. The save fills the title BPM box
# before its dialog opens, Enter in the question about replacing a file answers No, and a save
# that cannot write shows a message. Screenshots are kept in $WORK/shots.
set -euo pipefail
for tool in xdotool import convert identify; do
    command -v "$tool" >/dev/null || { echo "FAIL: no $tool"; exit 1; }
done
[ -x "$BIN/qxe" ] || { echo "no qxe in $BIN"; exit 1; }

rm -rf "$WORK" && mkdir -p "$WORK/runtime" "$WORK/config" "$WORK/data" "$WORK/state" \
    "$WORK/stages" "$WORK/shots"
chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config" \
    XDG_DATA_HOME="$WORK/data" XDG_STATE_HOME="$WORK/state"
# The save dialog opens in the current folder, so a bare name is saved here.
cd "$WORK/stages"

editor=""
trap '[ -n "$editor" ] && kill "$editor" 2>/dev/null || true' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$BIN/qxe" &
editor=$!
main_window=$(timeout 20 xdotool search --sync --onlyvisible --name '^QXE -Tovarinth Stage Editor- : NewData$' | head -n1) ||
    fail "no editor window"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main_window")"
main_window_x=$X
main_window_y=$Y

# Places on the editor window, in its own pixels.
bpm_box() { echo 290 $((41 + 20 * $1)); }  # the BPM box of grid row $1
stage_box=(546 28)
genre_box=(546 78)
music_box=(520 128)
end_box=(474 253)
scroll_bar=(332 200)
note_area=(120 250)  # the note cells of rows 10 to 11

click_at() { xdotool mousemove --window "$main_window" "$1" "$2" click 1; sleep 0.3; }
# type_into X Y TEXT: a click into a box and the text, replacing what the box held.
type_into() {
    click_at "$1" "$2"
    xdotool key ctrl+a
    xdotool type -- "$3"
    sleep 0.2
}
wheel_at() {  # wheel_at X Y NOTCHES: positive turns down the chart
    local button=5 count=$3
    [ "$count" -lt 0 ] && { button=4; count=$((-count)); }
    xdotool mousemove --window "$main_window" "$1" "$2"
    xdotool click --repeat "$count" --delay 50 "$button"
    sleep 0.4
}
wait_window() {  # wait_window TITLE (a pattern): the id of a visible window with that title
    # Each look is a new search whose errors are ignored: xdotool ends on the X error of a window
    # that closes while it looks (a dialog just answered).
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n1) || true
        [ -n "$id" ] && { sleep 0.5; echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no window titled $1"
}
wait_gone() {  # wait_gone ID
    for _ in $(seq 50); do
        xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
        xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    fail "window $1 stayed open"
}
# save_as KEY NAME: the access key of a save, NAME typed into its dialog.
save_as() {
    xdotool key "alt+$1"
    local dialog
    dialog=$(wait_window ファイルを保存)
    xdotool type -- "$2"
    xdotool key Return
    wait_gone "$dialog"
}
# The message the save ends with, answered with Enter.
answer_message() {
    local box
    box=$(wait_window TovarinthStageEditor)
    import -window root "$WORK/shots/$1.png"
    xdotool key Return
    wait_gone "$box"
}
# dark_pixels SHOT X Y W H: how many dark pixels a part of the editor window shows in a screenshot.
dark_pixels() {
    convert "$1" -crop "$4x$5+$((main_window_x + $2))+$((main_window_y + $3))" -threshold 50% -negate \
        -format '%[fx:int(mean*w*h)]' info:
}
saved_line() { tr -d '\r' <"$WORK/stages/$1"; }

# An end position typed and followed at once by Alt+S: 21 positions, not 2000.
type_into $(bpm_box 0) 140
type_into "${genre_box[@]}" Techno
type_into "${music_box[@]}" song.mid
import -window root "$WORK/shots/before_save.png"
type_into "${end_box[@]}" 20
xdotool key alt+s
dialog=$(wait_window ファイルを保存)
# The title BPM box, filled from position 0 before the dialog opened, seen beside it.
xdotool windowmove "$dialog" 0 $((main_window_y + 200))
sleep 0.5
import -window root "$WORK/shots/title_bpm_behind_dialog.png"
[ "$(dark_pixels "$WORK/shots/before_save.png" 448 146 196 14)" -eq 0 ] ||
    fail "the title BPM box was not empty before the save"
[ "$(dark_pixels "$WORK/shots/title_bpm_behind_dialog.png" 448 146 196 14)" -gt 10 ] ||
    fail "the title BPM box is still empty while the save dialog is open"
xdotool type alpha
xdotool key Return
wait_gone "$dialog"
answer_message alpha_saved
line=$(saved_line alpha.sdt)
[[ "$line" =~ ^NewStage,,Techno,NoName,song\.mid,,,140,1,,,0,140,-{21}$ ]] ||
    fail "alpha.sdt holds: $line"

# A stage name typed and followed at once by Alt+S.
type_into "${stage_box[@]}" "Typed Name"
save_as s beta
answer_message beta_saved
line=$(saved_line beta.sdt)
[[ "$line" =~ ^Typed\ Name,, ]] || fail "beta.sdt holds: $line"

# A BPM typed and followed at once by Alt+I: inserted at row 0, it moves down with its row.
type_into $(bpm_box 3) 160
xdotool key alt+i
sleep 0.5
# A BPM typed and the wheel turned over the scroll bar: 3 positions a notch.
type_into $(bpm_box 5) 170
wheel_at "${scroll_bar[@]}" 1
import -window root "$WORK/shots/wheel_on_the_bar.png"
# Row 6 now shows position 9: a BPM typed there and the wheel turned over the note cells.
type_into $(bpm_box 6) 180
wheel_at "${note_area[@]}" 1
import -window root "$WORK/shots/wheel_on_the_grid.png"
# Scrolled to position 6: row 3 shows position 9 with the BPM typed for it.
[ "$(dark_pixels "$WORK/shots/wheel_on_the_grid.png" 270 94 42 14)" -gt 10 ] ||
    fail "row 3 shows no BPM after two turns of the wheel"
wheel_at "${note_area[@]}" -2
click_at "${stage_box[@]}"
save_as s gamma
answer_message gamma_saved
line=$(saved_line gamma.sdt)
[[ "$line" == *",,,0,140,1,140,4,160,5,170,9,180,"* ]] || fail "gamma.sdt holds: $line"

# The question about replacing alpha.sdt: Enter answers No and the file stays.
before=$(saved_line alpha.sdt)
click_at "${stage_box[@]}"
save_as s alpha
answer_message replace_question
[ "$(saved_line alpha.sdt)" = "$before" ] || fail "Enter replaced alpha.sdt"
xdotool search --onlyvisible --name '^QXE -Tovarinth Stage Editor- : gamma\.sdt$' >/dev/null ||
    fail "the caption changed after the answer No"

# A folder under the final name: the replacing write fails and a message says so.
mkdir "$WORK/stages/busy.sdt"
click_at "${stage_box[@]}"
save_as s busy
question=$(wait_window TovarinthStageEditor)
xdotool key alt+y
wait_gone "$question"
answer_message write_failed
[ -d "$WORK/stages/busy.sdt" ] || fail "busy.sdt is no longer the folder"
ls "$WORK/stages" | grep -qv -e '^alpha\.sdt$' -e '^beta\.sdt$' -e '^gamma\.sdt$' -e '^busy\.sdt$' &&
    fail "a temporary file was left: $(ls "$WORK/stages")"
kill -0 "$editor" || fail "the editor ended"
echo "screenshots in $WORK/shots"
