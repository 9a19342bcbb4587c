#!/usr/bin/env bash
# Qt's standard texts of the real qxe read in Japanese beside its own: the open dialog (Alt+L),
# the save dialog (Alt+S) and a Yes/No question (Alt+N) are shown and answered by keys alone.
# The screenshots to look at stay in $WORK/shots: open_dialog.png, save_dialog.png and
# question.png show "開く(O)", "保存(S)", "キャンセル", "ファイル名(N):", "はい(Y)", "いいえ(N)".
set -euo pipefail
for tool in xdotool xprop xwininfo import; do
    command -v "$tool" >/dev/null || { echo "FAIL: no $tool"; exit 1; }
done
[ -x "$BIN/qxe" ] || { echo "no qxe in $BIN"; exit 1; }

rm -rf "$WORK" && mkdir -p "$WORK/runtime" "$WORK/stages" "$WORK/shots"
chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config"
export XDG_DATA_HOME="$WORK/data" XDG_STATE_HOME="$WORK/state"
cp "$BIN/data/01_morning.sdt" "$WORK/stages/"
cd "$WORK/stages"

editor=""
trap '[ -n "$editor" ] && kill "$editor" 2>/dev/null || true' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# wait_titled TITLE: the visible window of the editor titled exactly TITLE, as $found.
wait_titled() {
    found=""
    local candidate
    for _ in $(seq 100); do
        for candidate in $(xdotool search --onlyvisible --pid "$editor" 2>/dev/null || true); do
            if xprop -id "$candidate" _NET_WM_NAME 2>/dev/null | grep -qF "= \"$1\""; then
                found=$candidate
            fi
        done
        [ -n "$found" ] && { sleep 0.5; return 0; }
        sleep 0.1
    done
    fail "no window titled $1"
}
gone() {  # gone WINDOW: waits until WINDOW is no longer shown
    for _ in $(seq 50); do
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.1
    done
    fail "window $1 is still shown"
}
# With no window manager the editor window gets the keyboard back only when given it.
keys_to_main_window() {
    xdotool windowfocus --sync "$main_window"
    xdotool key "$@"
}

"$BIN/qxe" &
editor=$!
main_window=$(timeout 20 xdotool search --sync --onlyvisible --name '^QXE -Tovarinth Stage Editor- : NewData$' |
    head -n1) || fail "no editor window"
sleep 1

keys_to_main_window alt+l
wait_titled "ファイルを開く"
import -window "$found" "$WORK/shots/open_dialog.png"
xdotool type "$WORK/stages/01_morning.sdt"
xdotool key Return
gone "$found"
xdotool search --sync --onlyvisible --name '^QXE -Tovarinth Stage Editor- : 01_morning.sdt$' \
    >/dev/null || fail "the stage was not loaded"

keys_to_main_window alt+s
wait_titled "ファイルを保存"
import -window "$found" "$WORK/shots/save_dialog.png"
xdotool key Escape
gone "$found"

keys_to_main_window alt+n
wait_titled "TovarinthStageEditor"
import -window "$found" "$WORK/shots/question.png"
# "いいえ(&N)": the access key of the No button keeps the stage.
xdotool key n
gone "$found"
sleep 0.5
xdotool search --onlyvisible --name '^QXE -Tovarinth Stage Editor- : 01_morning.sdt$' \
    >/dev/null || fail "No did not keep the stage"
echo "open, save and question shown and answered"
