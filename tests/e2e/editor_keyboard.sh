#!/usr/bin/env bash
# The real qxe on Xvfb charted with the keyboard only: 16 notes with Z X C V B, four undone with
# Ctrl+Z, two redone with Ctrl+Y and Ctrl+Shift+Z, saved: the file holds the 14 notes expected.
# The caption carries " *" while the work is unsaved; the editor killed with unsaved work
# offers it back at the next start, and Yes restores it; Exit then asks about the unsaved work.
# Screenshots are kept in $WORK/shots.
set -euo pipefail
for tool in xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: no $tool"; exit 1; }
done
[ -x "$BIN/qxe" ] || { echo "no qxe in $BIN"; exit 1; }

rm -rf "$WORK" && mkdir -p "$WORK/runtime" "$WORK/config" "$WORK/data" "$WORK/state" \
    "$WORK/stages" "$WORK/shots"
chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config" \
    XDG_DATA_HOME="$WORK/data" XDG_STATE_HOME="$WORK/state"
cd "$WORK/stages"

editor=""
trap '[ -n "$editor" ] && kill "$editor" 2>/dev/null || true' EXIT
fail() { echo "FAIL: $*"; exit 1; }
caption='QXE -Tovarinth Stage Editor- : '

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
        xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    fail "window $1 stayed open"
}
start_editor() {
    "$BIN/qxe" &
    editor=$!
}
click_at() { xdotool mousemove --window "$main_window" "$1" "$2" click 1; sleep 0.3; }
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
shot() { import -window root "$WORK/shots/$1.png"; }

start_editor
main_window=$(wait_window "${caption}NewData")

# What a save needs, typed into its boxes: a BPM at position 0, a genre and a music file.
click_at 290 41
xdotool type 150
click_at 546 78
xdotool type Techno
click_at 520 128
xdotool type song.mid
# Into the grid: a click between two note cells of the top row gives the grid the focus and
# changes no note. From here on only keys.
click_at 104 40
keys Home
keys z x c v b z x c v b z x c v b z
shot charted
keys ctrl+z ctrl+z ctrl+z ctrl+z
shot undone
keys ctrl+y ctrl+shift+z
shot redone
wait_window "${caption}NewData \\*" >/dev/null
# Down to a measure and a beat, to see their marks and the time of the top row.
keys Page_Down Page_Down
shot paged
keys Home

xdotool key alt+s
dialog=$(wait_window ファイルを保存)
xdotool type keys
xdotool key Return
wait_gone "$dialog"
box=$(wait_window TovarinthStageEditor)
xdotool key Return
wait_gone "$box"
wait_window "${caption}keys\\.sdt" >/dev/null
line=$(tr -d '\r' <"$WORK/stages/keys.sdt")
notes=${line##*,}
[ "${notes:0:16}" = "ZXCVBZXCVBZXCV--" ] || fail "keys.sdt holds the notes ${notes:0:20}"
count=$(tr -cd 'ZXCVB' <<<"$notes" | wc -c)
[ "$count" -eq 14 ] || fail "keys.sdt holds $count notes, not 14"
[ -z "$(ls -A "$WORK/state/qxe" 2>/dev/null)" ] || fail "the save left a recovery copy"

# Unsaved work, then the editor killed: a command writes the copy at once. (Without a window
# manager the window is made active again by a click, here between two cells of the top row.)
click_at 104 40
keys Home Down Down Delete
wait_window "${caption}keys\\.sdt \\*" >/dev/null
shot unsaved
xdotool key alt+i
sleep 1
[ -f "$WORK/state/qxe/recovery.txt" ] || fail "no recovery copy after a command"
kill -9 "$editor"
wait "$editor" 2>/dev/null || true
editor=""

start_editor
question=$(wait_window TovarinthStageEditor)
shot recovery_question
xdotool key alt+y
wait_gone "$question"
main_window=$(wait_window "${caption}keys\\.sdt \\*")
sleep 0.5
shot restored
click_at 104 40
xdotool key alt+x
question=$(wait_window TovarinthStageEditor)
shot exit_question
# The unsaved work: "保存しない" by its access key ends the editor, and the copy goes with it.
xdotool key alt+n
for _ in $(seq 50); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor" 2>/dev/null && fail "Exit with the work discarded left the editor running"
editor=""
[ ! -e "$WORK/state/qxe/recovery.txt" ] || fail "the discarded work's copy is left"
echo "screenshots in $WORK/shots"
