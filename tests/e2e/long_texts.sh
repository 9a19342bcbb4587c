#!/usr/bin/env bash
# Stages whose header texts run far past the window, on the real tovar_orb: every text of one
# stage is ASCII, of another Japanese, both with level 32767; a third holds texts of 192 000
# characters and level -32768; a fourth empty texts and level 13. The first stage of the folder
# shows right after the title, every stage is stepped to on the music select screen, the ASCII
# and the Japanese stage are played in AUTO to their result (the Japanese one through the
# warning about its missing background, whose file name is far too long), and the game keeps
# running to the end, when closing its window ends it with status 0.
# Runs on its own Xvfb (see CMakeLists.txt) with BIN, SRC and WORK set. The screenshots stay in
# $SHOTS (default $WORK/shots).
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop import convert iconv
[[ -x $BIN/tovar_orb ]] || fail "tovar_orb is not built"
fresh_work
SHOTS=${SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
sound_to_file

# --- the stage folder ----------------------------------------------------------------------

copy_game_with titlebg.png morning.mid bg_morning.png obj_neon.png

# stage FILE NAME SUBTITLE GENRE ARTIST MUSIC BG OBJ TITLE_BPM LEVEL: one plain stage in CP932,
# 300 BPM, ten rounds of notes over all five lanes.
stage() {
    local file=$1
    shift
    printf '%s,%s,%s,%s,%s,%s,%s,%s,%s,,,0,300,%s\r\n' "$@" "$(repeat ZXCVB- 10)" |
        iconv -f UTF-8 -t CP932 >"$data/$file"
}

ascii=$(repeat "Night Train (Extended Club Mix) " 12)
japanese=$(repeat "夜行列車（エクステンデッド・クラブ・ミックス）" 12)
huge=$(repeat "Night Train (Extended Club Mix) " 6000)
# Longer than any file name may be: the background is missing, and its warning names it.
missing=$(repeat 存在しない背景画像 20).png
stage 01_ascii.sdt "$ascii" "$ascii" "$ascii" "$ascii" morning.mid bg_morning.png obj_neon.png \
    "$ascii" 32767
stage 02_japanese.sdt "$japanese" "$japanese" "$japanese" "$japanese" morning.mid "$missing" "" \
    "$japanese" 32767
stage 03_huge.sdt "$huge" "$huge" "$huge" "$huge" morning.mid "" "" "$huge" -32768
stage 04_empty.sdt "" "" "" "" morning.mid "" "" "" 13

# --- helpers ---------------------------------------------------------------------------------

Yellow="rgb(255,255,0)"
SpringGreen="rgb(0,255,128)"

is_select() {  # the panel's white frame on its left and the title, in AUTO when asked
    (($(count "$1" 20 60 1 140 white 3) > 130)) &&
        (($(count "$1" 50 16 200 28 "${mode_colour:-rgb(0,255,255)}" 8) > 40))
}

# The panel's inside: it is redrawn every turn, so its hash names the stage shown.
panel_hash() {
    convert "$SHOTS/$1.png" -crop 278x163+21+51 +repage -format '%#' info:
}

# Which stage a select screenshot shows. The first stage is the one shown first; the others by
# what reaches the panel's right side: the name (yellow, row 80) and the stars (white, row 135).
stage_of() {
    local name_right stars_right
    if [[ $(panel_hash "$1") == "$first_panel" ]]; then
        echo ascii
        return
    fi
    name_right=$(count "$1" 280 82 18 16 "$Yellow")
    stars_right=$(count "$1" 280 138 18 14 white 8)
    if ((name_right == 0)); then
        echo empty
    elif ((stars_right == 0)); then
        echo huge
    else
        echo japanese
    fi
}

# step_to STAGE: steps forwards until the screen shows that stage.
step_to() {
    local n
    for n in $(seq 24); do
        shot step
        [[ $(stage_of step) == "$1" ]] && return 0
        press c
        sleep 0.5
        alive "stepping to $1"
    done
    fail "the $1 stage never showed"
}

# --- the title, then the first stage ---------------------------------------------------------

start_game "$WORK/game/tovar_orb"
find_game_window
xdotool windowfocus --sync "$window" || true
xdotool mousemove --window "$window" 160 160
wait_for 30 title is_title
sleep 1
press space 0.3
wait_for 10 select is_select
first_panel=$(panel_hash select)
# The texts reach the window's edge: cut there, not before, and the stars run to it.
(($(count select 300 82 20 16 "$Yellow") > 5)) || fail "the stage name stops short of the edge"
(($(count select 300 138 20 14 white 8) > 5)) || fail "the stars stop short of the edge"

# --- every stage of the folder is shown ---------------------------------------------------------

declare -A seen=([ascii]=1)
for n in $(seq 40); do
    press c
    sleep 0.5
    alive "stepping"
    shot "select_$n"
    is_select "select_$n" || fail "step $n shows no music select screen"
    kind=$(stage_of "select_$n")
    [[ -n ${seen[$kind]:-} ]] || cp "$SHOTS/select_$n.png" "$SHOTS/stage_$kind.png"
    seen[$kind]=1
    if ((${#seen[@]} == 4)); then
        break
    fi
done
((${#seen[@]} == 4)) || fail "only ${!seen[*]} were shown"
echo "all four stages shown on the music select screen"

# --- AUTO, then the ASCII stage is played -------------------------------------------------------

press v 0.3
sleep 0.5
press v 0.3
mode_colour=$SpringGreen
wait_for 5 select_auto is_select
step_to ascii
press z 0.3
caption=
for _ in $(seq 50); do
    caption=$(xdotool getwindowname "$window")
    [[ $caption == "[Auto]Night Train (Extended Club Mix) "* ]] && break
    sleep 0.2
done
[[ $caption == "[Auto]Night Train (Extended Club Mix) "* ]] ||
    fail "play caption is '${caption:0:80}'"
wait_for 20 play_ascii is_play
wait_for 60 result_ascii is_result
press z 0.3
wait_for 10 select_again is_select

# --- the Japanese stage: the warning names its far too long background, then it is played ------

step_to japanese
press z 0.3
find_window_titled "Tovarinth ORB"
import -window root "$SHOTS/warning.png"
xdotool windowfocus --sync "$found" || true
xdotool key Return
wait_for 20 play_japanese is_play
caption=$(xdotool getwindowname "$window")
[[ $caption == "[Auto]夜行列車（エクステンデッド・クラブ・ミックス）"* ]] ||
    fail "play caption is '${caption:0:80}'"
wait_for 60 result_japanese is_result
press z 0.3
wait_for 10 select_last is_select

# --- still running: closing the window ends it ------------------------------------------------

close_and_wait "$window"
((status == 0)) || { cat "$WORK/output.txt"; fail "the game ended with status $status"; }
echo "closed with status 0 after $closed_ms ms; screenshots in $SHOTS"
