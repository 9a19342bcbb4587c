#!/usr/bin/env bash
# The game copied without its dialogs module (the file beside it that holds its Qt dialogs):
# it still starts and plays; a message it cannot show goes to standard error with the reason,
# the box answers as a box closed without a button would, and the game goes on. A start that
# fails without it says why on standard error and ends with status 1.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop import convert fc-match
fresh_work
SHOTS="$WORK/shots"
mkdir -p "$SHOTS"
copy_game_with_demo_stages
sound_to_file
rm "$WORK/game/tovar_orb_dialogs.so"
# "setting.dat" is a folder: the save after the key configuration fails with a message.
mkdir -p "$WORK/game/data/setting.dat/inside"

start_game "$WORK/game/tovar_orb"
find_game_window
wait_for 10 title is_title
press shift
sleep 0.5
press space
# The message, whole, and why there was no box.
for _ in $(seq 50); do
    grep -q "no message box" "$WORK/output.txt" && break
    sleep 0.1
done
grep -qF "設定ファイル(" "$WORK/output.txt" || fail "no message on standard error: $(cat "$WORK/output.txt")"
grep -qF "tovar_orb_dialogs.so" "$WORK/output.txt" ||
    fail "the reason does not name the module: $(cat "$WORK/output.txt")"
echo "the message went to standard error with its reason"
# No box opened, and the game takes its keys: Space on the title leads to the music select.
for w in $(xdotool search --onlyvisible --pid "$game" 2>/dev/null || true); do
    [ "$w" = "$window" ] || fail "a window other than the game's opened: $(xprop -id "$w" WM_NAME)"
done
wait_for 10 title_again is_title
press space
wait_for 10 select is_select_whole
close_and_wait "$window"
[ "$status" -eq 0 ] || fail "exit status $status"

# Without a Japanese face the start fails: the reason on standard error, status 1, no window.
mkdir -p "$WORK/fonts"
cat >"$WORK/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$WORK/fonts</dir><cachedir>$WORK/cache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE="$WORK/fonts.conf"
set +e
timeout 20 "$WORK/game/tovar_orb" >"$WORK/failed.txt" 2>&1
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status of a failed start: $(cat "$WORK/failed.txt")"
grep -q "no message box" "$WORK/failed.txt" || fail "no reason given: $(cat "$WORK/failed.txt")"
grep -q "Tovarinth ORB" "$WORK/failed.txt" || fail "no caption: $(cat "$WORK/failed.txt")"
echo "a failed start without its dialogs says so on standard error: $(head -1 "$WORK/failed.txt")"
