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
source "$SRC/tests/e2e/editor_common.bash"

start_editor "$BIN/qxe"

keys_to_main_window alt+l
wait_titled "ファイルを開く"
import -window "$found" "$WORK/shots/open_dialog.png"
xdotool type "$WORK/stages/01_morning.sdt"
xdotool key Return
gone "$found"
wait_named '^QXE -Tovarinth Stage Editor- : 01_morning.sdt$' || fail "the stage was not loaded"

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
