#!/usr/bin/env bash
# The real game window: its caption and 320 x 320 fixed drawing area, a second start that ends
# at once without a window, and a close that ends the game with status 0 within a second.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop xwininfo
fresh_work
start_game "$BIN/tovar_orb"
find_game_window

# The caption is set by start-up; give it a moment after the window maps.
find_window_titled "Tovarinth ORB Ver2.06"
[ "$found" = "$window" ] || { echo "the caption is on another window"; exit 1; }

geometry=$(xwininfo -id "$window")
grep -q 'Width: 320$' <<<"$geometry" || { echo "$geometry"; exit 1; }
grep -q 'Height: 320$' <<<"$geometry" || { echo "$geometry"; exit 1; }
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 320 by 320' <<<"$hints" || { echo "resizable: $hints"; exit 1; }
grep -q 'maximum size: 320 by 320' <<<"$hints" || { echo "resizable: $hints"; exit 1; }

# A second start ends at once, silently, with no second window.
start=$(date +%s%N)
second_status=0
timeout 10 "$BIN/tovar_orb" >"$WORK/second.txt" 2>&1 || second_status=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
[ "$second_status" -eq 0 ] || { echo "second start ended with $second_status"; exit 1; }
[ "$elapsed" -lt 2000 ] || { echo "second start took $elapsed ms"; exit 1; }
[ "$(xdotool search --class '^tovar_orb$' | wc -l)" -eq 1 ] || { echo "a second window"; exit 1; }
kill -0 "$game" || { echo "the first game ended"; exit 1; }

# The close button ends the game with status 0 within a second.
close_and_wait "$window"
echo "closed after $closed_ms ms, status $status"
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$WORK/output.txt"; exit 1; }
[ "$closed_ms" -lt 1000 ] || { echo "closing took $closed_ms ms"; exit 1; }
