#!/usr/bin/env bash
# The real qxe on Xvfb driven by keys only: Tab to the BPM box of row 0, the genre and the music
# file; Shift+Tab back to the grid; ZXCVB on rows 0 to 4, Shift+Down over rows 0 to 4, Ctrl+C,
# down to row 10, Ctrl+V, Shift+Down over rows 10 to 14, M, Ctrl+Z, Ctrl+Y, saved: the file holds
# ZXCVB on rows 0 to 4 and BVCXZ on rows 10 to 14. A text that is no rows, put into the system
# clipboard, is refused with a message. Screenshots (the shaded selection) in $WORK/shots.
set -euo pipefail
for tool in xdotool python3 import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: no $tool"; exit 1; }
done
[ -x "$BIN/qxe" ] || { echo "no qxe in $BIN"; exit 1; }

rm -rf "$WORK" && mkdir -p "$WORK/runtime" "$WORK/config" "$WORK/data" "$WORK/state" \
    "$WORK/stages" "$WORK/shots"
chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config" \
    XDG_DATA_HOME="$WORK/data" XDG_STATE_HOME="$WORK/state"
cd "$WORK/stages"
. "$SRC/tests/e2e/editor_common.bash"

editor=""
trap '[ -n "$editor" ] && kill "$editor" 2>/dev/null || true' EXIT
caption='QXE -Tovarinth Stage Editor- : '
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
repeat() {  # repeat COUNT KEY: KEY pressed COUNT times
    local i
    for ((i = 0; i < $1; i++)); do xdotool key "$2"; sleep 0.06; done
    sleep 0.3
}
shot() { import -window root "$WORK/shots/$1.png"; }
clipboard() { xclip -selection clipboard -o 2>/dev/null; }

start_editor "$BIN/qxe"
xdotool windowfocus --sync "$main_window"

# What a save needs, by the keys: the first Tab reaches the BPM box of row 0; 22 more (the other
# BPM boxes, the scroll bar and the grid) the stage name; the genre and the music file follow.
keys Tab
xdotool type 150
repeat 22 Tab
keys Tab Tab
xdotool type Techno
keys Tab Tab
xdotool type song.mid
# Back over the artist, genre, subtitle and stage name to the grid, which comes before them.
repeat 5 shift+Tab

keys z x c v b Home
repeat 4 shift+Down
shot selected_0_4
keys ctrl+c
[ "$(clipboard)" = "QXE-ROWS/1 5 0Z 0@150 1X 2C 3V 4B" ] || fail "the clipboard holds \"$(clipboard)\""
repeat 6 Down
keys ctrl+v
repeat 4 shift+Down
keys m
shot mirrored
keys ctrl+z
keys ctrl+y
shot selected_10_14

# A text of another program is refused with a message and changes nothing.
# xclip keeps serving the text in the background until another program takes the clipboard.
printf %s 'ZXCVB ZXCVB' | xclip -selection clipboard -i
sleep 0.5
keys Home ctrl+v
box=$(wait_named '^TovarinthStageEditor$' && echo "$named") || fail "no message for a foreign text"
shot refused
xdotool key Return
gone "$box"

xdotool windowfocus --sync "$main_window"
keys alt+s
wait_titled ファイルを保存
xdotool type selection
xdotool key Return
gone "$found"
# The save asks about the empty title BPM box.
wait_named '^TovarinthStageEditor$' || fail "no question after the save"
xdotool key Return
wait_named "^${caption}selection\\.sdt\$" || fail "the chart was not saved"
line=$(tr -d '\r' <"$WORK/stages/selection.sdt")
notes=${line##*,}
[ "${notes:0:20}" = "ZXCVB-----BVCXZ-----" ] || fail "selection.sdt holds the notes ${notes:0:20}"
count=$(tr -cd 'ZXCVB' <<<"$notes" | wc -c)
[ "$count" -eq 10 ] || fail "selection.sdt holds $count notes, not 10"
echo "screenshots in $WORK/shots"
