#!/usr/bin/env bash
# The records hold whole plays only, on the real tovar_orb and qxe: a play of a short stage with
# `--play FILE` from its start is recorded once; a play `--from` a later position, a play of a
# run with `--no-record`, and a test play the editor starts with F5 (from the grid's top row, so
# from position 0) each reach their result screen and leave `tovar_orb --records --csv` exactly
# as it was; a second whole play is recorded once more.
# Runs on its own Xvfb (see CMakeLists.txt) with BIN, SRC and WORK set. The screenshots stay in
# $SHOTS (default $WORK/shots).
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop xwininfo import convert iconv
[[ -x $BIN/tovar_orb && -x $BIN/qxe ]] || fail "tovar_orb or qxe is not built"
fresh_work
SHOTS=${SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
sound_to_file
export TMPDIR=$WORK/state

# The editor starts the game beside itself.
copy_game_with titlebg.png morning.mid
cp "$BIN/qxe" "$WORK/game/"
# Two notes on the X and C lanes at 120 BPM: about two seconds that two misses cannot fail, so
# every play reaches its result without a key.
stage=$data/00_whole.sdt
printf 'Whole Play,Sub,Genre,Artist,morning.mid,,,120,1,,,0,120,%s\r\n' \
    "--X-------C-------" | iconv -f UTF-8 -t CP932 >"$stage"
records=$XDG_DATA_HOME/tovar_orb/records.sqlite3

report() {  # the CSV report, or what the report said when there is none
    "$WORK/game/tovar_orb" --records --csv 2>&1 || true
}

# wait_for_exit SECONDS: $game has ended; its status in $status.
wait_for_exit() {
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game" 2>/dev/null && fail "the game did not end"
    status=0
    wait "$game" 2>/dev/null || status=$?
    trap - EXIT
}

# play_to_result NAME: the game window of $game shows the result screen (screenshot NAME); Z
# ends the direct play there.
play_to_result() {
    find_game_window
    point_at_game
    wait_for 60 "$1" is_result
    press z 0.3
    wait_for_exit 10
}

play_direct() {  # play_direct NAME ARGUMENT...: tovar_orb ARGUMENT... to its result and end
    local name=$1
    shift
    "$WORK/game/tovar_orb" "$@" >"$WORK/output.txt" 2>&1 &
    game=$!
    trap 'kill $game 2>/dev/null || true' EXIT
    play_to_result "$name"
    ((status == 0)) || fail "the play $name ended with status $status"
}

none=$(report)
[[ $none == *"no records yet"* ]] || fail "before any play the report says: $none"
[[ ! -e $records ]] || fail "the report made the records file"

# --- a whole play is recorded once ---------------------------------------------------------

play_direct whole_1 --play "$stage"
after_whole=$(report)
echo "$after_whole"
[[ $(wc -l <<<"$after_whole") -eq 2 ]] || fail "not one stage after a whole play: $after_whole"
[[ $(sed -n 2p <<<"$after_whole") =~ ^Whole\ Play,normal,0,F,1,20 ]] ||
    fail "the whole play's line: $after_whole"

# --- plays that are not whole leave the records as they were -------------------------------

play_direct part_way --play "$stage" --from 6
[[ $(report) == "$after_whole" ]] || fail "a play from position 6 changed the records: $(report)"
play_direct no_record --play "$stage" --mode easy --no-record
[[ $(report) == "$after_whole" ]] || fail "a play with --no-record changed the records: $(report)"

# The editor's test play from the top row: position 0, told not to record.
editor=""
trap '[ -n "$editor" ] && kill "$editor" 2>/dev/null || true' EXIT
cd "$data"
source "$SRC/tests/e2e/editor_common.bash"
start_editor "$WORK/game/qxe"
load_stage_by_keys "$stage"
keys_to_main_window F5
game=""
for _ in $(seq 100); do
    game=$(pgrep -f "^$WORK/game/tovar_orb --play" || true)
    [ -n "$game" ] && break
    sleep 0.1
done
[ -n "$game" ] || fail "F5 started no game"
args=$(tr '\0' ' ' <"/proc/$game/cmdline")
echo "the editor started: $args"
[[ $args == *" --from 0 "* && $args == *" --no-record "* ]] || fail "the game's arguments: $args"
window=$(timeout 20 xdotool search --sync --onlyvisible --class '^tovar_orb$' | head -1) ||
    fail "no game window"
xdotool windowfocus --sync "$window"
wait_for 60 editor_play is_result
xdotool key --window "$window" z
for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the editor's test play did not end"
[[ $(report) == "$after_whole" ]] || fail "the editor's test play changed the records: $(report)"
kill "$editor" 2>/dev/null || true
wait "$editor" 2>/dev/null || true
editor=""
trap - EXIT

# --- the next whole play counts once more --------------------------------------------------

play_direct whole_2 --play "$stage"
final=$(report)
echo "$final"
[[ $(sed -n 2p <<<"$final") =~ ^Whole\ Play,normal,0,F,2,20 ]] || fail "after two whole plays: $final"
echo "PASS"
