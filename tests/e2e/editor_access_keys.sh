#!/usr/bin/env bash
# Quick access keys of the real qxe on Xvfb each run their command once: with a note at position 0
# and the cursor on it, ten Alt+I pressed 30 ms apart push the note down ten rows, and ten Alt+R
# as fast bring it back; the saved file says where the note stands. The grid keeps the keys
# through it all: a Z after the presses puts its note at the cursor. Screenshots stay in
# $WORK/shots.
set -euo pipefail
for tool in xdotool xprop xwininfo import; do
    command -v "$tool" >/dev/null || { echo "FAIL: no $tool"; exit 1; }
done
[ -x "$BIN/qxe" ] || { echo "no qxe in $BIN"; exit 1; }

rm -rf "$WORK" && mkdir -p "$WORK/runtime" "$WORK/stages" "$WORK/shots"
chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config"
export XDG_DATA_HOME="$WORK/data" XDG_STATE_HOME="$WORK/state"
cd "$WORK/stages"

editor=""
trap '[ -n "$editor" ] && kill "$editor" 2>/dev/null || true' EXIT
source "$SRC/tests/e2e/editor_common.bash"

click_at() { xdotool mousemove --window "$main_window" "$1" "$2" click 1; sleep 0.3; }
shot() { import -window root "$WORK/shots/$1.png"; }

# save_as NAME: Alt+S, NAME and Enter, the message answered; the saved note string as $notes.
save_as() {
    keys_to_main_window alt+s
    wait_titled "ファイルを保存"
    xdotool type "$1"
    xdotool key Return
    gone "$found"
    wait_titled "TovarinthStageEditor"
    xdotool key Return
    gone "$found"
    local line
    line=$(tr -d '\r' <"$WORK/stages/$1.sdt")
    notes=${line##*,}
}

start_editor "$BIN/qxe"
# What a save needs: a BPM at position 0, a genre and a music file.
click_at 290 41
xdotool type 150
click_at 546 78
xdotool type Techno
click_at 520 128
xdotool type song.mid
# Into the grid by a click between two note cells of the top row: the cursor stays at 0.
click_at 104 40
xdotool key Home z Home
sleep 0.3

xdotool key --delay 30 alt+i alt+i alt+i alt+i alt+i alt+i alt+i alt+i alt+i alt+i
sleep 1
shot inserted
save_as inserted
[ "${notes:0:12}" = "----------Z-" ] || fail "ten Alt+I 30 ms apart left the notes ${notes:0:12}"

# The cursor stayed at 0 and the grid kept the keys.
keys_to_main_window --delay 30 alt+r alt+r alt+r alt+r alt+r alt+r alt+r alt+r alt+r alt+r
sleep 1
xdotool key Down x
sleep 0.3
shot deleted
save_as deleted
[ "${notes:0:4}" = "ZX--" ] || fail "ten Alt+R and X left the notes ${notes:0:4}"
echo "ten quick presses of each access key ran ten times"
