#!/usr/bin/env bash
# Without a Japanese fixed-pitch face the game says so in a message box before any game
# window, and ends when the box is closed. Without the bold cut alone it starts as usual.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop fc-match import convert
fresh_work
# only_fonts_in NAME: from here on the fonts the game can find are those in $WORK/NAME alone.
only_fonts_in() {
    cat >"$WORK/$1.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$WORK/$1</dir><cachedir>$WORK/cache</cachedir></fontconfig>
CONF
    export FONTCONFIG_FILE="$WORK/$1.conf"
}
# A font configuration that knows only the Latin serif face: no Japanese face at all.
mkdir -p "$WORK/fonts"
serif=$(fc-match -f '%{file}' 'DejaVu Serif' 2>/dev/null || true)
[ -n "$serif" ] && cp "$serif" "$WORK/fonts/"
only_fonts_in fonts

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

# Without a bold cut the game still starts, and draws its bold texts in the regular face.
mkdir -p "$WORK/regular"
# The system's own configuration, not the one above.
gothic=$(env -u FONTCONFIG_FILE fc-match -f '%{file}' 'IPAGothic:lang=ja' 2>/dev/null || true)
[ -n "$gothic" ] || { echo "FAIL: no Japanese Gothic face"; exit 1; }
cp "$gothic" "$WORK/regular/"
[ -n "$serif" ] && cp "$serif" "$WORK/regular/"
only_fonts_in regular
start_game "$BIN/tovar_orb"
find_game_window
find_window_titled "Tovarinth ORB Ver2.06"
# The subtitle "The Simple Music Game" is bold green at (64, 10).
green=0
for _ in $(seq 50); do
    import -window "$window" "$WORK/title.png"
    green=$(convert "$WORK/title.png" -crop 176x20+60+8 +repage -fill black +opaque '#00ff00' \
        -fill white -opaque '#00ff00' -format '%[fx:round(mean*w*h)]' info:)
    [ "$green" -gt 100 ] && break
    sleep 0.1
done
[ "$green" -gt 100 ] || { echo "no bold subtitle on the title page ($green pixels)"; exit 1; }
close_and_wait "$window"
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$WORK/output.txt"; exit 1; }
