#!/usr/bin/env bash
# The records on the real tovar_orb: a fresh data folder shows "NO RECORD" on the music select
# screen; two plays of a short stage in normal mode (the first with the X and C keys mashed, the
# second with no key) are both recorded, the first one's result with "NEW RECORD!" when it
# scored; the select screen then shows the best; `tovar_orb --records --csv`, run while the
# game still runs, lists the stage with 2 plays, and `--records` prints the same as a table.
# Runs on its own Xvfb (see CMakeLists.txt) with BIN, SRC and WORK set. The screenshots stay in
# $SHOTS (default $WORK/shots): select_fresh, result_1, result_2, select_best.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool import convert iconv
[[ -x $BIN/tovar_orb ]] || fail "tovar_orb is not built"
fresh_work
SHOTS=${SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
sound_to_file

copy_game_with titlebg.png morning.mid
# Two notes on the X and C lanes at 120 BPM: a play of about two seconds that two misses
# cannot fail, so both plays reach their result however the mashing goes. Its title holds
# quotes and Japanese, which the CSV must carry through.
printf '記録 "Run",Sub,Genre,Artist,morning.mid,,,120,1,,,0,120,%s\r\n' \
    "--X-------C-------" | iconv -f UTF-8 -t CP932 >"$data/00_records.sdt"
records=$XDG_DATA_HOME/tovar_orb/records.sqlite3

Yellow="rgb(255,255,0)"
is_select() { is_select_whole "$1"; }
# The best's column right of the help lines, and the result's line above its prompt.
best_pixels() { count "$1" 258 242 62 34 "$Yellow" 20; }
new_record_pixels() { count "$1" 248 194 72 20 "$Yellow" 20; }  # beside the score

# mash_until_result NAME: X and C in turn until the result screen shows (lane 1's key, which
# would leave it, is never pressed).
mash_until_result() {
    local start=$SECONDS
    while ((SECONDS - start < 60)); do
        for key in x c x c x c; do press "$key" 0.04; sleep 0.03; done
        alive "mashing"
        shot "$1"
        is_result "$1" && return 0
    done
    fail "no result after the mashed play"
}

start_game "$WORK/game/tovar_orb"
find_game_window
point_at_game
wait_for 30 title is_title
press space 0.3
wait_for 10 select_fresh is_select
sleep 0.5
shot select_fresh
(($(best_pixels select_fresh) > 15)) || fail "no NO RECORD beside the help lines"
[[ ! -e $records ]] || fail "the records file was made before any play was recorded"

# --- two plays in normal mode ---------------------------------------------------------------

press z 0.3
mash_until_result result_1
sleep 1.5
shot result_1
[[ -f $records ]] || fail "no records file after the first play"
press z 0.3
wait_for 10 select_after_1 is_select

press z 0.3
wait_for 60 result_2 is_result
sleep 1.5
shot result_2
(($(new_record_pixels result_2) == 0)) || fail "NEW RECORD! after a play without a key"
press z 0.3
wait_for 10 select_best is_select
sleep 0.5
shot select_best
(($(best_pixels select_best) > 15)) || fail "no best beside the help lines"

# --- the report, read while the game runs -----------------------------------------------------

"$WORK/game/tovar_orb" --records --csv >"$WORK/records.csv" 2>"$WORK/records.err" ||
    fail "--records --csv ended with $? ($(cat "$WORK/records.err"))"
cat "$WORK/records.csv"
[[ $(head -1 "$WORK/records.csv") == "title,mode,score,rank,plays,last_played" ]] ||
    fail "the CSV header is $(head -1 "$WORK/records.csv")"
line=$(sed -n 2p "$WORK/records.csv")
[[ $(wc -l <"$WORK/records.csv") -eq 2 ]] || fail "not one stage in the CSV"
# The title holds quotes: quoted, its quotes doubled.
[[ $line =~ ^\"記録\ \"\"Run\"\"\",normal,([0-9]+),([A-Z]+),2,20[0-9-]+T[0-9:]+Z$ ]] ||
    fail "the stage's line is: $line"
score=${BASH_REMATCH[1]}
echo "best score $score, rank ${BASH_REMATCH[2]}, 2 plays"
# The first play's result says NEW RECORD! exactly when the mashing scored.
if ((score > 0)); then
    (($(new_record_pixels result_1) > 15)) || fail "no NEW RECORD! on the first play"
else
    (($(new_record_pixels result_1) == 0)) || fail "NEW RECORD! on a play that scored 0"
fi

"$WORK/game/tovar_orb" --records >"$WORK/records.txt" || fail "--records ended with $?"
cat "$WORK/records.txt"
grep -q '^TITLE  *MODE  *SCORE  *RANK  *PLAYS  *LAST PLAYED$' "$WORK/records.txt" ||
    fail "no table header"
grep -Eq "^記録 \"Run\"  +normal +$score +[A-Z]+ +2  +20" "$WORK/records.txt" ||
    fail "no table line of the stage"

close_and_wait "$window"
((status == 0)) || fail "the game ended with status $status"
# The file outlives the game and still reads.
"$WORK/game/tovar_orb" --records --csv | grep -q ',2,' || fail "the records did not outlive the game"
echo "screenshots in $SHOTS"
