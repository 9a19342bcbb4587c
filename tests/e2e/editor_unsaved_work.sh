#!/usr/bin/env bash
# The real qxe on Xvfb never loses unsaved work, driven by keys as an author would:
# - notes typed and the editor killed 1.5 s later come back at the next start (Enter restores);
# - a restore answered only after 12 s, then a second kill 12 s later: the work is offered again;
# - New (Alt+N), Load (Alt+L), Exit (Alt+X) and the close box with unsaved work ask whether to
#   save it, and Enter keeps the work and the editor; Alt+N in that question discards it.
# Screenshots are kept in $WORK/shots.
set -euo pipefail
for tool in xdotool xprop xwininfo import python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: no $tool"; exit 1; }
done
[ -x "$BIN/qxe" ] || { echo "FAIL: qxe not built"; exit 1; }

rm -rf "$WORK" && mkdir -p "$WORK/runtime" "$WORK/config" "$WORK/share" "$WORK/state" \
    "$WORK/stages" "$WORK/shots"
chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config" \
    XDG_DATA_HOME="$WORK/share" XDG_STATE_HOME="$WORK/state"
cd "$WORK/stages"

editor=""
trap '[ -n "$editor" ] && kill -9 "$editor" 2>/dev/null || true' EXIT
source "$SRC/tests/e2e/editor_common.bash"
copy="$WORK/state/qxe/recovery.txt"
caption='QXE -Tovarinth Stage Editor- : '
typed=ZXCVBZXC

shot() { import -window root "$WORK/shots/$1.png"; }
# The first notes of the chart in the recovery copy (its first line is the stage line).
copy_notes() { head -n1 "$copy" | tr -d '\r' | awk -F, '{print $NF}' | cut -c1-${#typed}; }
crash() {
    kill -9 "$editor"
    wait "$editor" 2>/dev/null || true
    editor=""
}
# Starts the editor over a recovery copy: the restore question comes before the window.
start_with_copy() {
    "$BIN/qxe" &
    editor=$!
    wait_titled TovarinthStageEditor
    question=$found
}
# The restore question answered with Enter: the main window shows the unsaved work.
restore_by_enter() {
    xdotool key Return
    gone "$question"
    wait_named "^${caption}NewData \\*\$" || fail "the work was not restored"
    main_window=$named
    sleep 0.5
}
expect_work_kept() {  # expect_work_kept WHAT
    kill -0 "$editor" 2>/dev/null || fail "$1: the editor ended"
    [ "$(xdotool getwindowname "$main_window")" = "${caption}NewData *" ] ||
        fail "$1: the caption is $(xdotool getwindowname "$main_window")"
    [ -f "$copy" ] || fail "$1: the recovery copy is gone"
    [ "$(copy_notes)" = "$typed" ] || fail "$1: the copy holds $(copy_notes)"
}
# The question about unsaved work after a command's access key; Enter answers it.
ask_and_enter() {  # ask_and_enter NAME KEY
    keys_to_main_window "$2"
    wait_titled TovarinthStageEditor
    shot "question_$1"
    xdotool key Return
    gone "$found"
    sleep 0.3
    expect_work_kept "$1"
}

# Notes typed on the grid, the editor killed 1.5 s after the last key.
start_editor "$BIN/qxe"
xdotool mousemove --window "$main_window" 104 40 click 1  # between two cells: the grid's focus
sleep 0.3
xdotool key --delay 30 Home z x c v b z x c
sleep 1.5
shot typed
crash
[ -f "$copy" ] || fail "no recovery copy 1.5 s after the keys"
start_with_copy
shot restore_question
restore_by_enter
shot restored
expect_work_kept "the first restore"

# The restore question open for 12 s, then the work kept 12 s more, then a second crash.
crash
start_with_copy
sleep 12
[ -f "$copy" ] || fail "the copy went while the restore question was open"
restore_by_enter
sleep 12
expect_work_kept "12 s after the restore"
crash
start_with_copy
restore_by_enter
expect_work_kept "the second restore"

# New, Load, Exit and the close box: each asks, Enter keeps the work.
ask_and_enter new alt+n
ask_and_enter load alt+l
xdotool search --onlyvisible --name '^ファイルを開く$' >/dev/null 2>&1 &&
    fail "Load opened its dialog although the question was answered Cancel"
ask_and_enter exit alt+x
python3 "$SRC/tests/e2e/close_window.py" "$main_window" "$editor" 1 >/dev/null &&
    fail "the close box ended the editor without a question"
wait_titled TovarinthStageEditor
shot question_close_box
xdotool key Return
gone "$found"
expect_work_kept "the close box"

# Exit, and "保存しない" by its access key: the editor ends and the copy goes with the work.
keys_to_main_window alt+x
wait_titled TovarinthStageEditor
xdotool key alt+n
for _ in $(seq 50); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor" 2>/dev/null && fail "Exit with the work discarded left the editor running"
editor=""
[ ! -e "$copy" ] || fail "the discarded work's copy is left"
echo "PASS (screenshots in $WORK/shots)"
