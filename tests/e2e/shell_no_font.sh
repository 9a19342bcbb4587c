#!/usr/bin/env bash
# Without a Japanese fixed-pitch face the game says so in a message box before any game
# window, and ends when the box is closed.
set -euo pipefail
for tool in xdotool xprop fc-match; do
    command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
done
python=$(command -v /usr/bin/python3 || command -v python3) || { echo "no python3"; exit 77; }
rm -rf "$WORK"
mkdir -p "$WORK/run" "$WORK/fonts"
chmod 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run"
# A font configuration that knows only the Latin serif face: no Japanese face at all.
serif=$(fc-match -f '%{file}' 'DejaVu Serif' 2>/dev/null || true)
[ -n "$serif" ] && cp "$serif" "$WORK/fonts/"
cat >"$WORK/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$WORK/fonts</dir><cachedir>$WORK/cache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE="$WORK/fonts.conf"

"$BIN/tovar_orb" >"$WORK/out.txt" 2>&1 &
game=$!
trap 'kill $game 2>/dev/null || true' EXIT
box=""
for _ in $(seq 100); do
    for candidate in $(xdotool search --pid "$game" 2>/dev/null || true); do
        if xprop -id "$candidate" _NET_WM_NAME 2>/dev/null | grep -q '= "Tovarinth ORB"$'; then
            box=$candidate
        fi
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || { echo "no message box"; cat "$WORK/out.txt"; exit 1; }
for w in $(xdotool search --pid "$game" 2>/dev/null || true); do
    if xprop -id "$w" _NET_WM_NAME 2>/dev/null | grep -q 'Tovarinth ORB Ver'; then
        echo "a game window opened"
        exit 1
    fi
done

# Closing the box ends the game.
"$python" "$SRC/tests/e2e/shell_close_window.py" "$box" "$game" 5 >/dev/null ||
    { echo "the game did not end after its box"; exit 1; }
status=0
wait "$game" || status=$?
trap - EXIT
[ "$status" -eq 1 ] || { echo "exit status $status"; exit 1; }
