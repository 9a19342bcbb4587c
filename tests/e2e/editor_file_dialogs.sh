#!/usr/bin/env bash
# The real qxe's file dialogs over folders with a subfolder and files from a few bytes to
# megabytes: sizes, types and dates read in Japanese and every column shows its text whole. The
# save dialog is opened twice by Alt+S (the second time after Qt kept its state), the open dialog
# by Alt+L, the background picture's by its "..." button, each closed by Escape. The screenshots
# to look at stay in $WORK/shots: save_dialog.png, save_dialog_again.png, open_dialog.png and
# picture_dialog.png.
set -euo pipefail
for tool in xdotool xprop xwininfo import; do
    command -v "$tool" >/dev/null || { echo "FAIL: no $tool"; exit 1; }
done
[ -x "$BIN/qxe" ] || { echo "no qxe in $BIN"; exit 1; }

rm -rf "$WORK" && mkdir -p "$WORK/runtime" "$WORK/stages" "$WORK/shots" "$WORK/program"
chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config"
export XDG_DATA_HOME="$WORK/data" XDG_STATE_HOME="$WORK/state"
# A copy of the editor, so that the media dialogs open on a folder of pictures beside it.
program="$WORK/program"
cp "$BIN/qxe" "$program/"
head -c 250000 /dev/zero >"$program/background.png"
head -c 700 /dev/zero >"$program/ball.gif"
head -c 1300000 /dev/zero >"$program/photo.jpg"
stages="$WORK/stages"
cp "$BIN/data/01_morning.sdt" "$stages/"
mkdir "$stages/曲フォルダ"
head -c 1536 /dev/zero >"$stages/night_train.sdt"
head -c 3500000 /dev/zero >"$stages/a_very_long_stage_file_name.sdt"
head -c 20 /dev/zero >"$stages/old.sdt"
head -c 90000 /dev/zero >"$stages/night_train.mp3"
touch -d '2024-01-05 09:08' "$stages/a_very_long_stage_file_name.sdt"
touch -d '2025-11-30 23:59' "$stages/old.sdt"
cd "$stages"

editor=""
trap '[ -n "$editor" ] && kill "$editor" 2>/dev/null || true' EXIT
source "$SRC/tests/e2e/editor_common.bash"

start_editor "$program/qxe"
load_stage_by_keys "$stages/01_morning.sdt"

for shot in save_dialog save_dialog_again; do
    keys_to_main_window alt+s
    wait_titled "ファイルを保存"
    import -window "$found" "$WORK/shots/$shot.png"
    xdotool key Escape
    gone "$found"
done

keys_to_main_window alt+l
wait_titled "ファイルを開く"
import -window "$found" "$WORK/shots/open_dialog.png"
xdotool key Escape
gone "$found"

# The "..." of the background picture, on the property frame's seventh row.
xdotool mousemove --window "$main_window" 636 178 click 1
wait_titled "ファイルを開く"
import -window "$found" "$WORK/shots/picture_dialog.png"
xdotool key Escape
gone "$found"
echo "save and open dialogs shown; screenshots in $WORK/shots"
