#!/usr/bin/env bash
# Without a Japanese fixed-pitch face the game says so in a message box before any game
# window, and ends when the box is closed.
set -euo pipefail
source "$SRC/tests/e2e/shell_common.bash"
require xdotool xprop fc-match
fresh_work
# A font configuration that knows only the Latin serif face: no Japanese face at all.
mkdir -p "$WORK/fonts"
serif=$(fc-match -f '%{file}' 'DejaVu Serif' 2>/dev/null || true)
[ -n "$serif" ] && cp "$serif" "$WORK/fonts/"
cat >"$WORK/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$WORK/fonts</dir><cachedir>$WORK/cache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE="$WORK/fonts.conf"

start_game "$BIN/tovar_orb"
find_window_titled "Tovarinth ORB"
box=$found
for w in $(xdotool search --pid "$game" 2>/dev/null || true); do
    if xprop -id "$w" _NET_WM_NAME 2>/dev/null | grep -q 'Tovarinth ORB Ver'; then
        echo "a game window opened"
        exit 1
    fi
done

# Closing the box ends the game.
close_and_wait "$box"
[ "$status" -eq 1 ] || { echo "exit status $status"; exit 1; }
