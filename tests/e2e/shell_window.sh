#!/usr/bin/env bash
# The real game window: its caption and 320 x 320 fixed drawing area, a second start that ends
# at once without a window, and a close that ends the game with status 0 within a second.
set -euo pipefail
for tool in xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
done
python=$(command -v /usr/bin/python3 || command -v python3) || { echo "no python3"; exit 77; }
mkdir -p "$WORK/run"
chmod 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run"  # a lock of its own, apart from a game the user runs

"$BIN/tovar_orb" 2>"$WORK/stderr.txt" &
game=$!
trap 'kill $game 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --class '^tovar_orb$' | head -1)
[ -n "$window" ] || { echo "no game window"; exit 1; }

# The caption is set by start-up; give it a moment after the window maps.
for _ in $(seq 50); do
    xprop -id "$window" _NET_WM_NAME | grep -q '"Tovarinth ORB Ver2.06"' && break
    sleep 0.1
done
xprop -id "$window" _NET_WM_NAME | grep -q '= "Tovarinth ORB Ver2.06"$' ||
    { echo "caption: $(xprop -id "$window" _NET_WM_NAME)"; exit 1; }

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
closed_ms=$("$python" "$SRC/tests/e2e/shell_close_window.py" "$window" "$game" 5) ||
    { echo "close: $closed_ms"; exit 1; }
status=0
wait "$game" || status=$?
trap - EXIT
echo "closed after $closed_ms ms, status $status"
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$WORK/stderr.txt"; exit 1; }
[ "$closed_ms" -lt 1000 ] || { echo "closing took $closed_ms ms"; exit 1; }
