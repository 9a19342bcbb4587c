#!/usr/bin/env bash
# A message box of the game is modal over its window and keeps it alive: the warning of a
# settings file that cannot be written appears with the program's title, and closing the game
# window while it is open still ends the game with status 0.
set -euo pipefail
for tool in xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
done
python=$(command -v /usr/bin/python3 || command -v python3) || { echo "no python3"; exit 77; }
rm -rf "$WORK"
mkdir -p "$WORK/run" "$WORK/game/data/setting.dat/inside"
chmod 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run"
cp "$BIN/tovar_orb" "$WORK/game/"

"$WORK/game/tovar_orb" 2>"$WORK/stderr.txt" &
game=$!
trap 'kill $game 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --class '^tovar_orb$' | head -1)
[ -n "$window" ] || { echo "no game window"; exit 1; }
sleep 1
xdotool key --window "$window" shift
sleep 0.5
xdotool key --window "$window" space

# The warning box: a second top-level window of the game, captioned with the program's title.
box=""
for _ in $(seq 50); do
    for candidate in $(xdotool search --pid "$game" 2>/dev/null || true); do
        if xprop -id "$candidate" _NET_WM_NAME 2>/dev/null | grep -q '= "Tovarinth ORB"$'; then
            box=$candidate
        fi
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || { echo "no warning box"; exit 1; }

closed_ms=$("$python" "$SRC/tests/e2e/shell_close_window.py" "$window" "$game" 5) ||
    { echo "close: $closed_ms"; exit 1; }
status=0
wait "$game" || status=$?
trap - EXIT
echo "closed after $closed_ms ms with the box open, status $status"
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$WORK/stderr.txt"; exit 1; }
[ "$closed_ms" -lt 1000 ] || { echo "closing took $closed_ms ms"; exit 1; }
